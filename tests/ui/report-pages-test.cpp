// The report's page layout on sizes written out: which page each part
// starts on and where, how many pages, and the foot that numbers them.
#include <vector>

#include <QTest>

#include "ui/protocol/report-pages.h"

using Blocks = std::vector<ReportBlock>;
using Places = std::vector<BlockPlace>;
// Qt Test keeps data columns in QVariant, so both vector types need a metatype before addColumn
// and QFETCH can use them.
Q_DECLARE_METATYPE(Blocks)
Q_DECLARE_METATYPE(Places)

namespace {

// The third field is true for a picture, which lies directly under the block before it with no
// gap, as the rows below show.
ReportBlock Text(double height, int pages = 1) { return {height, pages, false}; }
ReportBlock Picture(double height) { return {height, 1, true}; }

constexpr double kPage = 100;
constexpr double kGap = 4;

}  // namespace

// Checks LayOutReport row by row against places worked out by hand, on a page 100 high with a gap
// of 4. A place is a page counted from zero and the top within it.
class ReportPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void layOut_data() {
    QTest::addColumn<Blocks>("blocks");
    QTest::addColumn<Places>("places");
    QTest::addColumn<int>("count");
    QTest::newRow("nothing: one page") << Blocks{} << Places{} << 1;
    QTest::newRow("tables one under another, a gap between")
        << Blocks{Text(30), Text(50)} << Places{{0, 0}, {0, 34}} << 1;
    // The third table would start at 30 + 4 + 50 + 4 = 88 and end at 128, past 100.
    QTest::newRow("a table that does not fit what is left starts a page")
        << Blocks{Text(30), Text(50), Text(40)} << Places{{0, 0}, {0, 34}, {1, 0}} << 2;
    QTest::newRow("a table that fits to the last pixel stays")
        << Blocks{Text(30), Text(66)} << Places{{0, 0}, {0, 34}} << 1;
    QTest::newRow("the gap counts in what a page has left")
        << Blocks{Text(30), Text(62), Text(8)} << Places{{0, 0}, {0, 34}, {1, 0}} << 2;
    // The heading alone would end at 74, but with its picture at 109, so both move.
    QTest::newRow("a heading goes to the next page with its picture")
        << Blocks{Text(60), Text(10), Picture(35)} << Places{{0, 0}, {1, 0}, {1, 10}} << 2;
    QTest::newRow("a heading and its picture that fit stay, with no gap between")
        << Blocks{Text(20), Text(10), Picture(35), Text(10)} << Places{{0, 0}, {0, 24}, {0, 34}, {0, 73}} << 1;
    QTest::newRow("the title's picture under it, no gap")
        << Blocks{Text(40), Picture(45), Text(10)} << Places{{0, 0}, {0, 40}, {0, 89}} << 1;
    QTest::newRow("a first part taller than the page stays on the first page")
        << Blocks{Picture(120), Text(10)} << Places{{0, 0}, {1, 0}} << 2;
    // The text takes pages 1 to 3 and ends at 230 - 200 = 30 on the last, so the next block starts
    // at 34.
    QTest::newRow("a text of three pages starts its own, the next goes under its end")
        << Blocks{Text(20), Text(230, 3), Text(10)} << Places{{0, 0}, {1, 0}, {3, 34}} << 4;
    QTest::newRow("a text of two pages at the top of a page is not moved")
        << Blocks{Text(150, 2), Text(60)} << Places{{0, 0}, {2, 0}} << 3;
  }

  void layOut() {
    QFETCH(Blocks, blocks);
    QFETCH(Places, places);
    QFETCH(int, count);
    const ReportPages pages = LayOutReport(blocks, kPage, kGap);
    QCOMPARE(pages.count, count);
    // A failed QCOMPARE returns from the test, so the loop never indexes past the shorter list.
    QCOMPARE(int(pages.places.size()), int(places.size()));
    for (std::size_t i = 0; i < places.size(); ++i) {
      const QString where = QStringLiteral("block %1: page %2 at %3, expected page %4 at %5")
                                .arg(i)
                                .arg(pages.places[i].page)
                                .arg(pages.places[i].top)
                                .arg(places[i].page)
                                .arg(places[i].top);
      QVERIFY2(pages.places[i] == places[i], qPrintable(where));
    }
  }

  // The foot counts pages from one, unlike BlockPlace.
  void footNumbersThePages() {
    QCOMPARE(PageFoot(1, 1), QStringLiteral("Страница 1 из 1"));
    QCOMPARE(PageFoot(2, 5), QStringLiteral("Страница 2 из 5"));
  }
};

QTEST_MAIN(ReportPagesTest)
#include "report-pages-test.moc"
