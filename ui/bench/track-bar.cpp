#include "ui/bench/track-bar.h"

#include <optional>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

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
}

void TrackBar::CancelMode() {
  const QSignalBlocker quiet(this);
  pressed_ = false;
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
  if (ends) emit positionReported();
}
