// Lets a model's material follow a scene Material: whenever the Material's texture changes, the
// model's material of the given name takes the colour listed for that texture. Game code that
// changes a shared material's texture (a uniform put on) so changes models whose art is plain
// colours, not pictures. A texture not listed is said once and leaves the colour as it was.
#pragma once

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class Material;
class ModelRenderer;

class MaterialLink : public Component {
 public:
  Handle<Material> material;
  Handle<ModelRenderer> renderer;
  std::string modelMaterial;          // the name of the model's material
  std::vector<std::string> textures;  // textures the Material may show...
  std::vector<glm::vec4> colors;      // ...and the colour each gives, by position

  void OnStart() override { Follow(); }
  void OnUpdate() override { Follow(); }

 private:
  void Follow();

  bool applied_ = false;
  std::string shown_;  // the texture last followed
  std::set<std::string> said_;
};

}  // namespace eng
