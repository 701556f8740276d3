/*
 * Checks the Material's texture at start and on each update, and recolours the model's material
 * only when the name has changed.
 */
#include "engine/media/MaterialLink.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/media/Media.h"
#include "engine/media/ModelRenderer.h"

namespace eng {

void MaterialLink::Follow() {
  if (!material || !renderer) return;
  const std::string& texture = material->mainTexture;
  // applied_ lets the first call through even if the texture name equals the initial shown_.
  if (applied_ && texture == shown_) return;
  applied_ = true;
  shown_ = texture;
  const auto at = std::find(textures.begin(), textures.end(), texture);
  const auto i = static_cast<std::size_t>(at - textures.begin());
  // The lists are matched by position, so a texture beyond the end of colors counts as unlisted.
  if (at == textures.end() || i >= colors.size()) {
    if (said_.insert(texture).second)
      log().Info(Where() + ": no colour listed for texture '" + texture + "'; '" + modelMaterial +
                 "' keeps its colour");
    return;
  }
  renderer->SetMaterialColor(modelMaterial, colors[i]);
}

}  // namespace eng
