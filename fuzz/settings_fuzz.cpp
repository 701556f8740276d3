// libFuzzer entry: a settings file of any bytes is read or refused with an error naming it; a
// refused file changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Settings settings;
  const auto before = settings.values();
  std::string e =
      settings.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.yaml");
  if (!e.empty() && (e.rfind("fuzz.yaml:", 0) != 0 || settings.values() != before))
    __builtin_trap();
  return 0;
}
