// A slider of the bench: vertical, 0 at the top and 180 at the bottom, ticks
// every 10 on the left. The keys work as on the bench's own knobs: Down and
// Right raise the value by 1, Up and Left lower it, Page Down and Page Up by
// 2, Home gives 0 and End 180; a click in the channel moves by 2 and the
// wheel turned towards the user raises the value.
//
// positionReported() comes on every change of the value, whatever made it
// (a drag step, a key, a channel click, the wheel, an assistive tool), and
// once more when a key press, a drag or a click ends, also when the value
// did not change:
//   Down at 0   -> value 1, two reports (the step, then the key's release)
//   End at 180  -> value 180, one report (the key's release)
#pragma once

#include <QSlider>
#include <QString>

#include "bench/circuit-constants.h"

class QKeyEvent;
class QMouseEvent;
class QTimer;

class TrackBar : public QSlider {
  Q_OBJECT

 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = twoport::kMaxSliderPosition;
  static constexpr int kTickInterval = 10;
  static constexpr int kLineStep = 1;
  static constexpr int kPageStep = 2;

  explicit TrackBar(QWidget* parent = nullptr);

  // Ends a drag or a held channel click at once, without a report: for a
  // modal box that opens meanwhile and takes the release.
  void CancelMode();

  // The value in this format ("%1 В" -> "100 В") shows as a tooltip beside
  // the thumb while the slider is dragged, and while it has the focus the
  // keyboard gave it (Tab, a shortcut). During a drag the tooltip follows at
  // most once every kValueInterval ms: the first step shows at once, the
  // value reached meanwhile when the interval ends, the last one at the
  // release at the latest. A tooltip is a window of its own, and moving and
  // repainting it at every step of a fast drag cost more than the step's
  // recalculation.
  void SetValueFormat(const QString& format);
  static constexpr int kValueInterval = 40;
  QString ValueText() const;

 signals:
  void positionReported();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowValue();
  void ShowValueSoon();  // at once, or when the interval ends

  bool pressed_ = false;  // a mouse press that the slider took is going on
  QString value_format_;
  bool keyboard_focus_ = false;       // the focus came by Tab or a shortcut
  QTimer* value_interval_ = nullptr;  // runs while a shown value holds the tooltip
  bool value_waiting_ = false;        // a value came meanwhile
};
