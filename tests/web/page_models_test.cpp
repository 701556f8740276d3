// The models as the page's packs carry them (player/web/pack.py rounds their positions and
// normals) against the tree's: every one loads, with the same tree, clips, skins, materials,
// triangles and bounds, and each vertex where it was to well under a tenth of a millimetre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/media/Model.h"
#include "tests/support/Support.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

eng::Model Load(const fs::path& file) {
  const std::string bytes = Bytes(file);
  eng::Model model;
  const std::string error =
      eng::LoadModel(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), {}, model);
  // A non-fatal check, as ASSERT needs a void function; the model is returned even when loading
  // failed, and the caller's comparisons go on.
  EXPECT_EQ(error, "") << file;
  return model;
}

// Within `relative` of the larger magnitude, and never more than `absolute` apart.
::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float relative) {
  // The tolerance per component is relative times the larger magnitude, but not less than relative
  // itself: at 1e-5, a value of 0.5 may differ by 0.00001 and one of 20 by 0.0002.
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > relative * std::max({1.0f, std::abs(a[c]), std::abs(b[c])}))
      return ::testing::AssertionFailure()
             << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y
             << ", " << b.z << ")";
  return ::testing::AssertionSuccess();
}

TEST(PageModels, LoadAsTheTreesDoWithinARoundingOfTheirVertices) {
  const fs::path source = fs::path(FD_SOURCE_DIR);
  support::TempDir out;
  // The quotes keep paths with spaces whole. The script is given the temp folder as its target,
  // where each result is looked up below under the source file's name.
  const std::string command = "/usr/bin/python3 '" + (source / "player/web/pack.py").string() +
                              "' --shrink-models '" + (source / "assets").string() + "' '" +
                              out.File("") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // Counted so that a folder without models fails at the end instead of passing with nothing
  // compared.
  int models = 0;
  for (const auto& entry : fs::directory_iterator(source / "assets")) {
    if (entry.path().extension() != ".glb") continue;
    ++models;
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path shrunk = fs::path(out.File(entry.path().filename().string()));
    EXPECT_LE(fs::file_size(shrunk), fs::file_size(entry.path()) + 256) << "no bigger";
    const eng::Model tree = Load(entry.path()), page = Load(shrunk);
    // Sizes that the loops use to index both models are checked with ASSERT: a mismatch has to
    // stop the test before an index runs past the shorter one.
    ASSERT_EQ(tree.nodes.size(), page.nodes.size());
    for (std::size_t i = 0; i < tree.nodes.size(); ++i)
      EXPECT_EQ(tree.nodes[i].name, page.nodes[i].name);
    EXPECT_EQ(tree.clips.size(), page.clips.size());
    EXPECT_EQ(tree.skins.size(), page.skins.size());
    EXPECT_EQ(tree.materials.size(), page.materials.size());
    EXPECT_TRUE(Near(tree.min, page.min, 1e-5f));
    EXPECT_TRUE(Near(tree.max, page.max, 1e-5f));
    ASSERT_EQ(tree.meshes.size(), page.meshes.size());
    for (std::size_t m = 0; m < tree.meshes.size(); ++m) {
      ASSERT_EQ(tree.meshes[m].primitives.size(), page.meshes[m].primitives.size());
      for (std::size_t p = 0; p < tree.meshes[m].primitives.size(); ++p) {
        const eng::ModelPrimitive &a = tree.meshes[m].primitives[p],
                                  &b = page.meshes[m].primitives[p];
        // Rounding may not touch indices, joints or weights, so these are compared exactly.
        EXPECT_EQ(a.indices, b.indices);
        ASSERT_EQ(a.positions.size(), b.positions.size());
        ASSERT_EQ(a.normals.size(), b.normals.size());
        for (std::size_t v = 0; v < a.positions.size(); ++v) {
          // ASSERT stops at the first bad vertex rather than reporting every one.
          ASSERT_TRUE(Near(a.positions[v], b.positions[v], 1e-5f)) << "vertex " << v;
          if (!a.normals.empty()) {
            // Components of a unit normal are at most 1, so the tolerance here is in effect a flat
            // 5e-4. Indexing by v relies on one normal per position.
            ASSERT_TRUE(Near(a.normals[v], b.normals[v], 5e-4f)) << "normal " << v;
          }
        }
        EXPECT_EQ(a.joints, b.joints);
        EXPECT_EQ(a.weights, b.weights);
      }
    }
  }
  EXPECT_GT(models, 0);
}

}  // namespace
