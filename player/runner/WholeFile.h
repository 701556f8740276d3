// Writing an output file (a screenshot, a recording, the monkey's script) whole or not at all:
// the bytes go to a temporary file beside it, every write and the close are checked, and only
// a complete file is renamed into place. A failure leaves no partial file and says why.
#pragma once

#include <string>
#include <string_view>

namespace runner {

// Returns an error text naming the file and the cause, empty on success. A path that exists
// and is not a regular file (a folder, a device such as /dev/full, a pipe) is refused untouched.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace runner
