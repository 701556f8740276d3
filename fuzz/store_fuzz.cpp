// libFuzzer entry: the store opened on a file of any bytes either reads it or sets it aside and
// starts empty, and never throws for what the file holds. Files live in a folder of this process
// (on tmpfs when FUZZ_STORE_DIR says so, for speed) and are removed after each input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = [] {
    const char* base = std::getenv("FUZZ_STORE_DIR");
    fs::path d = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
                 ("store-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  const fs::path file = dir / "store.db";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    eng::KeyValueStore store(file.string(), [](const std::string&) {});
    // Every entry of what opened can be read (a value of a type the store does not write, a
    // blob or null, reads as absent). No writes: each would add an fsync to every run.
    for (const auto& [key, shown] : store.Entries()) {
      (void)store.HasKey(key);
      (void)store.GetString(key);
      (void)store.GetInt(key);
    }
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
  return 0;
}
