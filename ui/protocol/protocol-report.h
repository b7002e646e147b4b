// The report of a protocol, for the PDF export and the printer alike: a
// title block (the exercise, the student, the group, the variant, the date,
// lines for the teacher's mark and signature), the element values of the
// newest row, the schematic, the measurements, the tables 2 to 5 and the
// pictures, in a face with Cyrillic letters. An unknown value shows
// "неизвестно" with a note number; the notes under each table give the
// reasons.
//
//   ReportHtmlParts({eight rows of the four tests, Derive(them), 22.12.2026})
//     -> "<h1>Исследование четырехполюсника</h1> … 22.12.2026 … R1 = 26 Ом …",
//        "<h2>Таблица 1. Измерения</h2><table>…", … "<h2>Таблица 5. …"
#pragma once

#include <memory>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"
#include "exercise/student-calculation.h"

class QPagedPaintDevice;

inline constexpr char kReportFontFamily[] = "DejaVu Sans";
// Loaded when fontconfig does not know the face (fonts-dejavu-core).
inline constexpr char kReportFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr int kReportFontPoints = 8;
inline constexpr int kReportMarginMillimetres = 15;

// The parts of the report in order, each kept whole on one page where it
// fits (a table with its heading and notes; a picture): the title, the
// schematic, the measurements (the rows the tables use marked), the tables
// 2 to 5, the load characteristic, then the phasor diagram of each test's
// row used and of the newest row under load of each connection. A part
// taller than a page goes on over the next ones, a table row never cut.
// Every page has its number at the foot ("Страница 2 из 5"). The pictures
// are painted, not pasted: vector in the PDF.
struct ReportContent {
  const std::vector<twoport::ProtocolRecord>& records;
  const twoport::Derivation& derivation;
  QDate date;
  // The title block: the header's student, group, variant and date of work
  // (`date` when the header has none), with lines for the teacher's mark and
  // signature.
  twoport::ProtocolHeader header{};
  // A hidden variant's report shows no element values, no column compared
  // with them and no curve from them.
  bool elements_hidden = false;
  // The student's own calculation: under results = check or hidden the tables
  // 2 to 5 hold the student's texts, beside «верно» / «неверно» under check
  // (the cells the last check marked), with no mark under hidden.
  twoport::StudentCalculation calculation{};
};

// The text parts as HTML, in order (the title first, then table 1 … 5).
QStringList ReportHtmlParts(const ReportContent& content);

// Lays the report out on the device's pages (A4 landscape for the PDF and
// the printer: the measurements have fifteen columns; the layout is
// report-pages.h's) and paints it; the number of pages. Needs a
// QGuiApplication.
int PrintReport(const ReportContent& content, QPagedPaintDevice& device);

// Writes the report as an A4 landscape PDF, atomically: a file there before is
// replaced whole or not at all. Throws ProtocolError ("Отчёт не записан в
// «…»: …") when it cannot be written.
void WriteReportPdf(const ReportContent& content, const QString& path);
