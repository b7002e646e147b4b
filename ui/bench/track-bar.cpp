#include "ui/bench/track-bar.h"

#include <optional>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolTip>

namespace {

std::optional<QAbstractSlider::SliderAction> KeyAction(int key) {
  switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
      return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_Up:
    case Qt::Key_Left:
      return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_PageDown:
      return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_PageUp:
      return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_Home:
      return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
      return QAbstractSlider::SliderToMaximum;
    default:
      return std::nullopt;
  }
}

}  // namespace

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Vertical, parent) {
  setRange(kMinimum, kMaximum);
  setSingleStep(kLineStep);
  setPageStep(kPageStep);
  setTickInterval(kTickInterval);
  setTickPosition(QSlider::TicksLeft);
  // Qt's vertical slider has its minimum at the bottom; the bench's at the
  // top. Inverted controls make the wheel follow the thumb.
  setInvertedAppearance(true);
  setInvertedControls(true);
  connect(this, &QAbstractSlider::valueChanged, this, &TrackBar::positionReported);
  value_interval_ = new QTimer(this);
  value_interval_->setSingleShot(true);
  value_interval_->setInterval(kValueInterval);
  connect(value_interval_, &QTimer::timeout, this, [this] {
    if (!value_waiting_) return;
    value_waiting_ = false;
    ShowValue();
    value_interval_->start();
  });
  connect(this, &QAbstractSlider::valueChanged, this, [this] {
    if (isSliderDown()) {
      ShowValueSoon();
    } else if (hasFocus() && keyboard_focus_) {
      ShowValue();
    }
  });
  connect(this, &QAbstractSlider::sliderPressed, this, &TrackBar::ShowValue);
}

void TrackBar::SetValueFormat(const QString& format) { value_format_ = format; }

QString TrackBar::ValueText() const { return value_format_.arg(value()); }

void TrackBar::ShowValue() {
  if (value_format_.isEmpty()) return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect thumb = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  QToolTip::showText(mapToGlobal(thumb.topRight()), ValueText(), this);
}

void TrackBar::ShowValueSoon() {
  if (value_interval_->isActive()) {
    value_waiting_ = true;
    return;
  }
  ShowValue();
  value_interval_->start();
}

// The value shows when the student comes to the slider with the keyboard;
// the focus a window gives its first control at start shows nothing.
void TrackBar::focusInEvent(QFocusEvent* event) {
  QSlider::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  keyboard_focus_ =
      reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
  // After the focus events: a tooltip hides at each of them.
  if (keyboard_focus_)
    QTimer::singleShot(0, this, [this] {
      if (keyboard_focus_ && hasFocus()) ShowValue();
    });
}

void TrackBar::focusOutEvent(QFocusEvent* event) {
  keyboard_focus_ = false;
  QToolTip::hideText();
  QSlider::focusOutEvent(event);
}

void TrackBar::CancelMode() {
  const QSignalBlocker quiet(this);
  pressed_ = false;
  value_waiting_ = false;
  value_interval_->stop();
  setRepeatAction(SliderNoAction);
  setSliderDown(false);
}

// The keys are mapped here rather than left to QAbstractSlider, whose
// inverted controls would make Left raise the value.
void TrackBar::keyPressEvent(QKeyEvent* event) {
  const auto action = KeyAction(event->key());
  if (!action) {
    QSlider::keyPressEvent(event);
    return;
  }
  event->accept();
  triggerAction(*action);
}

void TrackBar::keyReleaseEvent(QKeyEvent* event) {
  if (!KeyAction(event->key())) {
    QSlider::keyReleaseEvent(event);
    return;
  }
  event->accept();
  if (!event->isAutoRepeat()) emit positionReported();
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
  QSlider::mousePressEvent(event);
  if (event->isAccepted()) pressed_ = true;
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
  const bool ends = pressed_ && event->buttons() == Qt::NoButton;
  if (ends) pressed_ = false;
  QSlider::mouseReleaseEvent(event);
  if (value_waiting_) {
    value_waiting_ = false;
    value_interval_->stop();
    ShowValue();  // the value the drag ended at
  }
  if (ends) emit positionReported();
}
