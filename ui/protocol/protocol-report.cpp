/*
 * Turns measurement records and the tables derived from them into a printed report.
 * ReportHtmlParts writes the HTML, the title first and then tables 1 to 5; PartsOf makes each
 * piece a text document measured for the device and puts the pictures among them. LayOutReport
 * then gives each part a page and a top, and PaintPages paints it there. PrintReport runs these
 * steps in that order, since places depend on measured heights, and WriteReportPdf runs it on a
 * PDF writer over memory. Sizes are in device pixels, except for pictures wrapped by Scaled.
 */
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
#include "exercise/calculation-check.h"
#include "exercise/load-characteristic.h"
#include "exercise/one-separator.h"
#include "ui/common/application-title.h"
#include "ui/common/schematic-picture.h"
#include "ui/common/whole-file.h"
#include "ui/diagram/phasor-diagram.h"
#include "ui/protocol/load-chart.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-models.h"
#include "ui/protocol/report-pages.h"

namespace {

using twoport::Field;
using twoport::Index;

// Each language writes the date its own way: 24.12.2026, 2026-12-24.
const char kDateFormat[] = QT_TRANSLATE_NOOP("ProtocolReport", "dd.MM.yyyy");
// The class names here must match those written into the HTML below: marked and used by
// MeasurementsHtml, notes by Notes and MeasurementsHtml, title by TitleBlock. A class renamed on
// one side only loses its style without an error.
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

// Text from the records, the header and the translations passes through here before it joins the
// markup, so that "A<B" prints as typed and does not open a tag.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// The reasons of one table, numbered in the order they first appear.
class Notes {
 public:
  // The note mark to put after a cell's text: "" for no reason.
  QString Mark(const std::string& reason) {
    // An empty reason takes no number, so the notes are numbered without gaps.
    if (reason.empty()) return {};
    // The next number is offered with the reason but kept only when the reason is new; a known one
    // gives back its first number. Reasons a, b, a give 1, 2, 1.
    auto [place, added] = numbers_.try_emplace(reason, int(order_.size()) + 1);
    if (added) order_.push_back(reason);
    return QStringLiteral("<sup>%1</sup>").arg(place->second);
  }
  // Lists only the reasons marked so far, so it is called after the table's last cell has been
  // written.
  QString Html() const {
    if (order_.empty()) return {};
    QString html = QStringLiteral("<p class=\"notes\">");
    for (std::size_t i = 0; i < order_.size(); ++i) {
      if (i > 0) html += QStringLiteral("<br/>");
      // The reason goes in by the last arg, so a percent sign with a digit in its text is not
      // taken for a place to fill.
      html += QStringLiteral("<sup>%1</sup> %2").arg(i + 1).arg(Escaped(Utf8(order_[i])));
    }
    return html + QStringLiteral("</p>");
  }

 private:
  std::map<std::string, int> numbers_;
  // Keeps step with numbers_: the reason numbered n is at index n - 1.
  std::vector<std::string> order_;
};

// Leaves the table open: the caller adds the header, the rows and the closing tag.
QString TableStart(int number, const QString& title) {
  return QStringLiteral("<h2>%1</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">")
      .arg(Escaped(QCoreApplication::translate("ProtocolReport", "Таблица %1. %2").arg(number).arg(title)));
}

// A table shown under a numbered one, without a number of its own.
QString SubTableStart(const QString& title) {
  return QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">")
      .arg(Escaped(title));
}

// Qt takes the rows in thead as the table's header rows and repeats them at the top of each page
// the table runs on to.
QString HeaderRow(const QStringList& header) {
  QString html = QStringLiteral("<thead><tr>");
  for (const QString& title : header) html += QStringLiteral("<th>%1</th>").arg(Escaped(title));
  return html + QStringLiteral("</tr></thead>");
}

QString MeasurementsHtml(const std::vector<twoport::ProtocolRecord>& records, const twoport::Derivation& derivation,
                         bool elements_hidden) {
  // The column numbers are chosen once, and both the header and the cells go through this list, so
  // hidden element columns drop out of both alike.
  std::vector<int> columns;
  for (int c = 0; c < kMeasurementColumnCount; ++c) {
    if (!elements_hidden || !IsElementColumn(MeasurementColumn(c))) columns.push_back(c);
  }
  QStringList header;
  for (int c : columns) header << MeasurementHeader(MeasurementColumn(c));
  QString html = TableStart(1, QCoreApplication::translate("ProtocolReport", "Измерения")) + HeaderRow(header);
  Notes notes;
  for (std::size_t row = 0; row < records.size(); ++row) {
    // The derivation's rows match the records by index. A record beyond the end of them is printed
    // plain, with no mark and not in bold.
    const std::string mark = row < derivation.rows.size() ? derivation.rows[row].mark : std::string();
    const bool used = row < derivation.rows.size() && derivation.rows[row].used;
    html += QStringLiteral("<tr>");
    for (int c : columns) {
      const QString text = Escaped(MeasurementText(records[row], row, MeasurementColumn(c)));
      // A mark wins over used: a marked row is grey even when the tables use it. The note's number
      // is put in column 0 only, so a row of fifteen cells does not repeat it fifteen times.
      html += mark.empty()
                  ? (used ? QStringLiteral("<td class=\"used\">%1</td>") : QStringLiteral("<td>%1</td>")).arg(text)
                  : QStringLiteral("<td class=\"marked\">%1%2</td>").arg(text, c == 0 ? notes.Mark(mark) : QString());
    }
    html += QStringLiteral("</tr>");
  }
  // A table without records still gets one row, spanning the columns shown, that says so.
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
      // Here a reason belongs to a single cell, unlike the measurements, where it belongs to the
      // row; equal reasons in one table share a number.
      html += QStringLiteral("<td>%1%2</td>").arg(Escaped(DerivedCellText(cell.text)), notes.Mark(cell.reason));
    }
    html += QStringLiteral("</tr>");
  }
  if (table.rows.empty()) {
    // The span is at least 1, for a table that comes without a header too.
    html += QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>")
                .arg(qMax<qsizetype>(1, header.size()))
                .arg(Escaped(QCoreApplication::translate("ProtocolReport", "нет строк")));
  }
  return html + QStringLiteral("</table>") + notes.Html();
}

QString ElementsLine(const std::vector<twoport::ProtocolRecord>& records, bool elements_hidden) {
  // Tested first because the last step reads records.back(), which needs at least one record.
  if (records.empty()) return Escaped(QCoreApplication::translate("ProtocolReport", "Записей нет."));
  if (elements_hidden) {
    return Escaped(QCoreApplication::translate(
        "ProtocolReport", "Параметры элементов скрыты: четырехполюсник определяется по измерениям на его зажимах."));
  }
  // Held by value, not by reference, so the fields stay valid after the record they were taken
  // from is gone.
  const auto fields = twoport::WithSeparator(records.back(), twoport::DecimalSeparator()).fields;
  return Escaped(
      QCoreApplication::translate(
          "ProtocolReport", "Параметры элементов (последняя запись): R1 = %1 Ом, L1 = %2 Гн, R = %3 Ом, C1 = %4 мкФ.")
          .arg(Utf8(fields[Index(Field::kR1)]), Utf8(fields[Index(Field::kL1)]), Utf8(fields[Index(Field::kR2)]),
               Utf8(fields[Index(Field::kC1)])));
}

QFont ReportFont() {
  const QString family = QString::fromLatin1(kReportFontFamily);
  // Registers the font file only while the family is unknown to Qt, so the repeated calls made for
  // one report do not load it again.
  if (!QFontDatabase::hasFamily(family)) QFontDatabase::addApplicationFont(QString::fromLatin1(kReportFontPath));
  QFont font(family);
  font.setPointSize(kReportFontPoints);
  return font;
}

// The phasor diagrams the report shows: each test's row without C0 that
// the tables use, then the newest row under load of each connection.
std::vector<std::size_t> DiagramRows(const ReportContent& content) {
  // The result holds indexes into content.records, which AddDiagrams uses both to find the record
  // and to print its row number.
  return twoport::DiagramRowsOf(content.records, content.derivation);
}

// A protocol row keeps no phasors: they are the bench model's again for the
// row's recorded state (which gives the row's readings, protocol-record.h).
phasor_diagram::Content DiagramOf(const twoport::ProtocolRecord& record) {
  phasor_diagram::Content content;
  content.connection = record.connection;
  content.separator = twoport::DecimalSeparator();
  // With the source off there is nothing to recalculate, so the bench model is not run; the
  // diagram still gets its connection and separator.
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

// One part of the report as laid out: its size on the page (report-pages.h)
// and how to paint it.
struct Part {
  // For a picture the height is also the room it is painted in. Exactly one of the two members
  // below is set, and PaintPages tells the kinds apart by whether picture holds a function.
  ReportBlock block;
  std::unique_ptr<QTextDocument> text;                    // a text part, paginated at the page's height
  std::function<void(QPainter&, const QRectF&)> picture;  // a picture part
};

constexpr double kMillimetresPerInch = 25.4;
// Sets the scale of the pictures: on a device of 1200 dots per inch one picture pixel becomes 1200
// / 96 = 12.5 device pixels.
constexpr double kPictureDpi = 96;     // the pictures are drawn in pixels of this size
constexpr int kPicturePixelFont = 11;  // px: about the report's 8 pt
constexpr double kSchematicMillimetres = 45;
constexpr double kChartMillimetres = 150;
constexpr double kDiagramMillimetres = 80;  // two rows of two diagrams a page
constexpr double kPartGapMillimetres = 4;

QFont PictureFont() {
  QFont font = ReportFont();
  // A pixel size replaces the point size, so the text grows only by the painter's scale in Scaled.
  // A size in points would be converted with the device's resolution and then scaled a second
  // time. 11 px at 96 per inch is 8.25 pt.
  font.setPixelSize(kPicturePixelFont);
  return font;
}

// A picture painted at kPictureDpi, scaled to the device.
std::function<void(QPainter&, const QRectF&)> Scaled(std::function<void(QPainter&, const QRectF&)> paint) {
  // The painting function is moved into the result, which runs much later, in PaintPages, when the
  // caller's own objects are gone.
  return [paint = std::move(paint)](QPainter& painter, const QRectF& place) {
    const double scale = double(painter.device()->logicalDpiX()) / kPictureDpi;
    painter.save();
    // The shift comes before the scale because the place is in device pixels; after it, the offset
    // would be multiplied too. The picture then sees a place that starts at 0, 0 in its own
    // pixels: 12000 device pixels at a scale of 12.5 are 960 wide.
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
  // The labels arrive as plain literals, marked for translation where they are passed, and are
  // translated here, when the report is made.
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
  // Left out when empty, unlike the student's fields, since a blank rule here would ask for
  // something nobody fills in by hand.
  if (!header.program.empty()) html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Программа:"), header.program);
  // The two teacher's lines pass an empty value on purpose, which gives the blank rule for a grade
  // and a signature.
  html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Оценка преподавателя:"), {});
  html += line(QT_TRANSLATE_NOOP("ProtocolReport", "Подпись преподавателя:"), {});
  return html + QStringLiteral("</table>");
}

}  // namespace

// Both ways through give six parts: the title, the measurements, table 2 with its check, and
// tables 3, 4 and 5. PartsOf relies on the title being the first, as it puts the schematic right
// after it.
QStringList ReportHtmlParts(const ReportContent& content) {
  const char separator = twoport::DecimalSeparator();
  QStringList parts;
  const twoport::ElementColumns elements =
      content.elements_hidden ? twoport::ElementColumns::kHidden : twoport::ElementColumns::kShown;
  // All four texts go in by one arg call, which fills the places in a single pass, so a "%3" typed
  // in the student's name stays as it is.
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
  // Under any policy but kShown the tables hold the student's values, and the function returns
  // from inside this branch, so the computed tables below are not built.
  if (content.calculation.results != twoport::ResultsPolicy::kShown) {
    // The student's own: the texts typed, with the marks the policy shows.
    const auto student = [&](twoport::StudentTableKind kind) {
      twoport::StudentTable table = twoport::StudentTableOf(kind, content.derivation, content.calculation, separator);
      for (const twoport::CellMark& cell : table.cells) {
        StudentCellView view{cell.cell.name, cell.cell.quantity, cell.cell.shape,
                             cell.text,      cell.mark,          twoport::MarkShown(content.calculation, cell)};
        // Only the text of the cell is replaced; its reason stays, so TextTableHtml still puts the
        // note beside it.
        table.table.rows[cell.cell.row][cell.cell.column].text = StudentCellText(view).toStdString();
      }
      // The move is written out because a member of a local object would otherwise be copied on
      // return.
      return std::move(table.table);
    };
    const twoport::TextTable check = student(twoport::StudentTableKind::kImpedanceCheck);
    parts << numbered(2, student(twoport::StudentTableKind::kImpedances)) +
                 TextTableHtml(SubTableStart(Utf8(check.title)), check);
    parts << numbered(3, student(twoport::StudentTableKind::kCoefficients));
    parts << numbered(4, student(twoport::StudentTableKind::kDerived));
    parts << numbered(5, student(twoport::StudentTableKind::kLoadCheck));
    if (content.calculation.results == twoport::ResultsPolicy::kCheck) {
      // Joined to the part of table 5 rather than added as a new one, so it follows that table and
      // the number of parts stays the same.
      parts.back() += QStringLiteral("<p>%1</p>")
                          .arg(Escaped(QCoreApplication::translate("ProtocolReport", "Расчёт студента; проверок: %1.")
                                           .arg(content.calculation.checks)));
    }
    return parts;
  }
  // The check of table 2 in the same part: on the same page as the table.
  const twoport::TextTable check = twoport::ImpedanceCheckTable(content.derivation, separator);
  parts << numbered(2, twoport::InputImpedanceTable(content.derivation, separator)) +
               TextTableHtml(SubTableStart(Utf8(check.title)), check);
  parts << numbered(3, twoport::CoefficientTable(content.derivation, separator, elements));
  parts << numbered(4, twoport::DerivedParameterTable(content.derivation, separator, elements));
  parts << numbered(5, twoport::LoadCheckTable(content.derivation, separator));
  return parts;
}

namespace {

// The room a page gives the parts, in the device's pixels: above the foot,
// which holds the page's number.
struct PageFrame {
  // A reference, so the frame and the text documents measured with it must not outlive the device.
  QPagedPaintDevice& device;
  QFont font;
  double foot_height = 0;
  QSizeF page;

  // At 1200 dots per inch, 80 mm are 80 * 1200 / 25.4 = 3780 pixels, rounded.
  double Millimetres(double millimetres) const { return millimetres * device.logicalDpiY() / kMillimetresPerInch; }
};

PageFrame FrameOf(QPagedPaintDevice& device) {
  const QFont font = ReportFont();
  // Measured for the device, since the font's height in pixels depends on its resolution. Two line
  // heights are kept for the foot and taken off the page, so the layout does not count on them.
  const double foot = QFontMetricsF(font, &device).height() * 2;
  return {device, font, foot, QSizeF(device.width(), device.height() - foot)};
}

Part TextPart(const PageFrame& frame, const QString& body) {
  Part part;
  part.text = std::make_unique<QTextDocument>();
  // Set before anything is measured: without it the layout would use the screen's resolution, and
  // the heights would not fit the device's pages.
  part.text->documentLayout()->setPaintDevice(&frame.device);
  part.text->setDefaultFont(frame.font);
  // Must come before setHtml, because Qt applies the default style sheet while it reads the HTML,
  // not to a text already set.
  part.text->setDefaultStyleSheet(QString::fromLatin1(kStyle));
  part.text->setHtml(QStringLiteral("<html><body>%1</body></html>").arg(body));
  part.text->setPageSize(frame.page);
  // Read last, once the font, text and page size are all in place, as each of them changes the
  // height and the number of pages.
  part.block = {part.text->documentLayout()->documentSize().height(), part.text->pageCount(), false};
  return part;
}

// The function gets its place in device pixels; one that draws in picture pixels has to be wrapped
// in Scaled first.
Part PicturePart(double height, std::function<void(QPainter&, const QRectF&)> paint) {
  Part part;
  part.block = {height, 1, true};
  part.picture = std::move(paint);
  return part;
}

// A picture under its heading, as tall as `millimetres` or what a page
// leaves under the heading.
void AddPictureWithHeading(std::vector<Part>& parts, const PageFrame& frame, const QString& heading, double millimetres,
                           std::function<void(QPainter&, const QRectF&)> paint) {
  parts.push_back(TextPart(frame, Heading(heading)));
  // The heading has to be in the list already, as its height is read from the last part. With a
  // page of 7000 pixels, a heading of 400 and a picture that wants 7087, the picture gets 6600.
  const double height = std::min(frame.Millimetres(millimetres), frame.page.height() - parts.back().block.height);
  parts.push_back(PicturePart(height, Scaled(std::move(paint))));
}

void PaintSchematic(QPainter& painter, const QRectF& place) {
  QSvgRenderer renderer(SchematicSvg());
  QSizeF size = renderer.defaultSize();
  // Fits the drawing into the place without distortion: a default size of 200 by 100 in a place of
  // 600 by 200 becomes 400 by 200, at the top left. It is drawn straight in device pixels, so it
  // needs no Scaled.
  size.scale(place.size(), Qt::KeepAspectRatio);
  renderer.render(&painter, QRectF(place.topLeft(), size));
}

// Up to two diagrams abreast, each under its own bold heading.
void PaintDiagrams(QPainter& painter, const QRectF& place,
                   const std::vector<std::pair<QString, phasor_diagram::Content>>& diagrams) {
  const QFontMetricsF metrics(painter.font());
  // Half the width even for a single diagram, so the last one of an odd number is as large as the
  // others. In a place 960 wide the cells start at 0 and 480 and are 472 wide, which leaves a gap
  // of 8.
  const double width = place.width() / 2;
  for (std::size_t k = 0; k < diagrams.size(); ++k) {
    const QRectF cell(place.left() + width * double(k), place.top(), width - 8, place.height());
    QFont bold = painter.font();
    bold.setBold(true);
    // Saved and restored around the heading so that the bold font and the black pen do not carry
    // over into the diagram.
    painter.save();
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(cell.left(), cell.top(), cell.width(), metrics.height() * 1.5),
                     Qt::AlignLeft | Qt::AlignVCenter, diagrams[k].first);
    painter.restore();
    phasor_diagram::Paint(painter, cell.adjusted(0, metrics.height() * 1.5, 0, 0).toRect(), diagrams[k].second);
  }
}

// The phasor diagrams, two to a part.
void AddDiagrams(std::vector<Part>& parts, const PageFrame& frame, const ReportContent& content) {
  const std::vector<std::size_t> rows = DiagramRows(content);
  // Five rows give three parts: rows 0 and 1, rows 2 and 3, and row 4 alone. No rows give no part.
  for (std::size_t i = 0; i < rows.size(); i += 2) {
    std::vector<std::pair<QString, phasor_diagram::Content>> pair;
    for (std::size_t j = i; j < std::min(i + 2, rows.size()); ++j) {
      const twoport::ProtocolRecord& record = content.records[rows[j]];
      pair.emplace_back(QCoreApplication::translate("ProtocolReport", "Векторная диаграмма: %1, строка %2")
                            .arg(QString::fromStdString(twoport::TestName(record)))
                            .arg(rows[j] + 1),
                        DiagramOf(record));
    }
    // The pair is captured by value, because it is painted after this loop has ended.
    parts.push_back(PicturePart(frame.Millimetres(kDiagramMillimetres),
                                Scaled([pair](QPainter& p, const QRectF& place) { PaintDiagrams(p, place, pair); })));
  }
}

// The report's parts in order: the title, the schematic, the tables, the
// load characteristic, the diagrams.
std::vector<Part> PartsOf(const ReportContent& content, const PageFrame& frame) {
  std::vector<Part> parts;
  const QStringList html = ReportHtmlParts(content);
  parts.push_back(TextPart(frame, html[0]));
  parts.push_back(PicturePart(frame.Millimetres(kSchematicMillimetres), PaintSchematic));
  for (int i = 1; i < html.size(); ++i) parts.push_back(TextPart(frame, html[i]));
  const char separator = twoport::DecimalSeparator();
  // The same test of the policy as in ReportHtmlParts, so the chart and the tables agree on whose
  // results they show.
  const auto characteristics =
      content.calculation.results != twoport::ResultsPolicy::kShown
          ? twoport::StudentsLoadCharacteristics(content.records, content.derivation)
          : twoport::LoadCharacteristics(
                content.records, content.derivation,
                content.elements_hidden ? twoport::ElementColumns::kHidden : twoport::ElementColumns::kShown);
  AddPictureWithHeading(parts, frame, QCoreApplication::translate("ProtocolReport", "Нагрузочная характеристика"),
                        kChartMillimetres, [characteristics, separator](QPainter& p, const QRectF& place) {
                          PaintLoadChart(p, place, characteristics, separator);
                        });
  AddDiagrams(parts, frame, content);
  return parts;
}

// Paints the parts where the layout put them, each page with its foot.
void PaintPages(QPainter& painter, const PageFrame& frame, const std::vector<Part>& parts, const ReportPages& pages) {
  const QSizeF& page = frame.page;
  // The page being painted, from 0. A paged device cannot go back, so the parts must come in the
  // order of their pages.
  int current = 0;
  const auto foot = [&](int number) {
    painter.save();
    painter.setFont(frame.font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, page.height(), page.width(), frame.foot_height), Qt::AlignHCenter | Qt::AlignBottom,
                     PageFoot(number, pages.count));
    painter.restore();
  };
  const auto go_to = [&](int target) {
    // Each page gets its foot just before it is left. Going from page 0 to page 2 paints feet 1
    // and 2 and starts two pages; a target already reached does nothing.
    while (current < target) {
      foot(current + 1);
      frame.device.newPage();
      ++current;
    }
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    const BlockPlace& place = pages.places[i];
    go_to(place.page);
    if (part.picture) {
      part.picture(painter, QRectF(0, place.top, page.width(), part.block.height));
      continue;
    }
    // A text of several pages: each page of the document on one of the device's.
    for (int n = 0; n < part.block.pages; ++n) {
      if (n > 0) go_to(place.page + n);
      painter.save();
      const double offset = n * page.height();
      // Moves page n of the document to the top of the device's page; the part's own top counts
      // only on its first page. With pages 1000 high, page n = 1 is shifted by -1000 and the strip
      // from 1000 to 2000 is drawn, which lands at 0.
      painter.translate(0, (n == 0 ? place.top : 0) - offset);
      part.text->drawContents(&painter, QRectF(0, offset, page.width(), page.height()));
      painter.restore();
    }
  }
  // go_to paints a foot only on leaving a page, so the last page gets its own here.
  foot(current + 1);
}

}  // namespace

int PrintReport(const ReportContent& content, QPagedPaintDevice& device) {
  QPainter painter(&device);
  const PageFrame frame = FrameOf(device);
  const std::vector<Part> parts = PartsOf(content, frame);
  std::vector<ReportBlock> blocks;
  blocks.reserve(parts.size());
  // Copied in the order of the parts, so that pages.places[i] is the place of parts[i].
  for (const Part& part : parts) blocks.push_back(part.block);
  const ReportPages pages = LayOutReport(blocks, frame.page.height(), frame.Millimetres(kPartGapMillimetres));
  PaintPages(painter, frame, parts, pages);
  return pages.count;
}

void WriteReportPdf(const ReportContent& content, const QString& path) {
  // Made in memory first, so that the file gets it whole or not at all.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    // The writer lives in a scope of its own, so that it is finished with the buffer before the
    // bytes are read.
    QPdfWriter writer(&pdf);
    // The page's size, orientation and margins are set before PrintReport opens its painter,
    // because the first page and the frame are taken from them.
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
  // The size is passed with the pointer, as a PDF may hold zero bytes. A result that is set is the
  // reason of a failure, and it goes to the caller with the path in a ProtocolError.
  if (const auto why = WriteWholeFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    throw ProtocolError(
        QCoreApplication::translate("ProtocolReport", "Отчёт не записан в «%1»: %2").arg(path, *why).toStdString());
  }
}
