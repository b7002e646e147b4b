// The bench window under abuse: thousands of random controls events with
// the real error box closed as it comes up, the about window shown over and
// over, and a field of a million characters.
//
// TWOPORT_ABUSE_SEED and TWOPORT_ABUSE_EVENTS replay or lengthen a run by
// hand; a failure names its seed and event. The wall-clock bounds are
// checked only with TWOPORT_CHECK_TIMES set (the test window-abuse-timing,
// label timing): the machine's load decides them as much as the program.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "bench/errors.h"
#include "bench/memory-bench.h"
#include "bench/parse-parameter.h"
#include "tests/ui/ui-test-support.h"
#include "ui/bench/Unit1.h"
#include "ui/bench/Unit3.h"
#include "ui/bench/track-bar.h"

using twoport::Field;
using twoport::Slider;
using twoport::Switch;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' quarantine keeps freed blocks resident on purpose, so the
// resident size says nothing of leaks there; LeakSanitizer does at exit.
// Instrumented code also runs several times slower.
constexpr bool kSanitized = true;
constexpr double kTimeScale = 5;
#else
constexpr bool kSanitized = false;
constexpr double kTimeScale = 1;
#endif

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr int kDefaultEvents = 10000;
constexpr int kWarmUpEvents = 1000;
constexpr int kAboutShowings = 500;
constexpr int kAboutWarmUp = 50;
constexpr long kFlatBytes = 1 << 20;
constexpr int kHugeChars = 100000;
constexpr qsizetype kMillion = 1000000;
constexpr int kTimedRuns = 25;
// Texts up to this length are typed key by key; longer ones are set.
constexpr int kTypedChars = 200;
// What the error box shows in full before it elides the middle.
constexpr qsizetype kBoxShownChars = 600;

const char* const kReadingLabels[] = {"Label7", "Label11", "Label12", "Label13", "Label14"};
const char* const kFieldNames[] = {"r1in", "l1in", "rin", "c1in"};
const char* const kBoxNames[] = {"kzcheck", "hhcheck", "c0check", "obratnoecheck"};
const char* const kTrackNames[] = {"U1track", "rntrack"};

// What a reading label may show with "." in force: a hundredths-rounded
// number, fixed below 10^15, scientific from there to 2^63 hundredths.
const QRegularExpression kReading(QStringLiteral(R"(^-?(0|[1-9]\d{0,14})(\.\d?[1-9])?$|^-?[1-9](\.\d*[1-9])?E1[56]$)"));

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::strtoull(value, nullptr, 0);
}

bool TimesChecked() { return EnvNumber("TWOPORT_CHECK_TIMES", 0) != 0; }

// splitmix64: the same run from the same seed on any standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(int(N))];
  }

 private:
  std::uint64_t state_;
};

// Resident set size, after handing freed heap pages back: what is still
// resident then is held by something.
long ResidentBytes() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

QString Megabytes(long bytes) { return QString::number(double(bytes) / (1 << 20), 'f', 3) + QStringLiteral(" MB"); }

// Garbage of every kind the fields may meet: digits, separators, signs,
// letters, Cyrillic, emoji, markup, blanks and tabs.
QString Garbage(Random& random, qsizetype length) {
  static const QString kPieces[] = {
      QStringLiteral("7"),   QStringLiteral("0"),     QStringLiteral("."), QStringLiteral(","),  QStringLiteral("-"),
      QStringLiteral("E"),   QStringLiteral("x"),     QStringLiteral("Ж"), QStringLiteral("½"),  QStringLiteral("😀"),
      QStringLiteral("<b>"), QStringLiteral("&amp;"), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("9")};
  QString text;
  text.reserve(length + 8);
  while (text.size() < length) text += random.Pick(kPieces);
  text.truncate(length);
  if (text.back().isHighSurrogate()) text.back() = u'1';
  return text;
}

// Texts for the fields: numbers the bench takes, with both separators and
// at the extremes, and everything else a student or a paste might bring.
QStringList FieldTexts(Random& random) {
  QStringList texts = {
      QStringLiteral("26"),
      QStringLiteral("0.2"),
      QStringLiteral("44"),
      QStringLiteral("90"),
      QStringLiteral("12.5"),
      QStringLiteral("3"),
      QStringLiteral("100"),
      QStringLiteral("0,2"),
      QStringLiteral("1,5"),
      QStringLiteral("-5"),
      QStringLiteral("+3.5"),
      QStringLiteral(" 26 "),
      QStringLiteral("5."),
      QStringLiteral("-.5"),
      QStringLiteral("."),
      QStringLiteral("1E+3"),
      QStringLiteral("1e"),
      QStringLiteral("0"),
      QStringLiteral("1E-15"),
      QStringLiteral("1e-15"),
      QStringLiteral("1E4930"),
      QStringLiteral("-1E4930"),
      QStringLiteral("1E4999"),
      QStringLiteral("1E5000"),
      QStringLiteral("1E-4950"),
      QStringLiteral("123456789012345678901234567890"),
      QString(),
      QStringLiteral(" "),
      QStringLiteral("<b>1</b>&amp;"),
      QStringLiteral("Ж"),
      QStringLiteral("½"),
      QStringLiteral("😀"),
      QStringLiteral("٢٦"),
      QStringLiteral("1\t2"),
      QStringLiteral("\t26"),
      QStringLiteral("26\t"),
      QStringLiteral("1 000"),
      QStringLiteral("1,2,3"),
      QStringLiteral("0x10"),
      QStringLiteral("nan"),
      QStringLiteral("inf"),
      QStringLiteral("2\u00006"),
      QString(QChar(0xD800)),
      QStringLiteral("\u202E62"),
  };
  texts << QString(kHugeChars, u'9') << Garbage(random, kHugeChars)
        << QStringLiteral("<b>1</b>&amp;").repeated(kHugeChars / 13) << QString(5000, u'1')
        << QStringLiteral("0.") + QString(3000, u'0') + QStringLiteral("1");
  return texts;
}

// Messages of the run, kept to be checked after each event: an exception
// thrown through Qt shows only as a warning there. Two warnings come by the
// thousand and say nothing of the window: the offscreen platform's about
// size hints on every box, and QTest's about a key or a click that a
// control ignores. They are counted, not logged.
class MessageLog {
 public:
  static void Install() { previous_ = qInstallMessageHandler(&MessageLog::Handle); }
  static void Remove() { qInstallMessageHandler(previous_); }

  static QStringList TakeFailures() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failures_, {});
  }
  static std::map<QString, int> TakeWarnings() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(warnings_, {});
  }

 private:
  static bool Routine(const QString& message) {
    return message.contains(QLatin1String("propagateSizeHints")) ||
           message.contains(QLatin1String("not accepted by receiving widget"));
  }

  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (message.contains(QLatin1String("exception"), Qt::CaseInsensitive) || type == QtCriticalMsg ||
          type == QtFatalMsg) {
        failures_ << message;
      } else if (type == QtWarningMsg) {
        ++warnings_[message];
        if (Routine(message)) return;
      }
    }
    if (previous_ != nullptr) previous_(type, context, message);
  }

  static inline QtMessageHandler previous_ = nullptr;
  static inline std::mutex mutex_;
  static inline QStringList failures_;
  static inline std::map<QString, int> warnings_;
};

// Where the run was, for a crash that leaves no test report behind.
struct Whereabouts {
  std::uint64_t seed = 0;
  int event = -1;
  std::string what;
};
Whereabouts g_where;

// Catches whatever leaves an event's delivery, so that it is counted rather
// than unwinding through Qt.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      escaped << QString::fromUtf8(error.what());
    } catch (...) {
      escaped << QStringLiteral("an exception of unknown type");
    }
    return false;
  }

  static QStringList TakeEscaped() { return std::exchange(escaped, {}); }

 private:
  static inline QStringList escaped;
};

// Closes every modal window as it comes up: the error box by its OK button,
// the about window through close(). Polled from every event loop, the box's
// own included.
class ModalCloser : public QObject {
 public:
  struct Seen {
    QString text;
    bool well_formed = false;  // plain text, one OK button, application modal
    std::chrono::steady_clock::time_point at;
  };

  ModalCloser() {
    connect(&timer_, &QTimer::timeout, this, [this] { CloseOne(); });
    timer_.start(0);
  }

  // Counts only: a run of thousands of boxes keeps no texts but the last.
  int boxes = 0;
  int malformed_boxes = 0;
  Seen last;
  int about_windows = 0;
  int others = 0;

 private:
  void CloseOne() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      last = {box->text(),
              box->textFormat() == Qt::PlainText && box->buttons().size() == 1 && ok != nullptr &&
                  box->windowModality() == Qt::ApplicationModal,
              std::chrono::steady_clock::now()};
      ++boxes;
      if (!last.well_formed) ++malformed_boxes;
      if (ok != nullptr) {
        QTest::mouseClick(ok, Qt::LeftButton);
        return;
      }
    } else if (qobject_cast<TForm1*>(modal) != nullptr) {
      ++about_windows;
    } else {
      ++others;
    }
    modal->close();
  }

  QTimer timer_;
};

enum class Kind { SliderKey, SliderDrag, ChannelClick, BoxClick, Power, Typing, Restore };

struct Event {
  Kind kind;
  QString what;
  bool dispatches = true;  // runs the bench's handler at the final state
  int power = -1;          // 1 ON, 0 OFF
};

}  // namespace

class WindowAbuseTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UsePointSeparator();
    MessageLog::Install();
    std::set_terminate([] {
      std::fprintf(stderr, "window-abuse-test: terminate at event %d (%s), seed %llu\n", g_where.event,
                   g_where.what.c_str(), static_cast<unsigned long long>(g_where.seed));
      std::abort();
    });
  }

  void cleanupTestCase() { MessageLog::Remove(); }

  void init() {
    QVERIFY(ShowBenchWindow(window_));
    closer_ = std::make_unique<ModalCloser>();
    MessageLog::TakeFailures();
    MessageLog::TakeWarnings();
  }

  void cleanup() {
    closer_.reset();
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Random events at the real window. After each: no box left open, nothing
  // thrown through Qt, the labels as the bench model computes them for the
  // window's state (or readings of it mid-drag), the lamps as the last ON
  // or OFF left them. Memory stays flat once the caches have filled.
  void randomEvents() {
    const std::uint64_t seed = EnvNumber("TWOPORT_ABUSE_SEED", kDefaultSeed);
    const int events = int(EnvNumber("TWOPORT_ABUSE_EVENTS", kDefaultEvents));
    const int warm_up = std::min(kWarmUpEvents, events / 10);
    g_where.seed = seed;
    Random random(seed);
    const QStringList texts = FieldTexts(random);

    FillUndoStacks();
    twoport::MemoryBench mirror;  // carries the power flag of the window
    int last_power = -1;
    int failed_runs = 0, worked_runs = 0, quiet = 0;
    long warm_rss = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 warm_ms = 0;
    QStringList resident_trace;

    for (int n = 0; n < events; ++n) {
      if (n == warm_up) {
        warm_rss = SettledResidentBytes();
        warm_ms = clock.elapsed();
      }
      if (n > 0 && n % kWarmUpEvents == 0) resident_trace << Megabytes(SettledResidentBytes());
      const QStringList before = Readings();
      const int boxes_before = closer_->boxes;
      g_where.event = n;
      const Event event = Fire(random, texts);
      g_where.what = event.what.toStdString();
      QCoreApplication::processEvents();  // paints, deferred deletes
      const auto where = [&] {
        return QStringLiteral("event %1 of seed %2: %3").arg(n).arg(seed).arg(event.what.left(80));
      };

      const QStringList escaped = GuardedApplication::TakeEscaped();
      QVERIFY2(escaped.isEmpty(), qPrintable(where() + QStringLiteral(" threw ") + escaped.join(u';')));
      const QStringList failures = MessageLog::TakeFailures();
      QVERIFY2(failures.isEmpty(), qPrintable(where() + QStringLiteral(": ") + failures.join(u';')));
      QVERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(where()));
      QVERIFY2(closer_->others == 0, qPrintable(where()));

      const int boxes = closer_->boxes - boxes_before;
      QVERIFY2(closer_->malformed_boxes == 0, qPrintable(where()));
      if (event.power >= 0) last_power = event.power;

      // The bench model on the window's state, from the labels before.
      bool model_failed = false;
      QString model_error;
      QStringList expected = before;
      if (event.dispatches) {
        for (std::size_t i = 0; i < 4; ++i) mirror.field_text[i] = window_->ReadText(Field(i));
        for (std::size_t i = 0; i < 4; ++i) mirror.checked[i] = window_->ReadChecked(Switch(i));
        for (std::size_t i = 0; i < 2; ++i) mirror.position[i] = window_->ReadPosition(Slider(i));
        for (std::size_t i = 0; i < 5; ++i) mirror.text[i] = before.at(int(i)).toStdString();
        try {
          if (event.power == 1) {
            mirror.Button1Click();
          } else if (event.power == 0) {
            mirror.Button2Click();
          } else {
            mirror.kzcheckClick();
          }
        } catch (const twoport::Exception& error) {
          model_failed = true;
          model_error = QString::fromStdString(twoport::ErrorBoxText(error));
        }
        expected.clear();
        for (const std::string& text : mirror.text) expected << QString::fromStdString(text);
        model_failed ? ++failed_runs : ++worked_runs;
      } else {
        ++quiet;
      }

      const QStringList readings = Readings();
      for (const QString& reading : readings) {
        QVERIFY2(kReading.match(reading).hasMatch(),
                 qPrintable(where() + QStringLiteral(": label '") + reading + u'\''));
      }
      if (event.kind == Kind::SliderDrag && boxes > 0) {
        // Steps before the failing one may have written readings of
        // positions the drag passed through: only the form is certain.
      } else {
        QVERIFY2(readings == expected, qPrintable(where() + QStringLiteral(": labels ") + readings.join(u' ') +
                                                  QStringLiteral(", model ") + expected.join(u' ')));
        QVERIFY2(model_failed == (boxes > 0),
                 qPrintable(where() + QStringLiteral(": %1 boxes, model ").arg(boxes) + model_error));
        if (model_failed) {
          // The box shows the error's text; a long one only its start and end.
          const QString shown = QString(closer_->last.text).remove(u'\n');
          if (model_error.size() <= kBoxShownChars && !model_error.contains(u'\n')) {
            QVERIFY2(shown == model_error, qPrintable(where() + QStringLiteral(": box ") + shown.left(200)));
          } else {
            QVERIFY2(shown.contains(u'…') && shown.size() < 2 * kBoxShownChars, qPrintable(where()));
          }
        }
      }

      const bool green = !W("Shape1")->isHidden(), red = !W("Shape2")->isHidden();
      QVERIFY2(int(window_->bench().poweron()) == std::max(last_power, 0) && green == (last_power == 1) &&
                   red == (last_power == 0),
               qPrintable(where() + QStringLiteral(": flag %1, green %2, red %3 after %4")
                                        .arg(window_->bench().poweron())
                                        .arg(green)
                                        .arg(red)
                                        .arg(last_power == 1   ? "ON"
                                             : last_power == 0 ? "OFF"
                                                               : "nothing")));
      QVERIFY2(window_->isVisible(), qPrintable(where()));
    }
    const qint64 total_ms = clock.elapsed();
    const long end_rss = SettledResidentBytes();
    g_where = {};

    const std::map<QString, int> warnings = MessageLog::TakeWarnings();
    qInfo(
        "%d events, seed %llu: %lld ms (%.0f events/s); %d handler runs worked, %d failed with %d boxes "
        "closed; %d events ran no handler",
        events, static_cast<unsigned long long>(seed), static_cast<long long>(total_ms),
        events * 1000.0 / static_cast<double>(std::max<qint64>(total_ms, 1)), worked_runs, failed_runs, closer_->boxes,
        quiet);
    qInfo("resident after %d events %s, after %d %s: growth %s over %d events (%lld ms)", warm_up,
          qPrintable(Megabytes(warm_rss)), events, qPrintable(Megabytes(end_rss)),
          qPrintable(Megabytes(end_rss - warm_rss)), events - warm_up, static_cast<long long>(total_ms - warm_ms));
    qInfo("resident every %d events: %s", kWarmUpEvents, qPrintable(resident_trace.join(QStringLiteral(", "))));
    for (const auto& [message, count] : warnings) qInfo("warned %d times: %s", count, qPrintable(message));
    // Both outcomes must have been exercised, or the run proved little.
    QVERIFY(worked_runs > events / 20);
    QVERIFY(failed_runs > events / 20);
    if (!kSanitized) {
      QVERIFY2(end_rss - warm_rss < kFlatBytes, qPrintable(Megabytes(end_rss - warm_rss)));
    }
  }

  // Each showing builds a window and its closing destroys it: nothing stays
  // behind, neither a window nor memory.
  void aboutWindowShownManyTimes() {
    auto* n5 = Child<QAction>(window_.get(), "N5");
    const qsizetype windows_before = QApplication::topLevelWidgets().size();
    long warm_rss = 0;
    for (int n = 0; n < kAboutShowings; ++n) {
      if (n == kAboutWarmUp) warm_rss = ResidentBytes();
      TriggerNow(n5);  // returns once the window is closed and destroyed
      QVERIFY2(Form1 == nullptr, qPrintable(QString::number(n)));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long end_rss = ResidentBytes();
    QCOMPARE(closer_->about_windows, kAboutShowings);
    QCOMPARE(closer_->boxes, 0);
    QVERIFY(Form1 == nullptr);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) QVERIFY(qobject_cast<const TForm1*>(window) == nullptr);
    QCOMPARE(windows.size(), windows_before);
    qInfo("about window shown %d times: resident after %d %s, at the end %s, growth %s", kAboutShowings, kAboutWarmUp,
          qPrintable(Megabytes(warm_rss)), qPrintable(Megabytes(end_rss)), qPrintable(Megabytes(end_rss - warm_rss)));
    if (!kSanitized) QVERIFY2(end_rss - warm_rss < kFlatBytes, qPrintable(Megabytes(end_rss - warm_rss)));
    // The window is still in use.
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QVERIFY(!W("Shape1")->isHidden());
  }

  void parseTimeIsLinear_data() {
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("body");  // repeated to fill the length
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("read_through");  // the parser reaches the end
    QTest::newRow("digits, then a letter") << ""
                                           << "7"
                                           << "x" << false << true;
    QTest::newRow("zeros: the number 0") << ""
                                         << "0"
                                         << "" << true << true;
    QTest::newRow("digits, a separator, digits, a letter") << ""
                                                           << "15"
                                                           << ".5y" << false << true;
    QTest::newRow("blanks around one digit") << ""
                                             << " "
                                             << "5 " << true << true;
    QTest::newRow("blanks, then garbage") << ""
                                          << " "
                                          << "x<b>Ж😀" << false << true;
    QTest::newRow("exponent zeros: the number 1") << "1E"
                                                  << "0"
                                                  << "" << true << true;
    QTest::newRow("fraction zeros: underflow to 0") << "0."
                                                    << "0"
                                                    << "1" << true << true;
    // Rejected at its first character: only the copy into the message
    // grows with the text, too fast to time a ratio of.
    QTest::newRow("garbage from the start") << ""
                                            << "x<b>Ж😀\t1,5"
                                            << "" << false << false;
  }

  // Every loop of the parser takes a character at most once: twice the
  // text, at most about twice the time.
  void parseTimeIsLinear() {
    QFETCH(QString, head);
    QFETCH(QString, body);
    QFETCH(QString, tail);
    QFETCH(bool, valid);
    QFETCH(bool, read_through);
    const auto text_of = [&](qsizetype length) {
      QString text = head + body.repeated(length / body.size() + 1);
      text.truncate(length - tail.size());
      return (text + tail).toStdString();
    };
    const std::string million = text_of(kMillion);
    const std::string two_million = text_of(2 * kMillion);
    // The best of many runs, the two lengths in turn, so that both meet the
    // same load of the machine.
    const auto time_of = [valid](const std::string& text) {
      const auto start = std::chrono::steady_clock::now();
      bool parsed = true;
      try {
        (void)twoport::ParseParameter(text);
      } catch (const twoport::EConvertError&) {
        parsed = false;
      }
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      // A text over the field's limit is refused whatever it holds.
      const bool expected = valid && text.size() <= twoport::kMaxFieldCharacters;
      if (parsed != expected) qFatal("parsed %d, expected %d", parsed, expected);
      return took.count();
    };
    double t1 = 1e9, t2 = 1e9;
    for (int run = 0; run < kTimedRuns; ++run) {
      t1 = std::min(t1, time_of(million));
      t2 = std::min(t2, time_of(two_million));
    }
    qInfo("%.3f ms for %zu bytes, %.3f ms for %zu, ratio %.2f", t1, million.size(), t2, two_million.size(), t2 / t1);
    if (!TimesChecked()) return;
    QVERIFY2(t1 < 200 * kTimeScale, qPrintable(QString::number(t1)));
    // A parser that goes back over the text would take about four times as
    // long for twice the text. Less than twice is no fault (the machine's
    // load and its caches decide it), so only the upper bound is checked.
    if (read_through) QVERIFY2(t2 / t1 < 3, qPrintable(QString::number(t2 / t1)));
  }

  // A million characters in a field: the box comes up and goes promptly and
  // the window goes on computing.
  void millionCharacterField() {
    Random random(kDefaultSeed);
    const QString text = QString(kMillion - 1000, u'7') + Garbage(random, 1000);
    QLineEdit* l1 = Child<QLineEdit>(window_.get(), "l1in");
    QElapsedTimer clock;
    clock.start();
    l1->setText(text);
    const qint64 set_ms = clock.elapsed();
    QCOMPARE(l1->text().size(), kMillion);

    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    const auto end = std::chrono::steady_clock::now();
    QCOMPARE(closer_->boxes, 1);
    const auto ms = [](auto duration) { return std::chrono::duration<double, std::milli>(duration).count(); };
    const double shown_ms = ms(closer_->last.at - start);
    const double closed_ms = ms(end - start);
    qInfo("1e6 characters: set in %lld ms, box up after %.1f ms, closed after %.1f ms", static_cast<long long>(set_ms),
          shown_ms, closed_ms);
    QVERIFY(closer_->last.text.startsWith(QStringLiteral("'777")));
    QVERIFY(closer_->last.well_formed);
    if (TimesChecked()) QVERIFY2(closed_ms < 3000 * kTimeScale, qPrintable(QString::number(closed_ms)));
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    l1->setText(QStringLiteral("0.2"));
    QTest::mouseClick(W("hhcheck"), Qt::LeftButton);
    Child<TrackBar>(window_.get(), "U1track")->setValue(100);
    QTest::mouseClick(W("Button1"), Qt::LeftButton);
    QCOMPARE(closer_->boxes, 1);
    QCOMPARE(Readings(), QStringList({"100", "1.21", "35.86", "0.36", "83.71"}));
  }

 private:
  QWidget* W(const char* name) { return Child(window_.get(), name); }

  QStringList Readings() {
    QStringList texts;
    for (const char* name : kReadingLabels) texts << Child<QLabel>(window_.get(), name)->text();
    return texts;
  }

  // One random event; says what it did.
  Event Fire(Random& random, const QStringList& texts) {
    const int roll = random.Below(100);
    if (roll < 20) return SliderKey(random);
    if (roll < 28) return SliderDrag(random);
    if (roll < 32) return ChannelClick(random);
    if (roll < 47) return BoxClick(random);
    if (roll < 60) return Power(random);
    if (roll < 95) return Typing(random, texts);
    return Restore();
  }

  Event SliderKey(Random& random) {
    static const Qt::Key kKeys[] = {Qt::Key_Up,       Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right,
                                    Qt::Key_PageUp,   Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                                    Qt::Key_PageDown, Qt::Key_Down,     Qt::Key_A};
    const char* name = random.Pick(kTrackNames);
    const Qt::Key key = random.Pick(kKeys);
    QTest::keyClick(W(name), key);
    return {Kind::SliderKey, QStringLiteral("key %1 on %2").arg(int(key), 0, 16).arg(QLatin1String(name)),
            key != Qt::Key_A};
  }

  Event SliderDrag(Random& random) {
    const char* name = random.Pick(kTrackNames);
    auto* track = Child<TrackBar>(window_.get(), name);
    QPoint at = HandleRect(*track).center();
    QString what = QStringLiteral("drag %1 from %2").arg(QLatin1String(name)).arg(track->value());
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, at);
    const int moves = 1 + random.Below(6);
    for (int m = 0; m < moves; ++m) {
      at += QPoint(random.Below(9) - 4, random.Below(81) - 40);
      at.setY(std::clamp(at.y(), -30, track->height() + 30));
      QTest::mouseMove(track, at);
    }
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, at);
    return {Kind::SliderDrag, what + QStringLiteral(" to %1").arg(track->value())};
  }

  Event ChannelClick(Random& random) {
    const char* name = random.Pick(kTrackNames);
    auto* track = Child<TrackBar>(window_.get(), name);
    const QRect handle = HandleRect(*track);
    const bool below = random.Chance(50);
    const int y = below ? handle.bottom() + 15 : handle.top() - 15;
    if (y < 0 || y >= track->height()) return {Kind::ChannelClick, QStringLiteral("no channel there"), false};
    QTest::mouseClick(track, Qt::LeftButton, Qt::NoModifier, QPoint(handle.center().x(), y));
    return {Kind::ChannelClick, QStringLiteral("channel click on %1").arg(QLatin1String(name))};
  }

  Event BoxClick(Random& random) {
    const char* name = random.Pick(kBoxNames);
    auto* box = Child<QCheckBox>(window_.get(), name);
    const bool was = box->isChecked();
    if (random.Chance(20)) {
      QTest::keyClick(box, Qt::Key_Space);
    } else {
      const bool caption = box->objectName() == QStringLiteral("obratnoecheck") && random.Chance(50);
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, caption ? QPoint(120, 8) : QPoint(8, 8));
    }
    if (box->isChecked() == was) qFatal("%s did not toggle", name);
    return {Kind::BoxClick, QStringLiteral("toggle %1").arg(QLatin1String(name))};
  }

  Event Power(Random& random) {
    const bool on = random.Chance(50);
    QWidget* button = W(on ? "Button1" : "Button2");
    if (random.Chance(20)) {
      QTest::keyClick(button, Qt::Key_Space);
    } else {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    return {Kind::Power, on ? QStringLiteral("ON") : QStringLiteral("OFF"), true, on ? 1 : 0};
  }

  Event Typing(Random& random, const QStringList& texts) {
    const int f = random.Below(4);
    auto* field = Child<QLineEdit>(window_.get(), kFieldNames[f]);
    // Half the time a number the bench takes, so that readings keep coming.
    const QString& text = random.Chance(50) ? texts.at(random.Below(8)) : texts.at(random.Below(int(texts.size())));
    const QString what =
        QStringLiteral("%1 := '%2' (%3 chars)").arg(QLatin1String(kFieldNames[f]), text.left(40)).arg(text.size());
    switch (random.Below(4)) {
      case 0:
        if (text.size() <= kTypedChars) {
          QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
          Type(field, text);
          return {Kind::Typing, QStringLiteral("typed ") + what, false};
        }
        [[fallthrough]];
      case 1:
        field->setText(text);
        QTest::keyClick(field, Qt::Key_End);
        if (field->text() != text) qFatal("%s lost text", kFieldNames[f]);
        return {Kind::Typing, QStringLiteral("set ") + what, false};
      case 2:
        if (field->text().size() <= kTypedChars && text.size() <= kTypedChars) {
          Type(field, text);
          return {Kind::Typing, QStringLiteral("appended ") + what, false};
        }
        [[fallthrough]];
      default:
        QTest::keyClick(field, Qt::Key_Backspace);
        if (random.Chance(30)) {
          QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(field, Qt::Key_Delete);
        }
        return {Kind::Typing, QStringLiteral("erased in %1").arg(QLatin1String(kFieldNames[f])), false};
    }
  }

  // Key by key, each character with its own text: QTest::keyClicks would
  // send anything beyond Latin-1 as a NUL.
  static void Type(QWidget* field, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
        QTest::keyClick(field, char(c.unicode()));
      } else if (c == u'\t') {
        QTest::keyClick(field, Qt::Key_Tab);
      } else {
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
      }
    }
  }

  // A line edit records every character erased by a key for its undo, in a
  // vector that keeps its capacity when setText clears it: a field that
  // once had 100,000 characters erased holds about 4 MB from then on. Each
  // field is brought to that mark before the run, so that what the run
  // adds is what it keeps.
  void FillUndoStacks() {
    for (const char* name : kFieldNames) {
      auto* field = Child<QLineEdit>(window_.get(), name);
      field->setText(QString(kHugeChars, u'9'));
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(field, Qt::Key_Delete);
      if (!field->text().isEmpty()) qFatal("%s kept its text", name);
    }
    Restore();
  }

  // A field holding 100,000 characters keeps megabytes of text layout while
  // it does: the resident size is compared with the fields at their initial
  // texts each time.
  long SettledResidentBytes() {
    Restore();
    QCoreApplication::processEvents();
    return ResidentBytes();
  }

  // The initial texts again, so that runs with working readings keep coming.
  Event Restore() {
    const char* const initial[] = {"26", "0.2", "44", "90"};
    for (int f = 0; f < 4; ++f)
      Child<QLineEdit>(window_.get(), kFieldNames[f])->setText(QString::fromLatin1(initial[f]));
    return {Kind::Restore, QStringLiteral("initial texts"), false};
  }

  std::unique_ptr<TForm3> window_;
  std::unique_ptr<ModalCloser> closer_;
};

int main(int argc, char* argv[]) {
  GuardedApplication application(argc, argv);
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
  WindowAbuseTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "abuse-test.moc"
