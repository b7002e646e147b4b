#include "ui/common/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <utility>

namespace {

// One announcement as a screen reader's notification.
class Notice : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
};

QAccessibleInterface* InterfaceFor(const QString& class_name, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (class_name == QLatin1String("Announcer")) return new QAccessibleWidget(widget, QAccessible::StatusBar);
  if (class_name == QLatin1String("Notice")) return new QAccessibleWidget(widget, QAccessible::Notification);
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(InterfaceFor);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("announcer"));
  setGeometry(0, 0, 1, 1);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, &Announcer::Flush);
}

void Announcer::Say(const QString& text) {
  Flush();
  setAccessibleName(text);
  // A ring of notifications: a screen reader that asks for a name a moment
  // after the event still finds the text of that announcement.
  if (notices_.size() < std::size_t(kNoticesKept)) {
    auto* notice = new Notice(this);
    notice->setObjectName(QStringLiteral("announcement"));
    notice->setGeometry(0, 0, 1, 1);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notices_.push_back(notice);
  }
  QWidget* notice = notices_[next_notice_];
  next_notice_ = (next_notice_ + 1) % std::size_t(kNoticesKept);
  notice->hide();
  notice->setAccessibleName(text);
  // Shown after its name is set: the showing event is what Orca speaks.
  notice->show();
}

void Announcer::SayWhenSettled(const QString& text) {
  waiting_ = text;
  settle_.start();
}

void Announcer::Flush() {
  // A single-shot timer is no longer active when it times out.
  settle_.stop();
  if (!waiting_) return;
  const QString text = *std::exchange(waiting_, std::nullopt);
  Say(text);
}

bool AnnounceNear(QWidget* window, const QString& text) {
  for (QWidget* near = window; near != nullptr; near = near->window()->parentWidget()) {
    if (auto* announcer = near->window()->findChild<Announcer*>()) {
      announcer->Say(text);
      return true;
    }
  }
  return false;
}

#include "announcer.moc"
