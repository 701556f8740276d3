// A screenshot read back for the window tests: its pixels as RGB, top row first.
#pragma once

#include <stb_image.h>

#include <cstddef>
#include <string>
#include <vector>

namespace shots {

struct Rgb {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const {
    return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x)) *
               3];
  }
};

// Empty (0 x 0) when the file cannot be read.
inline Rgb Read(const std::string& path) {
  Rgb p;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
  if (data)
    p.px.assign(data, data + static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 3);
  stbi_image_free(data);
  return p;
}

}  // namespace shots
