// The outbound actions listen to the button on their own object.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"

namespace game {

// Adds `action` of `self` to the click listeners of the button on the same object, or logs that
// there is none. The listener holds a handle, so it is harmless after `self` is gone.
template <class T>
void ListenToOwnButton(T& self, void (T::*action)(), const std::string& className) {
  auto* button = self.template GetComponent<eng::Button>();
  if (!button) {
    self.log().Info(className + " on '" + self.object().path() + "' has no Button to listen to");
    return;
  }
  button->onClick.AddListener([handle = self.template HandleAs<T>(), action] {
    if (T* t = handle.get()) (t->*action)();
  });
}

}  // namespace game
