// The motorbike kit's bike switcher: the list of rideable bikes, one of which is in use.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class BikeSwitcher : public Component {
 public:
  std::vector<ObjectHandle> bikes;
  int current = 0;

  // The bike at an index, or null past the list.
  SceneObject* Bike(int index) const;
  // Activates the bike at the index and deactivates the others; an index past the list is
  // logged and changes nothing.
  void SwitchTo(int index);
};

}  // namespace eng
