#include "ui/bench/accessible-silence.h"

#include <algorithm>
#include <vector>

#include <QAccessible>
#include <QObject>

namespace {

std::vector<const QObject*>& Silenced() {
  static std::vector<const QObject*> objects;
  return objects;
}

QAccessible::UpdateHandler previous_handler = nullptr;

void Filter(QAccessibleEvent* event) {
  QObject* object = event->object();
  if (object == nullptr && event->accessibleInterface() != nullptr) object = event->accessibleInterface()->object();
  const auto& silenced = Silenced();
  if (std::find(silenced.begin(), silenced.end(), object) != silenced.end()) return;
  if (previous_handler != nullptr) {
    previous_handler(event);
    return;
  }
  // Qt's own delivery to the platform runs when no handler is installed.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(Filter);
}

}  // namespace

void SilenceAccessibleEvents(QObject* object) {
  auto& silenced = Silenced();
  if (std::find(silenced.begin(), silenced.end(), object) != silenced.end()) return;
  // Installed only while something is silenced: the rest of the time Qt
  // delivers as it always does.
  if (silenced.empty()) previous_handler = QAccessible::installUpdateHandler(Filter);
  silenced.push_back(object);
}

void UnsilenceAccessibleEvents(QObject* object) {
  auto& silenced = Silenced();
  const auto found = std::find(silenced.begin(), silenced.end(), object);
  if (found == silenced.end()) return;
  silenced.erase(found);
  if (silenced.empty()) {
    QAccessible::installUpdateHandler(previous_handler);
    previous_handler = nullptr;
  }
}
