// The protocol as the student meets it: recording a row with Ctrl+R and
// seeing every table of the protocol window updated and painted, and a
// protocol of 10,000 and of 100,000 rows opened, derived, shown and saved.
//
//   protocol_window_benchmark                      all of them, offscreen
//   protocol_window_benchmark --benchmark_filter=Record
//
// BM_Record/<rows>/<recovery>: one recording on a protocol of <rows> rows,
// the recovery copy written (1) or not kept (0), then the events that paint
// the window; the row is taken back between the timed steps.
// BM_OpenDeriveSave/<window>/<rows>: opening a file of <rows> rows (read,
// checked, derived, the recovery copy handed to its writer), the tables
// shown when <window> is 1, and saving it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "exercise/protocol-file.h"
#include "tests/ui/protocol-test-support.h"
#include "ui/bench/Unit3.h"
#include "ui/protocol/protocol-book.h"
#include "ui/protocol/protocol-window.h"

namespace {

constexpr int kLargeProtocol = 10000;

std::vector<twoport::ProtocolRecord> Rows(int count) {
  std::vector<twoport::ProtocolRecord> tests;
  tests.reserve(kFourTests.size());
  for (const BenchSetting& setting : kFourTests) tests.push_back(ExpectedRecord(setting));
  std::vector<twoport::ProtocolRecord> rows;
  rows.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) rows.push_back(tests[std::size_t(i) % tests.size()]);
  return rows;
}

QString WriteRows(const QTemporaryDir& dir, int count) {
  QString path = dir.filePath(QStringLiteral("rows-%1.csv").arg(count));
  QFile file(path);
  const std::string text = twoport::WriteProtocol(Rows(count));
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}

// The bench window with the protocol's commands and the protocol window shown.
struct Desk {
  explicit Desk(const QString& recovery_folder) : book(recovery_folder) {
    window = std::make_unique<TForm3>();
    Form3 = window.get();
    commands = new ProtocolCommands(*window, *window->WorkMenu(), window->bench(), book);
    window->show();
    commands->ShowWindow();
    if (!QTest::qWaitForWindowExposed(commands->window())) qFatal("the protocol window was not shown");
  }
  ~Desk() { window.reset(); }

  ProtocolBook book;
  std::unique_ptr<TForm3> window;
  ProtocolCommands* commands = nullptr;
};

void BM_Record(benchmark::State& state) {
  const int rows = int(state.range(0));
  const bool recovery = state.range(1) != 0;
  QTemporaryDir dir;
  Desk desk(recovery ? dir.filePath(QStringLiteral("data")) : QString());
  if (rows > 0) {
    desk.book.Open(WriteRows(dir, rows));
    // Changed since opened, as while the student works: the steps below do
    // not go back and forth between saved and unsaved.
    desk.book.SetNote(0, "повтор");
  }
  SetBench(*desk.window, kFourTests[0]);
  QApplication::processEvents();
  using Clock = std::chrono::steady_clock;
  Clock::duration recording{}, painting{};
  for (auto _ : state) {
    const auto start = Clock::now();
    desk.book.Record();  // the row, the derivation, the recovery copy, the models
    const auto recorded = Clock::now();
    QApplication::processEvents();  // the views lay out and repaint
    recording += recorded - start;
    painting += Clock::now() - recorded;
    state.PauseTiming();
    desk.book.undo_stack().undo();
    QApplication::processEvents();
    // The undo rewrites the copy whole; the student's next Ctrl+R comes
    // long after that is done.
    desk.book.FlushRecovery();
    state.ResumeTiming();
  }
  if (desk.book.records().size() != std::size_t(rows)) state.SkipWithError("the rows did not come back");
  const auto per_step_us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / double(state.iterations());
  };
  state.counters["record_us"] = per_step_us(recording);
  state.counters["paint_us"] = per_step_us(painting);
}
BENCHMARK(BM_Record)
    ->ArgNames({"rows", "recovery"})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Args({1000, 1})
    ->Args({kLargeProtocol, 1})
    ->Args({kLargeProtocol, 0})
    ->Args({int(twoport::kMaxProtocolRows) - 1, 1})
    ->Args({int(twoport::kMaxProtocolRows) - 1, 0})
    ->Unit(benchmark::kMicrosecond);

// BM_RowOnDisk/<rows>: from Ctrl+R (Record) to the row in the recovery
// file, on a protocol of <rows> rows (the last, the 100 000th row): the
// journal appends one row's bytes.
void BM_RowOnDisk(benchmark::State& state) {
  const int rows = int(state.range(0));
  QTemporaryDir dir;
  Desk desk(dir.filePath(QStringLiteral("data")));
  desk.book.Open(WriteRows(dir, rows));
  desk.book.SetNote(0, "повтор");
  SetBench(*desk.window, kFourTests[0]);
  QApplication::processEvents();
  if (!desk.book.FlushRecovery()) state.SkipWithError("no recovery copy");
  using Clock = std::chrono::steady_clock;
  Clock::duration on_disk{}, worst{};
  for (auto _ : state) {
    const auto start = Clock::now();
    desk.book.Record();  // hands the row to the copy's writer
    desk.book.FlushRecovery();
    const auto took = desk.book.recovery_written_at() - start;
    on_disk += took;
    worst = std::max(worst, took);
    state.PauseTiming();
    QApplication::processEvents();
    desk.book.undo_stack().undo();  // rewrites the copy whole: not timed
    desk.book.FlushRecovery();
    state.ResumeTiming();
  }
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  state.counters["on_disk_ms"] = ms(on_disk) / double(state.iterations());
  state.counters["worst_ms"] = ms(worst);
}
BENCHMARK(BM_RowOnDisk)
    ->ArgName("rows")
    ->Arg(1000)
    ->Arg(int(twoport::kMaxProtocolRows) - 1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_OpenDeriveSave(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  const int rows = int(state.range(1));
  QTemporaryDir dir;
  const QString path = WriteRows(dir, rows);
  const QString saved = dir.filePath(QStringLiteral("saved.csv"));
  if (window) {
    Desk desk(dir.filePath(QStringLiteral("data")));
    for (auto _ : state) {
      desk.commands->window()->OpenFile(path);
      QApplication::processEvents();
      if (!desk.commands->window()->SaveFile(saved)) state.SkipWithError("not saved");
    }
  } else {
    ProtocolBook book(dir.filePath(QStringLiteral("data")));
    for (auto _ : state) {
      book.Open(path);
      book.Save(saved);
    }
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenDeriveSave)
    ->ArgNames({"window", "rows"})
    ->Args({1, kLargeProtocol})
    ->Args({0, kLargeProtocol})
    ->Args({1, int(twoport::kMaxProtocolRows)})
    ->Args({0, int(twoport::kMaxProtocolRows)})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  UsePointSeparator();
  QApplication application(argc, argv);
  UsePointSeparator();  // QApplication set the user's locale
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
