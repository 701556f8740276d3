/*
 * Loads picture files on demand and keeps one GL texture per path. A request is answered from the
 * map where it can be. Otherwise the file is decoded, uploaded with mipmaps and stored, so a GL
 * context must be current for first requests and for the destructor.
 */
#include "player/window/UiPictures.h"

#include "engine/app/Application.h"
#include "engine/media/Picture.h"
#include "engine/world/World.h"

namespace window {

UiPictures::~UiPictures() {
  for (auto& [path, picture] : pictures_)
    if (picture.texture) glDeleteTextures(1, &picture.texture);
}

const UiPicture* UiPictures::Get(eng::World& world, const std::string& path) {
  if (auto it = pictures_.find(path); it != pictures_.end())
    return it->second.texture ? &it->second : nullptr;
  // The entry goes in before the read, so a failed read leaves texture 0 behind and later calls
  // return null without reading or logging again. Map entries do not move, so returned pointers
  // stay good as more are added.
  UiPicture& slot = pictures_[path];
  eng::ModelImage image;
  if (std::string e = eng::ReadPicture(world.app().assetsFolder(), path, true, image); !e.empty()) {
    world.log().Error(path + ": " + e);
    return nullptr;
  }
  glGenTextures(1, &slot.texture);
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  // Drawn smaller than it is on most screens: mipmaps keep it smooth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  gl_.GenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  slot.width = image.width;
  slot.height = image.height;
  return &slot;
}

}  // namespace window
