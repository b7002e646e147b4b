// The phasor diagram of the bench: a window of its own beside the bench
// window that draws the voltages and currents of every recalculation, lists
// them in a table and saves the drawing as SVG or PNG.
//
// It only observes the bench (twoport::Bench, the bench window's model) and
// never changes it. It is built on the first use of its command in the
// menu "Работа" and listens only while it is shown: closed, it costs nothing.
//
//   default elements, direct, load closed, 100 V:
//     table row U1  -> "U1", "100 В", "0", "100", "0"
//     table row I1  -> "I1", "1,208 А", "-46,16", "0,8371", "-0,8716"
//     φ1            -> "φ1 = 46,16°" (positive: I1 lags U1)
//   after a fault (C1 = "0")  -> the last drawing, grey, under
//                                "Диаграмма не текущая: последний пересчёт завершился ошибкой"
//   source off                -> "Источник выключен", no drawing
//
// Its texts, those drawn and saved included, are the window's for the
// translators (contexts phasor_diagram::Window and its TableModel); the
// phasor names are the same in every language. Under English:
//     table row U1  -> "U1", "100 V", "0", "100", "0"
//     source off    -> "The source is off"
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QMainWindow>
#include <QString>
#include <QWidget>

#include "bench/recalculation.h"

class QLabel;
class QPainter;
class QRadioButton;
class QMenu;
class QTableView;

namespace twoport {
class Bench;
}

namespace phasor_diagram {

inline constexpr std::size_t kPhasorCount = 11;

// Numbers of the table and the drawing: significant digits.
inline constexpr int kDigits = 4;

// How the voltages are drawn: each from the origin, or the drops end to end
// from the origin to the tip of U1 (R1, L1, then R2 in the direct
// connection; C1, then R2 in the reverse one, fed from the C1 side), with
// the load side's drops from the middle node to U2, which ends at U1's tip.
enum class Form { kFromOrigin, kTopographic };

// One phasor as the table shows it, in the order of twoport::Phasors.
//   U1 = 100 + j0, ',' -> "U1", "100 В", "0", "100", "0"
//   IC0 = 0            -> "IC0", "0 А", "—", "0", "0" (no angle)
struct Row {
  QString name, modulus, angle, re, im;
  bool voltage = false;
};
std::array<Row, kPhasorCount> Rows(const twoport::Phasors& phasors, char separator);

// φ1 in degrees, positive when I1 lags U1; nothing when I1 or U1 is zero.
std::optional<long double> Phi1Degrees(const twoport::Phasors& phasors);

// The steps of a scale: 1, 2 or 5 times a power of ten.
//   0.37 -> 0.5   20 -> 20   21 -> 50   0 -> 0
long double ScaleStepAtLeast(long double value);

// What the diagram shows: the last successful recalculation seen, and
// whether a fault came after it.
struct Content {
  enum class Kind { kNothingYet, kSourceOff, kPhasors } kind = Kind::kNothingYet;
  bool stale = false;  // the last recalculation failed
  twoport::Phasors phasors;
  twoport::Connection connection = twoport::Connection::kDirect;
  char separator = '.';
  Form form = Form::kFromOrigin;
};

// The first line the student reads: what is shown, or what to do.
//   nothing yet                -> "Диаграмма появится после пересчёта: …"
//   phasors after a fault      -> "Диаграмма не текущая: последний пересчёт завершился ошибкой"
QString StatusText(const Content& content);

// The diagram as text, for a screen reader and the clipboard: the status,
// φ1, then one line a phasor, as in the table.
//   "Прямое включение, векторы из начала координат.\nφ1 = 46,15° …\nU1: 100 В, угол 0°, Re 100, Im 0\n…"
QString Description(const Content& content);

// Texts laid out once and kept between paints: a drag step repaints the
// same names, and laying text out costs more than drawing it.
class TextCache {
 public:
  const QStaticText& Get(const QString& text, const QFont& font, double wrap_width = -1);

 private:
  QFont font_;
  QHash<std::pair<QString, int>, QStaticText> texts_;
};

// Paints the diagram into `area`, on white, in the painter's font. One
// function for the screen, the SVG and the PNG; the screen keeps a cache.
void Paint(QPainter& painter, const QRect& area, const Content& content, TextCache* cache = nullptr);

// The phasors as a table: name, modulus with its unit, angle in degrees, Re, Im.
class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;
  // True when a column's longest text grew (the columns need refitting).
  bool Show(const Content& content);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::array<Row, kPhasorCount> rows_{};
  std::array<qsizetype, 4> longest_{};  // of modulus, angle, Re, Im
  bool shown_ = false;  // rows hold a recalculation
  bool stale_ = false;
};

// The drawing widget; its accessible description is Description().
class Drawing : public QWidget {
  Q_OBJECT

 public:
  explicit Drawing(QWidget* parent = nullptr);
  ~Drawing() override;
  void Show(const Content& content);
  const Content& content() const { return content_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Content content_;
  std::unique_ptr<TextCache> texts_;
};

// The window "Векторная диаграмма". Not modal; a child window of the bench.
class Window : public QMainWindow, private twoport::RecalculationObserver {
  Q_OBJECT

 public:
  // A child window of `bench_window`, beside which it opens.
  Window(QWidget& bench_window, twoport::Bench& bench);
  ~Window() override;

  // Each writes the drawing at its size and gives the reason when it could
  // not; a file there before is replaced whole or left as it was.
  //   "/etc/passwd/d.svg" -> "Не удалось сохранить «/etc/passwd/d.svg»: …"
  std::optional<QString> SaveSvg(const QString& path) const;
  std::optional<QString> SavePng(const QString& path) const;
  // Saves and, when that fails, says why in a box owned by this window.
  enum class Format { kSvg, kPng };
  void SaveReporting(Format format, const QString& path);
  // The drawing at its size, as the PNG holds it.
  QImage Image() const;
  // Puts the image and the text of the table on the clipboard.
  void Copy() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Recalculated(const twoport::Recalculation& recalculation) noexcept override;
  void Observe(const twoport::Recalculation& recalculation);
  void ShowContent();
  void ChooseForm(Form form);
  void AskAndSave(Format format);
  void PlaceBesideBench();
  void SaveGeometry() const;

  QWidget& bench_window_;
  twoport::Bench& bench_;
  Content content_;
  Drawing* drawing_ = nullptr;
  TableModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* status_ = nullptr;
  QRadioButton* from_origin_ = nullptr;
  QRadioButton* topographic_ = nullptr;
};

// Adds "Векторная диаграмма…" (Ctrl+D) to the bench window's menu "Работа"
// (`work`); the window is built on its first use, as a child of
// `bench_window` observing `bench`, and shown, raised and activated on each.
void AddCommand(QWidget& bench_window, QMenu& work, twoport::Bench& bench);

}  // namespace phasor_diagram
