// The report of a protocol, for the PDF export and the printer alike: a
// title block (the exercise, the student, the group, the variant, the date,
// lines for the teacher's mark and signature), the element values of the
// newest row, then
// the measurements and the tables 2 to 5, as one paginating document in a
// face with Cyrillic letters. An unknown value shows "неизвестно" with a
// note number; the notes under each table give the reasons.
//
//   ReportHtml(eight rows of the four tests, Derive(them), 22.12.2026)
//     -> "<h1>Исследование четырехполюсника</h1> … 22.12.2026 … R1 = 26 Ом …
//         <table>…Измерения…</table> … Коэффициенты …"
#pragma once

#include <memory>
#include <vector>

#include <QDate>
#include <QString>

#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"

class QPagedPaintDevice;
class QTextDocument;

inline constexpr char kReportFontFamily[] = "DejaVu Sans";
// Loaded when fontconfig does not know the face (fonts-dejavu-core).
inline constexpr char kReportFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr int kReportFontPoints = 8;
inline constexpr int kReportMarginMillimetres = 15;

// The report's title block and what it shows: the header's student, group,
// variant and date of work (`date` when the header has none), with lines for
// the teacher's mark and signature; a hidden variant's report shows no
// element values and no column compared with them.
struct ReportOptions {
  twoport::ProtocolHeader header{};
  bool elements_hidden = false;
};

QString ReportHtml(const std::vector<twoport::ProtocolRecord>& records, const twoport::Derivation& derivation,
                   const QDate& date, const ReportOptions& options = {});

// The document of ReportHtml in the report's face. Needs a QGuiApplication.
std::unique_ptr<QTextDocument> ReportDocument(const std::vector<twoport::ProtocolRecord>& records,
                                              const twoport::Derivation& derivation, const QDate& date,
                                              const ReportOptions& options = {});

// Lays the document out on the device's pages (A4 landscape for the PDF and
// the printer: the measurements have fifteen columns) and paints it.
void PrintReport(QTextDocument& document, QPagedPaintDevice& device);

// Writes the report as an A4 landscape PDF, atomically: a file there before is
// replaced whole or not at all. Throws ProtocolError ("Отчёт не записан в
// «…»: …") when it cannot be written.
void WriteReportPdf(QTextDocument& document, const QString& path);
