// Reads a whole file that the user named (a scene, the settings, a script) without trusting it:
// only regular files are read, so a device or a pipe never blocks or streams forever, and no
// more than a given size is ever held.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Fills out with the file's bytes. Returns an error text (without the path), empty on success.
std::string ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out);

}  // namespace eng
