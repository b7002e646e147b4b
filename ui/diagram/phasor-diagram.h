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
// Its parts: the Qt-free geometry (diagram/phasor-geometry.h), the texts
// (phasor-texts.h), the painter (phasor-painter.h), the table
// (phasor-table.h); here the drawing widget, the window, its files and its
// command. Its texts, those drawn and saved included, are the window's for
// the translators (contexts phasor_diagram::Window and its TableModel); the
// phasor names are the same in every language. Under English:
//     table row U1  -> "U1", "100 V", "0", "100", "0"
//     source off    -> "The source is off"
#pragma once

#include <memory>
#include <optional>

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QWidget>

#include "bench/recalculation.h"
#include "diagram/phasor-geometry.h"
#include "ui/diagram/phasor-painter.h"
#include "ui/diagram/phasor-table.h"
#include "ui/diagram/phasor-texts.h"

class QLabel;
class QRadioButton;
class QMenu;
class QTableView;
class QTimer;

namespace twoport {
class Bench;
}

namespace phasor_diagram {

// The drawing widget; its accessible description is Description().
class Drawing : public QWidget {
  Q_OBJECT

 public:
  explicit Drawing(QWidget* parent = nullptr);
  ~Drawing() override;
  // Takes `content` and its description at once; paints it at the next
  // update(), which the window asks for (Window::PaintSoon).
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
  static constexpr int kFrameInterval = 16;  // ms

  // A child window of `bench_window`, beside which it opens.
  Window(QWidget& bench_window, twoport::Bench& bench);
  ~Window() override;

  // Each writes the drawing at its size through the program's one file
  // writer (ui/common/whole-file.h) and gives the reason when it could not;
  // a file there before is replaced whole or left as it was.
  //   "/etc/passwd/d.svg" -> "Не удалось сохранить «/etc/passwd/d.svg»: «/etc/passwd» — файл, а не папка"
  std::optional<QString> SaveSvg(const QString& path) const;
  std::optional<QString> SavePng(const QString& path) const;
  enum class Format { kSvg, kPng };
  // Saves, or throws twoport::Exception with the reason.
  void Save(Format format, const QString& path) const;
  // Saves and, when that fails, reports it as every error of the program is
  // (RunHandler, ReportError): the error box with the reason.
  void SaveReporting(Format format, const QString& path) const;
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
  // The content goes into the drawing, the table and the status at once;
  // PaintSoon then repaints the drawing and the changed cells.
  void ShowContent();
  // Repaints at once, unless a repaint came less than kFrameInterval ms ago:
  // then when that interval ends, with whatever changed meanwhile. A drag
  // floods the bench with recalculations and a screen shows some 60 frames
  // a second; painting the drawing and the table at each one held the drag
  // back to a fifth of a bare slider's pace.
  void PaintSoon();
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
  QTimer* frame_ = nullptr;     // runs for kFrameInterval after a repaint
  bool frame_waiting_ = false;  // a change came meanwhile
};

// Adds "Векторная диаграмма…" (Ctrl+D) to the bench window's menu "Работа"
// (`work`); the window is built on its first use, as a child of
// `bench_window` observing `bench`, and shown, raised and activated on each.
void AddCommand(QWidget& bench_window, QMenu& work, twoport::Bench& bench);

}  // namespace phasor_diagram
