/*
 * Walks the blocks once, carrying the current page and the next free height on it. Each block's
 * place is stored before that height moves past the block.
 */
#include "ui/protocol/report-pages.h"

#include <QCoreApplication>

ReportPages LayOutReport(const std::vector<ReportBlock>& blocks, double page_height, double gap) {
  ReportPages pages;
  int page = 0;
  double top = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const ReportBlock& block = blocks[i];
    const bool heading = !block.picture && i + 1 < blocks.size() && blocks[i + 1].picture;
    const bool several_pages = !block.picture && block.pages > 1;
    double needed = block.height;
    if (heading && !several_pages) needed += blocks[i + 1].height;
    // At top 0 a block stays put, even a picture taller than the page, which would otherwise leave
    // an empty page before it.
    if (top > 0 && (top + needed > page_height || several_pages)) {
      ++page;
      top = 0;
    }
    pages.places.push_back({page, top});
    if (several_pages) {
      page += block.pages - 1;
      // A text 250 high on 3 pages of 100 ends 250 - 200 = 50 down its last page.
      top = block.height - page_height * (block.pages - 1);
    } else {
      top += block.height;
    }
    if (!heading) top += gap;
  }
  pages.count = page + 1;
  return pages;
}

QString PageFoot(int number, int count) {
  return QCoreApplication::translate("ProtocolReport", "Страница %1 из %2").arg(number).arg(count);
}
