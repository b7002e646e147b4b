// The report's parts on its pages: where each one starts, and how many pages
// there are. Sizes only, in the device's pixels; the painting is the
// report's (protocol-report.cpp).
//
// A part that does not fit what is left of a page starts the next one; a
// text taller than a page starts a page of its own and goes on over the
// next ones (the text document breaks it between table rows), and what
// follows it goes on under its last line. A text followed by a picture is
// the picture's heading: they stay on one page, with no gap between them.
// Any other two parts have `gap` between them.
//   page 100, gap 4: text 30, text 50, text 40
//     -> {page 0 at 0}, {page 0 at 34}, {page 1 at 0}; 2 pages
//   page 100, gap 4: text 60, heading 10, picture 35
//     -> {0 at 0}, {1 at 0}, {1 at 10}; 2 pages (70 + 35 would not fit)
//   page 100, gap 4: text 20, text of 3 pages ending 30 down, text 10
//     -> {0 at 0}, {1 at 0}, {3 at 34}; 4 pages
#pragma once

#include <vector>

#include <QString>

struct ReportBlock {
  double height = 0;     // a text's whole laid-out height, a picture's height
  int pages = 1;         // a text's pages at the page's height (its QTextDocument's pageCount)
  bool picture = false;  // a picture; otherwise a text
};

struct BlockPlace {
  int page = 0;    // from 0
  double top = 0;  // from the top of the page
  bool operator==(const BlockPlace&) const = default;
};

struct ReportPages {
  std::vector<BlockPlace> places;  // one a block, in order
  int count = 1;                   // at least one, even for no blocks
};

// page_height: the room on a page above its foot.
ReportPages LayOutReport(const std::vector<ReportBlock>& blocks, double page_height, double gap);

// The foot of page `number` (from 1) of `count`: "Страница 2 из 5".
QString PageFoot(int number, int count);
