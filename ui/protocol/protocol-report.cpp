#include "ui/protocol/protocol-report.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <QTextDocument>

#include "bench/decimal-separator.h"
#include "bench/memory-bench.h"
#include "exercise/load-characteristic.h"
#include "exercise/one-separator.h"
#include "ui/common/application-title.h"
#include "ui/common/schematic-picture.h"
#include "ui/common/whole-file.h"
#include "ui/diagram/phasor-diagram.h"
#include "ui/protocol/load-chart.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-models.h"

namespace {

using twoport::Field;
using twoport::Index;

// Each language writes the date its own way: 24.12.2026, 2026-12-24.
const char kDateFormat[] = QT_TRANSLATE_NOOP("ProtocolReport", "dd.MM.yyyy");
const char kStyle[] =
    "h1 { font-size: 15pt; margin-bottom: 2pt; }"
    "h2 { font-size: 10pt; margin-top: 10pt; margin-bottom: 3pt; }"
    "h3 { font-size: 9pt; margin-top: 6pt; margin-bottom: 2pt; }"
    "table { border-collapse: collapse; }"
    "th { background-color: #e6e6e6; font-weight: bold; }"
    "td { white-space: nowrap; }"
    "td.marked { color: #767676; }"
    "td.used { font-weight: bold; }"
    "p.notes { font-size: 7pt; margin-top: 2pt; }"
    "table.title td { border-width: 0; padding-right: 12pt; }";

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// The reasons of one table, numbered in the order they first appear.
class Notes {
 public:
  // The note mark to put after a cell's text: "" for no reason.
  QString Mark(const std::string& reason) {
    if (reason.empty()) return {};
    auto [place, added] = numbers_.try_emplace(reason, int(order_.size()) + 1);
    if (added) order_.push_back(reason);
    return QStringLiteral("<sup>%1</sup>").arg(place->second);
  }
  QString Html() const {
    if (order_.empty()) return {};
    QString html = QStringLiteral("<p class=\"notes\">");
    for (std::size_t i = 0; i < order_.size(); ++i) {
      if (i > 0) html += QStringLiteral("<br/>");
      html += QStringLiteral("<sup>%1</sup> %2").arg(i + 1).arg(Escaped(Utf8(order_[i])));
    }
    return html + QStringLiteral("</p>");
  }

 private:
  std::map<std::string, int> numbers_;
  std::vector<std::string> order_;
};

QString TableStart(int number, const QString& title) {
  return QStringLiteral("<h2>%1</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">")
      .arg(Escaped(QCoreApplication::translate("ProtocolReport", "Таблица %1. %2").arg(number).arg(title)));
}

// A table shown under a numbered one, without a number of its own.
QString SubTableStart(const QString& title) {
  return QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">")
      .arg(Escaped(title));
}

QString HeaderRow(const QStringList& header) {
  QString html = QStringLiteral("<thead><tr>");
  for (const QString& title : header) html += QStringLiteral("<th>%1</th>").arg(Escaped(title));
  return html + QStringLiteral("</tr></thead>");
}

QString MeasurementsHtml(const std::vector<twoport::ProtocolRecord>& records, const twoport::Derivation& derivation,
                         bool elements_hidden) {
  std::vector<int> columns;
  for (int c = 0; c < kMeasurementColumnCount; ++c) {
    if (!elements_hidden || !IsElementColumn(MeasurementColumn(c))) columns.push_back(c);
  }
  QStringList header;
  for (int c : columns) header << MeasurementHeader(MeasurementColumn(c));
  QString html = TableStart(1, QCoreApplication::translate("ProtocolReport", "Измерения")) + HeaderRow(header);
  Notes notes;
  for (std::size_t row = 0; row < records.size(); ++row) {
    const std::string mark = row < derivation.rows.size() ? derivation.rows[row].mark : std::string();
    const bool used = row < derivation.rows.size() && derivation.rows[row].used;
    html += QStringLiteral("<tr>");
    for (int c : columns) {
      const QString text = Escaped(MeasurementText(records[row], row, MeasurementColumn(c)));
      html += mark.empty()
                  ? (used ? QStringLiteral("<td class=\"used\">%1</td>") : QStringLiteral("<td>%1</td>")).arg(text)
                  : QStringLiteral("<td class=\"marked\">%1%2</td>").arg(text, c == 0 ? notes.Mark(mark) : QString());
    }
    html += QStringLiteral("</tr>");
  }
  if (records.empty()) {
    html += QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>")
                .arg(columns.size())
                .arg(Escaped(QCoreApplication::translate("ProtocolReport", "записей нет")));
  }
  html += QStringLiteral("</table>") + notes.Html();
  if (!records.empty()) {
    html += QStringLiteral("<p class=\"notes\">%1</p>")
                .arg(Escaped(QCoreApplication::translate("ProtocolReport",
                                                         "Полужирным — строки, которые используют таблицы 2–5.")));
  }
  return html;
}

// `start` opens the table under its heading (TableStart).
QString TextTableHtml(const QString& start, const twoport::TextTable& table) {
  QStringList header;
  for (const std::string& title : table.header) header << Utf8(title);
  QString html = start + HeaderRow(header);
  Notes notes;
  for (const auto& row : table.rows) {
    html += QStringLiteral("<tr>");
    for (const twoport::TextCell& cell : row) {
      html += QStringLiteral("<td>%1%2</td>").arg(Escaped(DerivedCellText(cell.text)), notes.Mark(cell.reason));
    }
    html += QStringLiteral("</tr>");
  }
  if (table.rows.empty()) {
    html += QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>")
                .arg(qMax<qsizetype>(1, header.size()))
                .arg(Escaped(QCoreApplication::translate("ProtocolReport", "нет строк")));
  }
  return html + QStringLiteral("</table>") + notes.Html();
}

QString ElementsLine(const std::vector<twoport::ProtocolRecord>& records, bool elements_hidden) {
  if (records.empty()) return Escaped(QCoreApplication::translate("ProtocolReport", "Записей нет."));
  if (elements_hidden) {
    return Escaped(QCoreApplication::translate(
        "ProtocolReport", "Параметры элементов скрыты: четырехполюсник определяется по измерениям на его зажимах."));
  }
  const auto fields = twoport::WithSeparator(records.back(), twoport::DecimalSeparator()).fields;
  return Escaped(
      QCoreApplication::translate(
          "ProtocolReport", "Параметры элементов (последняя запись): R1 = %1 Ом, L1 = %2 Гн, R = %3 Ом, C1 = %4 мкФ.")
          .arg(Utf8(fields[Index(Field::kR1)]), Utf8(fields[Index(Field::kL1)]), Utf8(fields[Index(Field::kR2)]),
               Utf8(fields[Index(Field::kC1)])));
}

QFont ReportFont() {
  const QString family = QString::fromLatin1(kReportFontFamily);
  if (!QFontDatabase::hasFamily(family)) QFontDatabase::addApplicationFont(QString::fromLatin1(kReportFontPath));
  QFont font(family);
  font.setPointSize(kReportFontPoints);
  return font;
}

// The phasor diagrams the report shows: each test's row without C0 that
// the tables use, then the newest row under load of each connection.
std::vector<std::size_t> DiagramRows(const ReportContent& content) {
  std::vector<std::size_t> rows;
  for (const twoport::InputImpedance& test : content.derivation.impedances) {
    if (test.row) rows.push_back(*test.row);
  }
  for (const twoport::Connection connection : {twoport::Connection::kDirect, twoport::Connection::kReverse}) {
    for (std::size_t i = content.records.size(); i-- > 0;) {
      const twoport::ProtocolRecord& r = content.records[i];
      if (twoport::TestOf(r) == twoport::TestKind::kUnderLoad && r.connection == connection &&
          (i >= content.derivation.rows.size() || content.derivation.rows[i].same_elements)) {
        rows.push_back(i);
        break;
      }
    }
  }
  return rows;
}

// A protocol row keeps no phasors: they are the bench model's again for the
// row's recorded state (which gives the row's readings, protocol-record.h).
phasor_diagram::Content DiagramOf(const twoport::ProtocolRecord& record) {
  phasor_diagram::Content content;
  content.connection = record.connection;
  content.separator = twoport::DecimalSeparator();
  if (!record.power_on) {
    content.kind = phasor_diagram::Content::Kind::kSourceOff;
    return content;
  }
  const twoport::Recalculation again = twoport::RunState(twoport::StateOf(record));
  if (!again.succeeded()) return content;  // kNothingYet: the elements do not recalculate
  content.kind = phasor_diagram::Content::Kind::kPhasors;
  content.phasors = again.phasors;
  return content;
}

// One part of the report as laid out: its height in device pixels and how to paint it.
struct Part {
  double height = 0;
  std::unique_ptr<QTextDocument> text;                    // a text part, paginated at the page's height
  std::function<void(QPainter&, const QRectF&)> picture;  // a picture part
};

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPictureDpi = 96;     // the pictures are drawn in pixels of this size
constexpr int kPicturePixelFont = 11;  // px: about the report's 8 pt
constexpr double kSchematicMillimetres = 45;
constexpr double kChartMillimetres = 150;
constexpr double kDiagramMillimetres = 80;  // two rows of two diagrams a page
constexpr double kPartGapMillimetres = 4;

QFont PictureFont() {
  QFont font = ReportFont();
  font.setPixelSize(kPicturePixelFont);
  return font;
}

// A picture painted at kPictureDpi, scaled to the device.
std::function<void(QPainter&, const QRectF&)> Scaled(std::function<void(QPainter&, const QRectF&)> paint) {
  return [paint = std::move(paint)](QPainter& painter, const QRectF& place) {
    const double scale = double(painter.device()->logicalDpiX()) / kPictureDpi;
    painter.save();
    painter.translate(place.topLeft());
    painter.scale(scale, scale);
    painter.setFont(PictureFont());
    paint(painter, QRectF(0, 0, place.width() / scale, place.height() / scale));
    painter.restore();
  };
}

QString Heading(const QString& text) { return QStringLiteral("<h2>%1</h2>").arg(Escaped(text)); }

// Who did the work, and room for the teacher.
QString TitleBlock(const twoport::ProtocolHeader& header, const QDate& date) {
  const auto line = [](const char* name, const std::string& value) {
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
        .arg(Escaped(QCoreApplication::translate("ProtocolReport", name)),
             value.empty() ? QStringLiteral("____________________") : Escaped(Utf8(value)));
  };
  const std::string day =
      header.date.empty() ? date.toString(QString::fromLatin1(kDateFormat)).toStdString() : header.date;
  QString html = QStringLiteral("<table class=\"title\" cellspacing=\"0\" cellpadding=\"1\">");
  html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Студент:"), header.student);
  html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Группа:"), header.group);
  html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Вариант:"), header.variant);
  html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Дата работы:"), day);
  if (!header.program.empty()) html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Программа:"), header.program);
  html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Оценка преподавателя:"), {});
  html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Подпись преподавателя:"), {});
  return html + QStringLiteral("</table>");
}

}  // namespace

QStringList ReportHtmlParts(const ReportContent& content) {
  const char separator = twoport::DecimalSeparator();
  QStringList parts;
  const twoport::ElementColumns elements =
      content.elements_hidden ? twoport::ElementColumns::kHidden : twoport::ElementColumns::kShown;
  parts << QStringLiteral("<h1>%1</h1>%2<p>%3<br/>%4</p>")
               .arg(Escaped(ApplicationTitle()), TitleBlock(content.header, content.date),
                    Escaped(QCoreApplication::translate("ProtocolReport", "Протокол измерений от %1. Строк: %2.")
                                .arg(content.date.toString(QCoreApplication::translate("ProtocolReport", kDateFormat)))
                                .arg(content.records.size())),
                    ElementsLine(content.records, content.elements_hidden));
  parts << MeasurementsHtml(content.records, content.derivation, content.elements_hidden);
  const auto numbered = [](int number, const twoport::TextTable& table) {
    return TextTableHtml(TableStart(number, Utf8(table.title)), table);
  };
  // The check of table 2 in the same part: on the same page as the table.
  const twoport::TextTable check = twoport::ImpedanceCheckTable(content.derivation, separator);
  parts << numbered(2, twoport::InputImpedanceTable(content.derivation, separator)) +
               TextTableHtml(SubTableStart(Utf8(check.title)), check);
  parts << numbered(3, twoport::CoefficientTable(content.derivation, separator, elements));
  parts << numbered(4, twoport::DerivedParameterTable(content.derivation, separator, elements));
  parts << numbered(5, twoport::LoadCheckTable(content.derivation, separator));
  return parts;
}

int PrintReport(const ReportContent& content, QPagedPaintDevice& device) {
  QPainter painter(&device);
  const double dpi = device.logicalDpiY();
  const auto mm = [dpi](double millimetres) { return millimetres * dpi / kMillimetresPerInch; };
  const QFont font = ReportFont();
  const double footer = QFontMetricsF(font, &device).height() * 2;
  const QSizeF page(device.width(), device.height() - footer);
  const QString style = QString::fromLatin1(kStyle);

  std::vector<Part> parts;
  const auto text_part = [&](const QString& body) {
    Part part;
    part.text = std::make_unique<QTextDocument>();
    part.text->documentLayout()->setPaintDevice(&device);
    part.text->setDefaultFont(font);
    part.text->setDefaultStyleSheet(style);
    part.text->setHtml(QStringLiteral("<html><body>%1</body></html>").arg(body));
    part.text->setPageSize(page);
    part.height = part.text->pageCount() > 1 ? page.height() * part.text->pageCount()
                                             : part.text->documentLayout()->documentSize().height();
    parts.push_back(std::move(part));
  };
  const auto picture_part = [&](const QString& heading, double millimetres,
                                std::function<void(QPainter&, const QRectF&)> paint) {
    text_part(Heading(heading));
    Part part;
    part.height = std::min(mm(millimetres), page.height() - parts.back().height);
    part.picture = Scaled(std::move(paint));
    parts.push_back(std::move(part));
  };

  const QStringList html = ReportHtmlParts(content);
  text_part(html[0]);
  {
    Part schematic;
    schematic.height = mm(kSchematicMillimetres);
    schematic.picture = [](QPainter& p, const QRectF& place) {
      QSvgRenderer renderer(SchematicSvg());
      QSizeF size = renderer.defaultSize();
      size.scale(place.size(), Qt::KeepAspectRatio);
      renderer.render(&p, QRectF(place.topLeft(), size));
    };
    parts.push_back(std::move(schematic));
  }
  for (int i = 1; i < html.size(); ++i) text_part(html[i]);
  const char separator = twoport::DecimalSeparator();
  const auto characteristics = twoport::LoadCharacteristics(
      content.records, content.derivation,
      content.elements_hidden ? twoport::ElementColumns::kHidden : twoport::ElementColumns::kShown);
  picture_part(QCoreApplication::translate("ProtocolReport", "Нагрузочная характеристика"), kChartMillimetres,
               [characteristics, separator](QPainter& p, const QRectF& place) {
                 PaintLoadChart(p, place, characteristics, separator);
               });
  // The diagrams two abreast, each under its own heading.
  const std::vector<std::size_t> diagram_rows = DiagramRows(content);
  for (std::size_t i = 0; i < diagram_rows.size(); i += 2) {
    std::vector<std::pair<QString, phasor_diagram::Content>> pair;
    for (std::size_t j = i; j < std::min(i + 2, diagram_rows.size()); ++j) {
      const twoport::ProtocolRecord& record = content.records[diagram_rows[j]];
      pair.emplace_back(QCoreApplication::translate("ProtocolReport", "Векторная диаграмма: %1, строка %2")
                            .arg(QString::fromStdString(twoport::TestName(record)))
                            .arg(diagram_rows[j] + 1),
                        DiagramOf(record));
    }
    Part part;
    part.height = mm(kDiagramMillimetres);
    part.picture = Scaled([pair](QPainter& p, const QRectF& place) {
      const QFontMetricsF metrics(p.font());
      const double width = place.width() / 2;
      for (std::size_t k = 0; k < pair.size(); ++k) {
        const QRectF cell(place.left() + width * double(k), place.top(), width - 8, place.height());
        QFont bold = p.font();
        bold.setBold(true);
        p.save();
        p.setFont(bold);
        p.setPen(Qt::black);
        p.drawText(QRectF(cell.left(), cell.top(), cell.width(), metrics.height() * 1.5),
                   Qt::AlignLeft | Qt::AlignVCenter, pair[k].first);
        p.restore();
        phasor_diagram::Paint(p, cell.adjusted(0, metrics.height() * 1.5, 0, 0).toRect(), pair[k].second);
      }
    });
    parts.push_back(std::move(part));
  }

  // Places: a part that does not fit what is left of a page starts the next
  // one; a heading stays with the picture after it.
  struct Placed {
    const Part* part;
    int page;
    double top;
  };
  std::vector<Placed> placed;
  int page_number = 0;
  double top = 0;
  const double gap = mm(kPartGapMillimetres);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    double needed = part.height;
    if (part.text && i + 1 < parts.size() && parts[i + 1].picture && !part.text->toPlainText().isEmpty() &&
        part.text->pageCount() == 1 && i > 0) {
      needed += parts[i + 1].height;  // the heading of a picture
    }
    if (top > 0 && (top + needed > page.height() || (part.text && part.text->pageCount() > 1))) {
      ++page_number;
      top = 0;
    }
    placed.push_back({&part, page_number, top});
    if (part.text && part.text->pageCount() > 1) {
      page_number += part.text->pageCount() - 1;
      top = part.text->documentLayout()->documentSize().height() - page.height() * (part.text->pageCount() - 1);
    } else {
      top += part.height;
    }
    if (!(part.text && i + 1 < parts.size() && parts[i + 1].picture)) top += gap;
  }
  const int pages = page_number + 1;

  int current = 0;
  const auto foot = [&](int number) {
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                     QCoreApplication::translate("ProtocolReport", "Страница %1 из %2").arg(number).arg(pages));
    painter.restore();
  };
  const auto go_to = [&](int target) {
    while (current < target) {
      foot(current + 1);
      device.newPage();
      ++current;
    }
  };
  for (const Placed& p : placed) {
    go_to(p.page);
    if (p.part->picture) {
      p.part->picture(painter, QRectF(0, p.top, page.width(), p.part->height));
      continue;
    }
    QTextDocument& document = *p.part->text;
    const int count = document.pageCount();
    for (int n = 0; n < count; ++n) {
      if (n > 0) go_to(p.page + n);
      painter.save();
      const double offset = n * page.height();
      painter.translate(0, (n == 0 ? p.top : 0) - offset);
      const QRectF clip(0, offset, page.width(), page.height());
      document.drawContents(&painter, clip);
      painter.restore();
    }
  }
  foot(current + 1);
  return pages;
}

void WriteReportPdf(const ReportContent& content, const QString& path) {
  // Made in memory first, so that the file gets it whole or not at all.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Landscape: the measurements have fifteen columns.
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(kReportMarginMillimetres, kReportMarginMillimetres, kReportMarginMillimetres,
                                    kReportMarginMillimetres),
                          QPageLayout::Millimeter);
    writer.setTitle(ApplicationTitle());
    writer.setCreator(QStringLiteral("twoport-bench"));
    PrintReport(content, writer);
  }
  const QByteArray& bytes = pdf.data();
  if (const auto why = WriteWholeFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    throw ProtocolError(
        QCoreApplication::translate("ProtocolReport", "Отчёт не записан в «%1»: %2").arg(path, *why).toStdString());
  }
}
