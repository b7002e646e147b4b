#include "ui/protocol/protocol-report.h"

#include <map>
#include <string>

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextDocument>

#include "ui/shell/application-title.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-models.h"
#include "ui/shell/whole-file.h"

namespace {

using twoport::Field;
using twoport::Index;

// Each language writes the date its own way: 24.12.2026, 2026-12-24.
const char kDateFormat[] = QT_TRANSLATE_NOOP("ProtocolReport", "dd.MM.yyyy");
const char kStyle[] =
    "h1 { font-size: 15pt; margin-bottom: 2pt; }"
    "h2 { font-size: 10pt; margin-top: 10pt; margin-bottom: 3pt; }"
    "table { border-collapse: collapse; }"
    "th { background-color: #e6e6e6; font-weight: bold; }"
    "td { white-space: nowrap; }"
    "td.marked { color: #767676; }"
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
    html += QStringLiteral("<tr>");
    for (int c : columns) {
      const QString text = Escaped(MeasurementText(records[row], row, MeasurementColumn(c)));
      html += mark.empty() ? QStringLiteral("<td>%1</td>").arg(text)
                           : QStringLiteral("<td class=\"marked\">%1%2</td>").arg(text, c == 0 ? notes.Mark(mark)
                                                                                              : QString());
    }
    html += QStringLiteral("</tr>");
  }
  if (records.empty()) {
    html += QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>")
                .arg(columns.size())
                .arg(Escaped(QCoreApplication::translate("ProtocolReport", "записей нет")));
  }
  return html + QStringLiteral("</table>") + notes.Html();
}

QString TextTableHtml(int number, const twoport::TextTable& table) {
  QStringList header;
  for (const std::string& title : table.header) header << Utf8(title);
  QString html = TableStart(number, Utf8(table.title)) + HeaderRow(header);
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
  const auto& fields = records.back().fields;
  return Escaped(QCoreApplication::translate(
                     "ProtocolReport",
                     "Параметры элементов (последняя запись): R1 = %1 Ом, L1 = %2 Гн, R = %3 Ом, C1 = %4 мкФ.")
                     .arg(Utf8(fields[Index(Field::kR1)]), Utf8(fields[Index(Field::kL1)]),
                          Utf8(fields[Index(Field::kR2)]), Utf8(fields[Index(Field::kC1)])));
}

QFont ReportFont() {
  const QString family = QString::fromLatin1(kReportFontFamily);
  if (!QFontDatabase::hasFamily(family)) QFontDatabase::addApplicationFont(QString::fromLatin1(kReportFontPath));
  QFont font(family);
  font.setPointSize(kReportFontPoints);
  return font;
}

// Who did the work, and room for the teacher.
QString TitleBlock(const twoport::ProtocolHeader& header, const QDate& date) {
  const auto line = [](const char* name, const std::string& value) {
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
        .arg(Escaped(QCoreApplication::translate("ProtocolReport", name)),
             value.empty() ? QStringLiteral("____________________") : Escaped(Utf8(value)));
  };
  const std::string day = header.date.empty() ? date.toString(QString::fromLatin1(kDateFormat)).toStdString()
                                              : header.date;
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

QString ReportHtml(const std::vector<twoport::ProtocolRecord>& records, const twoport::Derivation& derivation,
                   const QDate& date, const ReportOptions& options) {
  const twoport::ElementColumns elements =
      options.elements_hidden ? twoport::ElementColumns::kHidden : twoport::ElementColumns::kShown;
  const char separator = derivation.separator;
  QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"/><style>%1</style></head><body>")
                     .arg(QString::fromLatin1(kStyle));
  html += QStringLiteral("<h1>%1</h1>").arg(Escaped(ApplicationTitle()));
  html += TitleBlock(options.header, date);
  html += QStringLiteral("<p>%1<br/>%2</p>")
              .arg(Escaped(QCoreApplication::translate("ProtocolReport", "Протокол измерений от %1. Строк: %2.")
                               .arg(date.toString(QCoreApplication::translate("ProtocolReport", kDateFormat)))
                               .arg(records.size())),
                   ElementsLine(records, options.elements_hidden));
  html += MeasurementsHtml(records, derivation, options.elements_hidden);
  html += TextTableHtml(2, twoport::InputImpedanceTable(derivation, separator));
  html += TextTableHtml(3, twoport::CoefficientTable(derivation, separator, elements));
  html += TextTableHtml(4, twoport::DerivedParameterTable(derivation, separator, elements));
  html += TextTableHtml(5, twoport::LoadCheckTable(derivation, separator));
  return html + QStringLiteral("</body></html>");
}

std::unique_ptr<QTextDocument> ReportDocument(const std::vector<twoport::ProtocolRecord>& records,
                                              const twoport::Derivation& derivation, const QDate& date,
                                              const ReportOptions& options) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(ReportFont());
  document->setHtml(ReportHtml(records, derivation, date, options));
  return document;
}

void PrintReport(QTextDocument& document, QPagedPaintDevice& device) { document.print(&device); }

void WriteReportPdf(QTextDocument& document, const QString& path) {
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
    PrintReport(document, writer);
  }
  const QByteArray& bytes = pdf.data();
  if (const auto why = WriteWholeFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    throw ProtocolError(
        QCoreApplication::translate("ProtocolReport", "Отчёт не записан в «%1»: %2").arg(path, *why).toStdString());
  }
}
