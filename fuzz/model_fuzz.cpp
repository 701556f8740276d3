// libFuzzer entry: any bytes given to the model loader come back as a model or an error, never a
// crash, a hang or a leak; a model that loads is then posed, skinned and sampled everywhere, so an
// index the loader let through out of range shows as a sanitizer report.
//
// Input: the first byte picks the form. Odd: the bytes after it are the file as it is. Even: they
// are the JSON, a zero byte and the binary chunk, packed into a container with the right lengths
// here, so mutations of the document are not all stopped at the header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/media/Model.h"
#include "engine/media/Pose.h"
#include "tests/support/TestModels.h"

namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::vector<std::uint8_t> Container(const std::uint8_t* json, std::size_t jsonSize,
                                    const std::uint8_t* bin, std::size_t binSize) {
  std::vector<std::uint8_t> js(json, json + jsonSize), bn(bin, bin + binSize);
  while (js.size() % 4) js.push_back(' ');
  while (bn.size() % 4) bn.push_back(0);
  std::vector<std::uint8_t> out{'g', 'l', 'T', 'F'};
  Put32(out, 2);
  Put32(out, static_cast<std::uint32_t>(20 + js.size() + (bn.empty() ? 0 : 8 + bn.size())));
  Put32(out, static_cast<std::uint32_t>(js.size()));
  Put32(out, 0x4E4F534A);
  out.insert(out.end(), js.begin(), js.end());
  if (!bn.empty()) {
    Put32(out, static_cast<std::uint32_t>(bn.size()));
    Put32(out, 0x004E4942);
    out.insert(out.end(), bn.begin(), bn.end());
  }
  return out;
}

// The seed form of a test model: even selector, JSON, zero, binary chunk.
void WriteSeed(const std::string& path, const testmodels::Doc& d) {
  const std::string json = d.json.dump();
  std::vector<std::uint8_t> bin = d.bin;
  std::ofstream f(path, std::ios::binary);
  f.put('\0');
  f << json;
  f.put('\0');
  f.write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
}

void Exercise(const eng::Model& m) {
  std::vector<eng::NodePose> pose;
  std::vector<glm::mat4> matrices, palette;
  eng::RestPose(m, pose);
  for (const eng::ModelClip& clip : m.clips)
    for (float t : {0.0f, clip.length * 0.37f, clip.length, clip.length + 1.0f})
      eng::SampleClip(clip, t, pose);
  eng::BlendPose(pose, pose, 0.5f);
  eng::PoseMatrices(m, pose, matrices);
  for (std::size_t n = 0; n < m.nodes.size(); ++n) {
    const eng::ModelTreeNode& node = m.nodes[n];
    if (node.mesh < 0) continue;
    palette.clear();
    if (node.skin >= 0) eng::SkinPalette(m, static_cast<int>(n), matrices, palette);
    for (const eng::ModelPrimitive& p : m.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
      for (std::uint32_t i : p.indices) eng::SkinVertex(p, i, palette);
      if (p.material >= 0) {
        const eng::ModelMaterial& mat = m.materials[static_cast<std::size_t>(p.material)];
        if (mat.image >= 0 && !m.images[static_cast<std::size_t>(mat.image)].rgba.empty())
          (void)m.images[static_cast<std::size_t>(mat.image)].rgba.back();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // fuzz/run.sh asks for the seeds this way: no binary files are kept in the tree.
  if (const char* dir = std::getenv("FUZZ_MODEL_SEEDS")) {
    WriteSeed(std::string(dir) + "/figure", testmodels::FigureDoc());
    WriteSeed(std::string(dir) + "/door", testmodels::DoorDoc());
    WriteSeed(std::string(dir) + "/sign", testmodels::SignDoc());
    const std::vector<std::uint8_t> raw = testmodels::Figure();
    std::ofstream f(std::string(dir) + "/figure-raw", std::ios::binary);
    f.put('\1');
    f.write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> file;
  if (data[0] & 1) {
    file.assign(data + 1, data + size);
  } else {
    const std::uint8_t* rest = data + 1;
    const std::size_t n = size - 1;
    const void* zero = std::memchr(rest, 0, n);
    const std::size_t jsonSize = zero ? static_cast<const std::uint8_t*>(zero) - rest : n;
    const std::size_t binAt = zero ? jsonSize + 1 : n;
    file = Container(rest, jsonSize, rest + binAt, n - binAt);
  }
  for (bool geometry : {true, false}) {
    eng::ModelLoadOptions options;
    options.geometry = geometry;
    eng::Model m;
    const std::string error = eng::LoadModel(file.data(), file.size(), options, m);
    if (error.empty())
      Exercise(m);
    else if (!m.nodes.empty())
      __builtin_trap();  // a refused file leaves nothing behind
  }
  return 0;
}
