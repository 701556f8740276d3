// A model's material following a scene Material's texture, on the figure of
// tests/support/TestModels (its one material is "Skin").
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/media/Media.h"
#include "engine/media/ModelRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

// textures and colors are paired by position: plain gives red, striped gives blue. The material
// sits under an inactive object and is still followed.
const char* kScene = R"(
objects:
  - name: Assets
    active: false
    children:
      - {name: Cloth, components: [{type: Material, mainTexture: plain}]}
  - name: Kid
    components:
      - {type: ModelRenderer, model: assets/figure.glb}
      - {type: MaterialLink, material: Assets/Cloth, renderer: ., modelMaterial: Skin, textures: [plain, striped], colors: [[1, 0, 0, 1], [0, 0, 1, 1]]}
)";

TEST(MaterialLink, TheModelsMaterialTakesTheColourOfEachTextureTheMaterialShows) {
  probe::ModelWorld t(kScene);
  auto& kid = *t.Obj("Kid").GetComponent<eng::ModelRenderer>();
  auto& cloth = *t.Obj("Assets/Cloth").GetComponent<eng::Material>();
  EXPECT_EQ(kid.MaterialTint(0), glm::vec4(1, 0, 0, 1)) << "the texture it starts with";

  // The link notices the new name during the next frame.
  cloth.mainTexture = "striped";
  t.Frames(1);
  EXPECT_EQ(kid.MaterialTint(0), glm::vec4(0, 0, 1, 1));

  // The link writes when the shown texture changes, not in each frame, so a colour set by other
  // code stays until then.
  kid.SetMaterialColor("Skin", glm::vec4(0, 1, 0, 1));  // another writer, the texture unchanged
  t.Frames(1);
  EXPECT_EQ(kid.MaterialTint(0), glm::vec4(0, 1, 0, 1));

  cloth.mainTexture = "dots";
  // Two frames, so that a message repeated per frame would be counted twice below.
  t.Frames(2);
  EXPECT_EQ(kid.MaterialTint(0), glm::vec4(0, 1, 0, 1)) << "an unlisted texture changes nothing";
  int said = 0;
  for (const auto& line : t.world.log().lines())
    said += line.text ==
            "MaterialLink on 'Kid': no colour listed for texture 'dots'; 'Skin' keeps its colour";
  EXPECT_EQ(said, 1);
}

}  // namespace
