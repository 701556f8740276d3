// The uniform in the scene: the hand picks it up and the shared material shows it from then on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Material;
}

namespace game {

class Uniformchange : public eng::Component {
 public:
  std::string Uniform;  // texture put on the material
  eng::Handle<eng::Material> _material;
  std::vector<eng::ObjectHandle> Active_obj;

  void OnWake() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
