// The report a student hands in and the load characteristic's tab: the PDF's
// pages read back by poppler (pdftotext, pdfinfo, pdfimages), the chart
// saved as SVG and PNG.
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "exercise/derivation.h"
#include "exercise/protocol-file.h"
#include "tests/ui/protocol-test-support.h"
#include "tests/ui/ui-test-support.h"
#include "ui/common/translations.h"
#include "ui/protocol/load-chart.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-models.h"
#include "ui/protocol/protocol-window.h"

using twoport::ProtocolRecord;

namespace {

// The four tests, five rheostat positions direct and one reverse.
std::vector<ProtocolRecord> ExerciseRows() {
  // The order fixes the row numbers the PDF test looks for: kFourTests gives rows 1 to 8, the five
  // direct loads rows 9 to 13, the reverse load row 14. So 170 Ω is row 13 and 60 Ω reverse is row
  // 14; a row put in earlier would shift the captions expected there.
  std::vector<ProtocolRecord> rows;
  rows.reserve(kFourTests.size() + 6);
  for (const BenchSetting& setting : kFourTests) rows.push_back(ExpectedRecord(setting));
  for (const int rheostat : {20, 50, 80, 120, 170}) {
    rows.push_back(ExpectedRecord({"under load", true, false, false, false, 100, rheostat}));
  }
  rows.push_back(ExpectedRecord({"under load reverse", true, false, false, true, 100, 60}));
  return rows;
}

// Gives the tool's standard output, or the marker "<tool failed>" when it does not end within 30
// seconds or exits with an error. The marker holds none of the texts sought, so the caller's next
// check fails and prints the tool's name.
QString Run(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<%1 failed>").arg(tool);
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class ProtocolReportTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UsePointSeparator();
    // Test mode moves the writable QStandardPaths locations to separate ones, so the run leaves
    // the user's own settings and data alone.
    QStandardPaths::setTestModeEnabled(true);
    InstallTranslations();
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    book_ = std::make_unique<ProtocolBook>(QString());
    const QString csv = dir_->filePath(QStringLiteral("protocol.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(twoport::WriteProtocol(ExerciseRows())));
    // QFile buffers what is written, so the file is closed before the book reads it by its path.
    file.close();
    book_->Open(csv);
    record_ = std::make_unique<QAction>();
    help_ = std::make_unique<QAction>();
    // The window gets the book by reference and the two actions as plain pointers, so the fixture
    // has to keep all three alive for as long as the window lives.
    window_ = std::make_unique<ProtocolWindow>(*book_, record_.get(), help_.get());
  }

  void cleanup() {
    // The window refers to the book and goes first; the folder with the files goes last. The two
    // actions stay until the next init() replaces them, when no window holds them any more.
    window_.reset();
    book_.reset();
    dir_.reset();
  }

  // Every table with its heading on one page, numbered pages, the pictures
  // drawn as vectors (their texts are text, no raster image in the file).
  void pdfKeepsEachTableWholeAndHoldsThePictures() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty() || pdfimages.isEmpty()) QSKIP("poppler-utils is not installed");
    const QString pdf = dir_->filePath(QStringLiteral("report.pdf"));
    window_->ExportPdf(pdf);
    QVERIFY(QFile::exists(pdf));

    const QString info = Run(pdfinfo, {pdf});
    const QRegularExpression pages_line(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto match = pages_line.match(info);
    QVERIFY2(match.hasMatch(), qPrintable(info));
    const int pages = match.captured(1).toInt();
    QVERIFY2(pages >= 3, qPrintable(info));

    QStringList page_text;
    for (int page = 1; page <= pages; ++page) {
      // Equal -f and -l limit pdftotext to one page, so page_text[i] holds page i + 1. The total
      // in each footer must agree with the count pdfinfo gives.
      page_text << Run(pdftotext, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                   QString::number(page), pdf, QStringLiteral("-")});
      QVERIFY2(page_text.back().contains(QStringLiteral("Страница %1 из %2").arg(page).arg(pages)),
               qPrintable(page_text.back()));
    }
    // Number of the first page that has the text, counted from 1, or 0 when no page has it.
    const auto page_of = [&](const QString& part) {
      for (int i = 0; i < page_text.size(); ++i) {
        if (page_text[i].contains(part)) return i + 1;
      }
      return 0;
    };
    // Each table's heading and its last row's first and last texts on one page.
    const twoport::Derivation& d = book_->derivation();
    // Table 2 ends with its check, on the same page.
    const twoport::TextTable tables[] = {twoport::ImpedanceCheckTable(d, '.'), twoport::CoefficientTable(d, '.'),
                                         twoport::DerivedParameterTable(d, '.'), twoport::LoadCheckTable(d, '.')};
    // Two texts that are both missing would also compare equal, as 0 and 0; the first turn of the
    // loop below makes sure that the heading of table 2 was found.
    QVERIFY(page_of(QStringLiteral("Проверка Z1хх/Z2хх = Z1кз/Z2кз")) == page_of(QStringLiteral("Таблица 2.")));
    for (int t = 0; t < 4; ++t) {
      // tables[0] is table 2 of the report, hence t + 2; table 1, the measurements, is looked for
      // separately after the loop.
      const QString heading = QStringLiteral("Таблица %1.").arg(t + 2);
      const int page = page_of(heading);
      QVERIFY2(page > 0, qPrintable(heading));
      const auto& last = tables[t].rows.back();
      // The first cell's text may also occur on an earlier page, so its first occurrence is only
      // required to be no later than the heading. The last cell's text is then sought on the
      // heading's own page.
      QCOMPARE(page_of(QString::fromStdString(last.front().text)) <= page, true);
      QVERIFY2(page_text[page - 1].contains(QString::fromStdString(last.back().text)),
               qPrintable(heading + QStringLiteral(": ") + QString::fromStdString(last.back().text)));
    }
    QVERIFY(page_of(QStringLiteral("Таблица 1. Измерения")) == 1);

    const QString all = page_text.join(QLatin1Char('\n'));
    for (const QString& part :
         {QStringLiteral("Нагрузочная характеристика"), QStringLiteral("по A, B, C, D из опытов"),
          QStringLiteral("U2 от I2"), QStringLiteral("КПД η от Rн"),  // the chart
          QStringLiteral("Векторная диаграмма: 1хх, строка 1"), QStringLiteral("Векторная диаграмма: 2кз, строка 7"),
          QStringLiteral("Векторная диаграмма: Rн = 170 Ом, строка 13"),
          QStringLiteral("Векторная диаграмма: Rн = 60 Ом, строка 14"), QStringLiteral("φ1")}) {
      QVERIFY2(all.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + all));
    }
    // The heading of a picture on the page of the picture.
    const int chart = page_of(QStringLiteral("Нагрузочная характеристика"));
    QCOMPARE(page_of(QStringLiteral("КПД η от Rн")), chart);

    // The schematic between the title and table 1: ink there on page 1.
    const QString boxes = Run(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // Reads one edge of the first box of the word from the -bbox output: capture 1 is yMin, the
    // top, and capture 2 is yMax, the bottom, as y grows downwards. Only the first letter of edge
    // is looked at; -1 means the word is not on the page.
    const auto y_of = [&](const QString& word, const char* edge) {
      const QRegularExpression box(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                                                  "yMax=\"([\\d.]+)\">%1</word>")
                                       .arg(word));
      const auto m = box.match(boxes);
      return m.hasMatch() ? m.captured(edge[0] == 't' ? 1 : 2).toDouble() : -1.0;
    };
    const double above = y_of(QStringLiteral("Параметры"), "bottom"), below = y_of(QStringLiteral("Таблица"), "top");
    QVERIFY2(above > 0 && below > above + 100, qPrintable(boxes.left(3000)));  // pt: room for the picture
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!pdftoppm.isEmpty()) {
      const QString prefix = dir_->filePath(QStringLiteral("page"));
      // At 72 dpi one pixel is one point, so the positions from -bbox serve directly as pixel rows
      // below. With -singlefile the picture is named prefix.png, without a page number.
      Run(pdftoppm,
          {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-r"),
           QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
      const QImage page(prefix + QStringLiteral(".png"));
      QVERIFY(!page.isNull());
      int dark = 0;
      // The 4 pixels left out at both ends keep the letters of the title and of the heading out of
      // the count.
      for (int y = int(above) + 4; y < int(below) - 4; ++y) {
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
      }
      QVERIFY2(dark > 2000, qPrintable(QString::number(dark)));  // the schematic's lines and letters
    }

    // No raster image: pdfimages -list gives its two lines of heading only.
    const QStringList images =
        Run(pdfimages, {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // When pdfimages fails, Run() gives a single line, so this comparison fails then too.
    QCOMPARE(images.size(), 2);
  }

  // The tab plots what the book's rows give; saved as SVG (vector: paths and
  // texts) and PNG at its size; a place that cannot be written says why.
  void chartTabSavesSvgAndPng() {
    LoadChart* chart = window_->load_chart();
    QVERIFY(chart != nullptr);
    // Index 0 is the direct connection with the loads 20, 50, 80, 120 and 170 Ω, index 1 the
    // reverse one with its single load of 60 Ω. The open and shorted rows are not among the
    // measured points.
    QCOMPARE(chart->characteristics()[0].measured.size(), std::size_t(5));
    QCOMPARE(chart->characteristics()[1].measured.size(), std::size_t(1));
    QVERIFY(chart->characteristics()[0].from_tests.points.known());

    const QString svg = dir_->filePath(QStringLiteral("c.svg"));
    window_->SaveChart(ProtocolWindow::FileQuestion::kSvg, svg);
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("<path")));
    // Texts as text, a word an element.
    for (const QString& word :
         {QStringLiteral(">U2 <"), QStringLiteral(">I2, <"), QStringLiteral(">КПД <"), QStringLiteral(">0.5<")}) {
      QVERIFY2(text.contains(word), qPrintable(word));
    }

    const QString png = dir_->filePath(QStringLiteral("c.png"));
    window_->SaveChart(ProtocolWindow::FileQuestion::kPng, png);
    const QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), chart->sizeHint());

    // c.svg was saved above as a regular file, so a path below it cannot be made. The message
    // names both the path asked for and the file that stands in the way.
    QCOMPARE(*chart->SaveSvg(dir_->filePath(QStringLiteral("c.svg/x.svg"))),
             QStringLiteral("Характеристика не сохранена в «%1»: «%2» — файл, а не папка")
                 .arg(dir_->filePath(QStringLiteral("c.svg/x.svg")), svg));
  }

  // The ticks in the separator of the rows: ',' gives "0,5", never "0.5";
  // η in percent, its ticks whole.
  void chartTicksTakeTheSeparator() {
    std::vector<ProtocolRecord> rows = ExerciseRows();
    QImage image(900, 620, QImage::Format_RGB32);
    QPainter painter(&image);
    // The picture and the SVG are painted from the same characteristics; the picture only has to
    // be painted without trouble, its pixels are not read.
    const auto both = twoport::LoadCharacteristics(rows, twoport::Derive(rows));
    PaintLoadChart(painter, QRectF(0, 0, 900, 620), both, ',');
    painter.end();
    QSvgGenerator generator;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    generator.setOutputDevice(&buffer);
    {
      // The painter must end before the buffer is read: QSvgGenerator writes the finished document
      // out when painting ends, and here the end of the block does that.
      QPainter svg(&generator);
      PaintLoadChart(svg, QRectF(0, 0, 900, 620), both, ',');
    }
    const QString text = QString::fromUtf8(buffer.data());
    QVERIFY2(text.contains(QStringLiteral(">0,5<")), qPrintable(text.left(2000)));
    QVERIFY(!text.contains(QStringLiteral(">0.5<")));
    QVERIFY(text.contains(QStringLiteral(">η, %<")));
  }

  // Rows recorded under ',' beside rows under '.': the table shows them in
  // the user's separator ('.' here), and the file saved holds one only.
  void mixedSeparatorsShowAndSaveAsOne() {
    std::vector<ProtocolRecord> rows = ExerciseRows();
    twoport::BenchState state = ModelState(kFourTests[2]);
    state.separator = ',';
    rows.push_back(twoport::RecordOf(twoport::RunState(state)));
    // Makes sure the added row really is in the other separator; otherwise the checks below would
    // prove nothing about mixed rows.
    QCOMPARE(QString::fromStdString(rows.back().labels[1]), QStringLiteral("1,67"));
    const QString mixed = dir_->filePath(QStringLiteral("mixed.csv"));
    QFile file(mixed);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(twoport::WriteProtocol(rows)));
    file.close();
    window_->OpenFile(mixed);
    QCOMPARE(book_->records().size(), rows.size());
    QAbstractItemModel* model = window_->measurements()->model();
    const int last = int(rows.size()) - 1;
    QCOMPARE(model->data(model->index(last, int(MeasurementColumn::kI1))).toString(), QStringLiteral("1.67"));
    QCOMPARE(model->data(model->index(last, int(MeasurementColumn::kL1))).toString(), QStringLiteral("0.2"));
    const QString saved = dir_->filePath(QStringLiteral("one.csv"));
    QVERIFY(window_->SaveFile(saved));
    QFile back(saved);
    QVERIFY(back.open(QIODevice::ReadOnly));
    const QByteArray bytes = back.readAll();
    QVERIFY(!bytes.contains("\",\""));  // no row with the separator ','
    QVERIFY(!bytes.contains("\"1,67\""));
    // A value with a comma has to be quoted in a CSV file, one with a point does not, so 1.67
    // stands bare between two commas.
    QVERIFY(bytes.contains(",1.67,"));
  }

 private:
  // Members are destroyed in reverse order, so window_ is declared after everything it refers to.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ProtocolBook> book_;
  std::unique_ptr<QAction> record_, help_;
  std::unique_ptr<ProtocolWindow> window_;
};

QTEST_MAIN(ProtocolReportTest)
#include "protocol-report-test.moc"
