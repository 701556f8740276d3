// Model assets: the loader's checks on untrusted files, skinning, and models in scenes (shared,
// bound nodes followed by colliders).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Media.h"
#include "engine/media/Model.h"
#include "engine/media/ModelLibrary.h"
#include "engine/media/ModelRenderer.h"
#include "engine/media/Pose.h"
#include "tests/support/TestModels.h"
#include "tests/support/TestWorld.h"

namespace {

using nlohmann::json;
using testmodels::Bytes;
using testmodels::Doc;

// Returns the loader's error text, empty on success. With geometry false the model keeps its
// structure and sizes but no vertices or pixels.
std::string Load(const Bytes& b, eng::Model& m, bool geometry = true,
                 eng::ModelLimits limits = {}) {
  eng::ModelLoadOptions o;
  o.geometry = geometry;
  o.limits = limits;
  return eng::LoadModel(b.data(), b.size(), o, m);
}

// Compares each component within 1e-4, as sampled rotations and matrix products are not exact in
// float.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Where a vertex of the figure's mesh is, in model space, with the clip sampled at `time`.
glm::vec3 FigureVertex(const eng::Model& m, const std::string& clip, float time, int vertex) {
  // Four stages feed each other: node poses at rest, the clip sampled over them, model-space
  // matrices, and the palette of skin 0 that moves the vertex. An empty clip name leaves the rest
  // pose; any other must be a clip of m, because its index is used directly.
  std::vector<eng::NodePose> pose;
  eng::RestPose(m, pose);
  if (!clip.empty())
    eng::SampleClip(m.clips[static_cast<std::size_t>(m.FindClip(clip))], time, pose);
  std::vector<glm::mat4> matrices, palette;
  eng::PoseMatrices(m, pose, matrices);
  eng::SkinPalette(m, 0, matrices, palette);
  return eng::SkinVertex(m.meshes[0].primitives[0], static_cast<std::size_t>(vertex), palette);
}

TEST(Model, ReadsTheFigureWholeAndHeadlessOnlyWhatLogicNeeds) {
  eng::Model m;
  ASSERT_EQ(Load(testmodels::Figure(), m), "");
  ASSERT_EQ(m.nodes.size(), 8u);
  EXPECT_EQ(m.FindNode("Hand.L"), 7);
  EXPECT_EQ(m.nodes[7].parent, 5);
  EXPECT_EQ(m.roots, (std::vector<int>{0, 1}));
  ASSERT_EQ(m.skins.size(), 1u);
  EXPECT_EQ(m.skins[0].joints.size(), 7u);
  EXPECT_EQ(m.clips.size(), 5u);
  EXPECT_FLOAT_EQ(m.clips[static_cast<std::size_t>(m.FindClip("Walk"))].length, 1.0f);
  EXPECT_EQ(m.meshes[0].primitives[0].positions.size(), 6u);
  ExpectNear(m.min, {-0.9f, 0, 0});
  ExpectNear(m.max, {0.9f, 2, 0});

  // Without geometry the nodes, clips and bounds are still filled in, while the vertex and index
  // arrays stay empty.
  eng::Model headless;
  ASSERT_EQ(Load(testmodels::Figure(), headless, false), "");
  EXPECT_EQ(headless.nodes.size(), 8u);
  EXPECT_EQ(headless.clips.size(), 5u);
  EXPECT_TRUE(headless.meshes[0].primitives[0].positions.empty());
  EXPECT_TRUE(headless.meshes[0].primitives[0].indices.empty());
  ExpectNear(headless.max, m.max);
}

TEST(Model, DecodesTexturesHeadlessOnlyTheirSize) {
  eng::Model m, headless;
  ASSERT_EQ(Load(testmodels::Sign(), m), "");
  ASSERT_EQ(m.images.size(), 1u);
  EXPECT_EQ(m.images[0].width, 8);
  // 8 x 8 texels of four bytes. Byte 1 is the green of texel 0, which is 0 in red, and byte 5 = 4
  // + 1 is the green of texel 1, which is 255 in white.
  ASSERT_EQ(m.images[0].rgba.size(), 8u * 8 * 4);
  EXPECT_EQ(m.images[0].rgba[1], 0);    // the first texel is red
  EXPECT_EQ(m.images[0].rgba[5], 255);  // the second white
  EXPECT_EQ(m.materials[0].image, 0);
  ASSERT_EQ(Load(testmodels::Sign(), headless, false), "");
  EXPECT_EQ(headless.images[0].height, 8);
  EXPECT_TRUE(headless.images[0].rgba.empty());
}

TEST(Model, AVertexMovesWithItsBoneAtGivenClipTimes) {
  eng::Model m;
  ASSERT_EQ(Load(testmodels::Figure(), m), "");
  // The left foot hangs 1 below the left hip joint at (-0.2, 1, 0); "Walk" swings it forward
  // about +x, from 0 to 90 degrees over the second.
  ExpectNear(FigureVertex(m, "", 0, 0), {-0.2f, 0, 0});
  ExpectNear(FigureVertex(m, "Walk", 0, 0), {-0.2f, 0, 0});
  // Sine and cosine of 45 degrees, the turn halfway through the clip. The foot at (0, -1, 0) from
  // the hip goes to (0, -s, -s), so its height is 1 - s, about 0.293.
  const float s = std::sqrt(0.5f);
  ExpectNear(FigureVertex(m, "Walk", 0.5f, 0), {-0.2f, 1 - s, -s});
  ExpectNear(FigureVertex(m, "Walk", 1.0f, 0), {-0.2f, 1, -1});
  ExpectNear(FigureVertex(m, "Walk", 5.0f, 0), {-0.2f, 1, -1});  // held past the end
  // The hips' vertex moves with the whole figure; the left hand follows its arm's turn.
  ExpectNear(FigureVertex(m, "Slide", 0.5f, 4), {2, 1, 0});
  ExpectNear(FigureVertex(m, "Carry", 0.5f, 2), {-0.4f, 1.0f, 0});
}

// A table of damaged and hostile files: each is refused with its reason, none crashes.
TEST(Model, RefusesBadFilesWithTheirReason) {
  using Tweak = std::function<void(Doc&)>;
  // tweak edits the document before packing, and bytes edits the packed file, for damage below the
  // level of the JSON. expected is a part of the error; an empty one accepts whatever reason is
  // given.
  struct Case {
    const char* what;
    Tweak tweak;
    std::string expected;
    std::function<void(Bytes&)> bytes = nullptr;
  };
  // Wraps the number 1 in that many arrays: deep(2) is [[1]].
  auto deep = [](int levels) {
    json v = 1;
    for (int i = 0; i < levels; ++i) v = json::array({v});
    return v;
  };
  // The rows start from the valid figure. Where a change would trip another check first, the row
  // also adjusts the rest so that the intended one answers.
  const std::vector<Case> cases = {
      {"wrong magic", nullptr, "no 'glTF' magic", [](Bytes& b) { b[0] = 'x'; }},
      {"container version 1", nullptr, "binary glTF version 1 is not supported",
       [](Bytes& b) { b[4] = 1; }},
      {"truncated", nullptr, "truncated", [](Bytes& b) { b.resize(b.size() - 9); }},
      {"JSON chunk cut short", nullptr, "truncated: the JSON chunk",
       [](Bytes& b) {
         // The 12-byte header and the 8-byte chunk header leave 20 bytes of JSON. Bytes 8 to 11
         // hold the total length, little-endian, and are set to 40 to match, so the header passes
         // and the chunk's own length is what does not fit.
         b.resize(40);
         b[8] = 40, b[9] = 0, b[10] = 0, b[11] = 0;
       }},
      {"not JSON", nullptr, "",
       [](Bytes& b) { std::fill(b.begin() + 20, b.begin() + 40, std::uint8_t('{')); }},
      {"glTF version 1", [](Doc& d) { d.json["asset"]["version"] = "1.0"; },
       "glTF version '1.0' is not supported"},
      {"unknown required extension",
       [](Doc& d) { d.json["extensionsRequired"] = {"KHR_draco_mesh_compression"}; },
       "requires the extension 'KHR_draco_mesh_compression'"},
      {"buffer outside the file",
       [](Doc& d) { d.json["buffers"][0]["uri"] = "../../../../etc/passwd"; },
       "'../../../../etc/passwd'; nothing outside the .glb is read"},
      {"buffer with a scheme",
       [](Doc& d) {
         d.json["buffers"].push_back(
             {{"uri", "data:application/octet-stream;base64,AAAA"}, {"byteLength", 3}});
       },
       "buffer 1: names an outside resource"},
      {"missing buffer", [](Doc& d) { d.json["bufferViews"][0]["buffer"] = 4; },
       "buffer 4 does not exist"},
      {"buffer view past its buffer",
       [](Doc& d) { d.json["bufferViews"][0]["byteLength"] = 1 << 20; },
       "runs past the end of its buffer"},
      {"accessor count past its view", [](Doc& d) { d.json["accessors"][0]["count"] = 7; },
       "7 elements run past the end of buffer view 0"},
      {"accessor index out of range",
       [](Doc& d) { d.json["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 99; },
       "accessor 99 does not exist"},
      {"vertex index out of range",
       [](Doc& d) {
         // Six vertices allow indices 0 to 5, so the 6 at position 2 is the first one out of
         // range.
         d.json["meshes"][0]["primitives"][0]["indices"] = d.AddIndices({0, 1, 6});
       },
       "index 6 at 2 is past the 6 vertices"},
      {"normals of another count",
       [](Doc& d) {
         d.json["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] =
             d.AddFloats({0, 0, 1}, "VEC3");
       },
       "has 1 elements, 6 expected"},
      {"child out of range", [](Doc& d) { d.json["nodes"][1]["children"].push_back(12); },
       "node 12 does not exist"},
      {"node with two parents", [](Doc& d) { d.json["nodes"][4]["children"].push_back(2); },
       "node 2 has two parents"},
      {"nodes in a cycle",
       [](Doc& d) {
         // Node 1 is an ancestor of node 7, so this closes a loop. The scene's roots are cut to
         // node 0 because node 1 now has a parent and could be refused as a root instead.
         d.json["nodes"][7]["children"] = {1};
         d.json["scenes"][0]["nodes"] = {0};
       },
       "some nodes form a cycle"},
      {"node is its own child", [](Doc& d) { d.json["nodes"][6]["children"] = {6}; },
       "node 6: is its own child"},
      {"mesh out of range", [](Doc& d) { d.json["nodes"][3]["mesh"] = 5; },
       "mesh 5 does not exist"},
      {"scene root that is a child", [](Doc& d) { d.json["scenes"][0]["nodes"].push_back(2); },
       "node 2 is a child of another node"},
      {"skin joints and matrices differ",
       [](Doc& d) { d.json["skins"][0]["joints"] = {1, 2, 3, 4, 5, 6}; },
       "6 joints but 7 inverse bind matrices"},
      {"skin joint out of range", [](Doc& d) { d.json["skins"][0]["joints"][6] = 40; },
       "node 40 does not exist"},
      {"mesh names a joint the skin lacks",
       [](Doc& d) {
         // The matrices are removed together with the joints, or the differing counts could be
         // reported instead, as in the row on joints and matrices.
         d.json["skins"][0]["joints"] = {1, 2, 3};
         d.json["skins"][0].erase("inverseBindMatrices");
       },
       "names a joint past the 3 of skin 0"},
      {"keyframe counts differ",
       [](Doc& d) {
         // Twelve floats make three VEC4 values for the sampler's two key times.
         d.json["animations"][0]["samplers"][0]["output"] =
             d.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "VEC4");
       },
       "2 key times but 3 values"},
      {"keys out of order",
       [](Doc& d) {
         d.json["animations"][0]["samplers"][0]["input"] = d.AddFloats({1, 0}, "SCALAR");
       },
       "earlier than the one before"},
      {"channel node out of range",
       [](Doc& d) { d.json["animations"][0]["channels"][0]["target"]["node"] = 30; },
       "node 30 does not exist"},
      {"missing texture",
       [](Doc& d) {
         d.json["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 3}};
       },
       "texture 3 does not exist"},
      {"image past the size limit",
       [](Doc& d) {
         // The width alone is past the limit; 8 is within it. The header goes at the end of the
         // binary data, so its view begins at the new size minus its own length, and the image
         // names the view just added, the last in the list.
         const Bytes png = testmodels::PngHeader(100000, 8);
         d.bin.insert(d.bin.end(), png.begin(), png.end());
         d.json["bufferViews"].push_back({{"buffer", 0},
                                          {"byteOffset", d.bin.size() - png.size()},
                                          {"byteLength", png.size()}});
         d.json["images"] = {
             {{"bufferView", d.json["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
       },
       "100000x8 pixels, past the limit of 4096"},
      {"deeply nested extras", [&](Doc& d) { d.json["extras"] = deep(100); },
       "nests deeper than 64 levels"},
      {"a huge list of empty nodes",
       [](Doc& d) {
         // 20000 added nodes exceed the limit of 16384 on entries in a list, though each one is
         // empty.
         for (int i = 0; i < 20000; ++i) d.json["nodes"].push_back(json::object());
       },
       "a top-level list has more than 16384 entries"},
      {"a huge JSON chunk", [](Doc& d) { d.json["extras"] = std::string(5u << 20, 'x'); },
       "the JSON chunk is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each case, so no damage carries over to the next.
    Doc d = testmodels::FigureDoc();
    if (c.tweak) c.tweak(d);
    Bytes b = d.Pack();
    if (c.bytes) c.bytes(b);
    eng::Model m;
    const std::string error = Load(b, m);
    EXPECT_NE(error, "");
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // A refused file must leave no half-filled node list behind.
    EXPECT_TRUE(m.nodes.empty());
  }
}

// A test world with its own assets folder. The models are written and the folder is set in the
// constructor, before a test loads a scene, because scenes name models as assets/... below the
// temporary folder.
struct ModelScene : probe::TestWorld {
  ModelScene() {
    std::filesystem::create_directories(dir.File("assets/props"));
    Write("assets/figure.glb", testmodels::Figure());
    Write("assets/props/door.glb", testmodels::Door());
    world.app().SetAssetsFolder(dir.File("assets"));
  }
  void Write(const std::string& name, const Bytes& b) {
    // Binary mode, or platforms that translate line ends would change the bytes.
    std::ofstream f(dir.File(name), std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
};

TEST(ModelInScene, IsLoadedOnceAndSharedAndItsNodesAreObjects) {
  ModelScene t;
  ASSERT_TRUE(t.Load("S", R"(
objects:
  - name: A
    components: [{type: ModelRenderer, model: assets/figure.glb}]
    children:
      - name: Hand
        components: [{type: ModelNode, node: Hand.L}]
  - name: B
    position: [10, 0, 0]
    components: [{type: ModelRenderer, model: assets/figure.glb}]
)"));
  t.Frames(2);
  auto* a = t.Obj("A").GetComponent<eng::ModelRenderer>();
  auto* b = t.Obj("B").GetComponent<eng::ModelRenderer>();
  // Checked first, as two models that both failed to load could also compare equal below.
  ASSERT_TRUE(a->asset());
  EXPECT_EQ(a->asset(), b->asset());
  // At rest the hand node sits at the end of the left arm (the figure's left: glTF's +x, the
  // runtime's -x).
  ExpectNear(t.Obj("A/Hand").transform().position(), {0.9f, 1.5f, 0});
  glm::mat4 hand;
  // The matrix comes back through the last argument, and an unknown node name gives false.
  ASSERT_TRUE(b->NodeMatrix("Hand.L", hand));
  EXPECT_FALSE(b->NodeMatrix("Tail", hand));
}

TEST(ModelInScene, ABoundNodeIsFollowedByItsCollider) {
  ModelScene t;
  ASSERT_TRUE(t.Load("S", R"(
objects:
  - name: House
    position: [0, 0, 5]
    components:
      - {type: ModelRenderer, model: assets/props/door.glb}
      - {type: LegacyAnimation, clips: [DoorOpen], lengths: [1]}
    children:
      - name: Door
        components:
          - {type: ModelNode, node: Door}
          - {type: BoxCollider, size: [1, 1, 1]}
          - {type: Rigidbody, isKinematic: true}
  - name: Porch
    position: [-3, 0, 5]
    components:
      - {type: SphereCollider, isTrigger: true, radius: 0.4}
      - {type: Probe}
)"));
  t.Frames(3);
  // The door node stands at glTF's (1, 0, 0): the runtime's x is mirrored.
  ExpectNear(t.Obj("House/Door").transform().position(), {-1, 0, 5});
  // Notes() also clears what was recorded so far, so an entry found at the end happened after
  // Play.
  EXPECT_TRUE(t.Notes().size() > 0);
  t.Obj("House").GetComponent<eng::LegacyAnimation>()->Play("DoorOpen");
  t.Frames(30);
  // The door travels from x -1 to -3 in one second, so half a second brings it to -2. The
  // tolerance of 0.05 covers one frame more or less: 2/60 is about 0.033.
  EXPECT_NEAR(t.Obj("House/Door").transform().position().x, -2.0f, 0.05f);
  // 70 frames in total are past the clip's second, so the door is held at its end, where Porch's
  // trigger is.
  t.Frames(40);
  ExpectNear(t.Obj("House/Door").transform().position(), {-3, 0, 5});
  bool entered = false;
  for (const std::string& n : t.Notes()) entered |= n == "Porch enter Door";
  EXPECT_TRUE(entered);
}

// A tool kept beside a figure's model (so the figure's group can show and hide it) names the
// model it follows; it takes the hand's place and turn as a node bound below the model does,
// at rest and through a clip, and once it is woken (it may start hidden).
TEST(ModelInScene, AToolBesideTheModelGoesWhereTheHandGoes) {
  ModelScene t;
  ASSERT_TRUE(t.Load("S", R"(objects:
  - name: Figure
    position: [10, 0, 0]
    rotation: [0, 90, 0]
    children:
      - name: Model
        components: [{type: ModelRenderer, model: assets/figure.glb}, {type: LegacyAnimation, clips: [Carry], lengths: [1]}]
        children: [{name: Hand, components: [{type: ModelNode, node: Hand.L}]}]
      - {name: Tool, active: false, components: [{type: ModelNode, node: Hand.L, of: ../Model}]}
)"));
  // Tool is still inactive in this frame, so it begins to follow on the next one, after its late
  // wake.
  t.Frames(1);
  t.Obj("Figure/Tool").SetActive(true);
  t.Frames(1);
  const eng::Transform& hand = t.Obj("Figure/Model/Hand").transform();
  const eng::Transform& tool = t.Obj("Figure/Tool").transform();
  const glm::vec3 rest = hand.position();
  ExpectNear(tool.position(), rest);
  t.Obj("Figure/Model").GetComponent<eng::LegacyAnimation>()->Play("Carry");
  t.Frames(40);
  // Without a real movement of the hand the comparison after it would prove nothing.
  EXPECT_GT(glm::distance(hand.position(), rest), 0.3f);
  ExpectNear(tool.position(), hand.position());
  // q and -q are the same rotation, hence the absolute value; near 1 means the turns agree.
  EXPECT_GT(std::abs(glm::dot(tool.rotation(), hand.rotation())), 0.9999f);
  // Naming an object without a renderer is refused with the scene, at that field.
  EXPECT_FALSE(t.Load("Stray", R"(
objects:
  - {name: Tool}
  - {name: Stray, components: [{type: ModelNode, node: Hand.L, of: Tool}]}
)"));
  EXPECT_TRUE(support::LoggedError(t.world, "no component of the referenced type"));
}

// With follow: false the direction is reversed: the object's position goes to the model's node,
// and NodeMatrix must report it.
TEST(ModelInScene, ANodeTheSceneMovesIsDrawnWhereItsObjectIs) {
  ModelScene t;
  ASSERT_TRUE(t.Load("S", R"(
objects:
  - name: House
    components: [{type: ModelRenderer, model: assets/props/door.glb}]
    children:
      - {name: Door, position: [0, 2, 0], components: [{type: ModelNode, node: Door, follow: false}]}
)"));
  t.Frames(1);
  glm::mat4 door;
  ASSERT_TRUE(t.Obj("House").GetComponent<eng::ModelRenderer>()->NodeMatrix("Door", door));
  ExpectNear(glm::vec3(door[3]), {0, 2, 0});
}

TEST(ModelInScene, BadPathsAreRefusedAtLoadAndBadFilesOnceWhenWoken) {
  ModelScene t;
  // Steps upward, an absolute path, another extension, a URL and an empty path segment: each makes
  // the scene itself be refused.
  for (const char* path : {"../figure.glb", "assets/../x.glb", "/etc/x.glb", "assets/x.gltf",
                           "http://x/assets/a.glb", "assets//a.glb"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(t.Load("Bad", std::string("objects: [{name: A, components: [{type: ModelRenderer, "
                                           "model: \"") +
                                   path + "\"}]}]"));
  }
  // Eight bytes are the magic and the version, four short of the 12-byte header.
  t.Write("assets/broken.glb", Bytes{'g', 'l', 'T', 'F', 2, 0, 0, 0});
  // A bad file does not refuse the scene. A and B name the same one, so the failure must be logged
  // once, and N shows that a bound node does not stop the load when its model is missing.
  ASSERT_TRUE(t.Load("S", R"(
objects:
  - {name: A, components: [{type: ModelRenderer, model: assets/broken.glb}]}
  - {name: B, components: [{type: ModelRenderer, model: assets/broken.glb}]}
  - {name: C, components: [{type: ModelRenderer, model: assets/missing.glb}], children: [{name: N, components: [{type: ModelNode, node: X}]}]}
)"));
  t.Frames(2);
  int broken = 0;
  for (const auto& line : t.world.log().lines())
    broken += line.text.rfind("assets/broken.glb: ", 0) == 0;
  EXPECT_EQ(broken, 1);
  EXPECT_TRUE(
      support::LoggedError(t.world, "assets/broken.glb: truncated: the header is cut short"));
  EXPECT_TRUE(support::LoggedError(t.world, "assets/missing.glb: "));
  EXPECT_FALSE(t.Obj("A").GetComponent<eng::ModelRenderer>()->asset());
}

}  // namespace

namespace {

TEST(ModelInScene, MaterialColoursAreSetByNameInTheSceneAndAtRunTime) {
  ModelScene t;
  ASSERT_TRUE(t.Load("S", R"(
objects:
  - name: Kid
    components:
      - {type: ModelRenderer, model: assets/figure.glb, color: [0.5, 1, 1, 1], materialColors: {Skin: [1, 0.5, 0.25, 1], Hat: [0, 0, 0, 1]}}
  - name: Plain
    components: [{type: ModelRenderer, model: assets/figure.glb}]
)"));
  t.Frames(1);
  auto& kid = *t.Obj("Kid").GetComponent<eng::ModelRenderer>();
  // The entry multiplies the renderer's colour; a material without one keeps the colour alone.
  EXPECT_EQ(kid.MaterialTint(0), glm::vec4(0.5f, 0.5f, 0.25f, 1.0f));
  EXPECT_EQ(kid.MaterialTint(-1), glm::vec4(0.5f, 1, 1, 1));
  // An entry for a material the model lacks is reported but does not refuse the scene.
  EXPECT_TRUE(
      support::LoggedError(t.world, "Kid: model 'assets/figure.glb' has no material 'Hat'"));

  // The operation and the field are reached by name through the class description, so their text
  // forms are tested rather than the C++ calls.
  const eng::OpInfo* op = kid.classInfo()->FindOp("SetMaterialColor");
  ASSERT_TRUE(op);
  const eng::FieldInfo* field = kid.classInfo()->FindField("materialColors");
  ASSERT_TRUE(field);
  auto& plain = *t.Obj("Plain").GetComponent<eng::ModelRenderer>();
  EXPECT_EQ(field->format(plain), "{}");
  EXPECT_TRUE(field->read(plain).empty);  // so dumps of scenes without it stay as they were
  struct Case {
    const char* text;
    const char* after;  // the field as dumps show it
  };
  // The calls add up: each `after` builds on the rows before it, so their order matters. The name
  // is what stands before the three or four numbers, blanks included, and a missing fourth becomes
  // 1. Two numbers, no name or a word in place of a number leave the field alone.
  const Case cases[] = {
      {"Skin 0.2 0.4 0.6", R"({"Skin": [0.2, 0.4, 0.6, 1], "Hat": [0, 0, 0, 1]})"},
      {"Skin 1 1 1 0.5", R"({"Skin": [1, 1, 1, 0.5], "Hat": [0, 0, 0, 1]})"},
      {"Blue Cloth 0 0 1",
       R"({"Skin": [1, 1, 1, 0.5], "Hat": [0, 0, 0, 1], "Blue Cloth": [0, 0, 1, 1]})"},
      // Refused with a line, the field untouched.
      {"Skin 0.2 0.4",
       R"({"Skin": [1, 1, 1, 0.5], "Hat": [0, 0, 0, 1], "Blue Cloth": [0, 0, 1, 1]})"},
      {"1 2 3", R"({"Skin": [1, 1, 1, 0.5], "Hat": [0, 0, 0, 1], "Blue Cloth": [0, 0, 1, 1]})"},
      {"Skin red", R"({"Skin": [1, 1, 1, 0.5], "Hat": [0, 0, 0, 1], "Blue Cloth": [0, 0, 1, 1]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    op->call(kid, eng::Arg(std::string(c.text)));
    EXPECT_EQ(field->format(kid), c.after);
  }
  EXPECT_TRUE(support::LoggedError(t.world, "Kid: ModelRenderer: SetMaterialColor 'Skin red': "));
  // The entry stays in the field even so; the log tells that no material takes it.
  EXPECT_TRUE(
      support::LoggedError(t.world, "Kid: model 'assets/figure.glb' has no material 'Blue Cloth'"));
  // The last accepted Skin entry times the renderer's colour: [1, 1, 1, 0.5] by [0.5, 1, 1, 1].
  EXPECT_EQ(kid.MaterialTint(0), glm::vec4(0.5f, 1, 1, 0.5f));

  // At load the field's form is checked: a list in place of a mapping, a colour of two numbers and
  // a name given twice each refuse the scene.
  for (const char* bad : {"materialColors: [1, 2]", "materialColors: {Skin: [1, 2]}",
                          "materialColors: {Skin: [1, 1, 1, 1], Skin: [0, 0, 0, 1]}"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(t.Load("Bad", std::string("objects: [{name: A, components: [{type: "
                                           "ModelRenderer, model: assets/figure.glb, ") +
                                   bad + "}]}]"));
  }
}

}  // namespace
