/*
 * Builds small glTF models in memory, as JSON plus one binary buffer, and packs them into .glb
 * bytes; it also makes PNG images and a piece of scene text. Each model builder starts from Base,
 * appends its data through the Doc methods and wires the accessor numbers they return into meshes,
 * skins and clips. Those numbers are positions in growing JSON arrays, so data must be added
 * before anything refers to it. Pack comes last and frames both parts as chunks.
 */
#include "tests/support/TestModels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace testmodels {

using nlohmann::json;

namespace {

// Fills up to a multiple of four, as .glb chunks need: 10 bytes become 12. JSON is filled with
// spaces because zero bytes would not parse.
void Pad(Bytes& b, std::uint8_t fill) {
  while (b.size() % 4) b.push_back(fill);
}

int AddView(Doc& d, const void* data, std::size_t bytes) {
  // Padding comes before the offset is read, so each view starts on a 4-byte boundary and
  // byteLength leaves the filler out: after 6 bytes at 0, the next view starts at 8.
  Pad(d.bin, 0);
  const std::size_t offset = d.bin.size();
  const auto* p = static_cast<const std::uint8_t*>(data);
  d.bin.insert(d.bin.end(), p, p + bytes);
  d.json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
  return static_cast<int>(d.json["bufferViews"].size()) - 1;
}

int Components(const std::string& type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4") return 4;
  return 16;
}

void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// glTF order x, y, z, w: 90 degrees about +x gives about (0.707, 0, 0, 0.707). The axis must have
// unit length.
json Quat(glm::vec3 axis, float degrees) {
  const float h = glm::radians(degrees) / 2;
  return {axis.x * std::sin(h), axis.y * std::sin(h), axis.z * std::sin(h), std::cos(h)};
}

std::vector<float> QuatKeys(glm::vec3 axis, float from, float to) {
  std::vector<float> v;
  for (float d : {from, to})
    for (const auto& x : Quat(axis, d)) v.push_back(x.get<float>());
  return v;
}

// Each channel gets its own sampler, all sharing the key times in input, so every output must hold
// as many keys as input has.
void AddClip(Doc& d, const std::string& name,
             const std::vector<std::tuple<int, std::string, int>>&
                 channels /* node, path, output accessor */,
             int input) {
  json anim = {{"name", name}, {"channels", json::array()}, {"samplers", json::array()}};
  for (const auto& [node, path, output] : channels) {
    anim["samplers"].push_back({{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
    anim["channels"].push_back(
        {{"sampler", anim["samplers"].size() - 1}, {"target", {{"node", node}, {"path", path}}}});
  }
  d.json["animations"].push_back(anim);
}

// The one buffer starts as an empty object; Pack adds its length once all data is in.
json Base() {
  return {{"asset", {{"version", "2.0"}, {"generator", "familydays tests"}}},
          {"buffers", json::array({json::object()})},
          {"bufferViews", json::array()},
          {"accessors", json::array()},
          {"scene", 0}};
}

}  // namespace

// The count is a whole-number division, so values must hold complete elements: 18 floats as VEC3
// make 6.
int Doc::AddFloats(const std::vector<float>& values, const char* type, bool minMax) {
  const int view = AddView(*this, values.data(), values.size() * sizeof(float));
  const int n = Components(type);
  nlohmann::json a = {{"bufferView", view},
                      {"componentType", 5126},
                      {"count", values.size() / static_cast<std::size_t>(n)},
                      {"type", type}};
  // glTF requires bounds for POSITION and for animation times, so those calls pass true. They are
  // kept per component: value 4 of a VEC3 list goes to 4 % 3 = 1, the second element's y.
  if (minMax) {
    std::vector<float> lo(n, INFINITY), hi(n, -INFINITY);
    for (std::size_t i = 0; i < values.size(); ++i) {
      lo[i % n] = std::min(lo[i % n], values[i]);
      hi[i % n] = std::max(hi[i % n], values[i]);
    }
    a["min"] = lo;
    a["max"] = hi;
  }
  json["accessors"].push_back(a);
  return static_cast<int>(json["accessors"].size()) - 1;
}

int Doc::AddIndices(const std::vector<std::uint16_t>& values) {
  const int view = AddView(*this, values.data(), values.size() * 2);
  json["accessors"].push_back({{"bufferView", view},
                               {"componentType", 5123},
                               {"count", values.size()},
                               {"type", "SCALAR"}});
  return static_cast<int>(json["accessors"].size()) - 1;
}

int Doc::AddJoints(const std::vector<std::uint8_t>& values) {
  const int view = AddView(*this, values.data(), values.size());
  json["accessors"].push_back({{"bufferView", view},
                               {"componentType", 5121},
                               {"count", values.size() / 4},
                               {"type", "VEC4"}});
  return static_cast<int>(json["accessors"].size()) - 1;
}

Bytes Doc::Pack() const {
  nlohmann::json j = json;
  Bytes bytes = bin;
  Pad(bytes, 0);
  // A byteLength set by the caller is kept. Otherwise it is the size before padding, which glTF
  // lets fall up to 3 bytes short of the chunk.
  if (!j["buffers"].empty() && j["buffers"][0].is_object() &&
      !j["buffers"][0].contains("byteLength"))
    j["buffers"][0]["byteLength"] = bin.size();
  const std::string text = j.dump();
  Bytes js(text.begin(), text.end());
  Pad(js, ' ');
  Bytes out;
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  Put32(out, 2);
  // JSON of 101 bytes and a buffer of 10 give 12 + 8 + 104 + 8 + 12 = 144. An empty buffer drops
  // its chunk, header included.
  Put32(out,
        static_cast<std::uint32_t>(12 + 8 + js.size() + (bytes.empty() ? 0 : 8 + bytes.size())));
  Put32(out, static_cast<std::uint32_t>(js.size()));
  // Low byte first, this reads JSON; the tag below reads BIN and a zero.
  Put32(out, 0x4E4F534A);
  out.insert(out.end(), js.begin(), js.end());
  if (!bytes.empty()) {
    Put32(out, static_cast<std::uint32_t>(bytes.size()));
    Put32(out, 0x004E4942);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

Doc FigureDoc() {
  Doc d;
  d.json = Base();
  // Rest pose (model space): hips (0,1,0), legs (+-0.2,1,0), spine (0,1.5,0), arms (+-0.4,1.5,0),
  // left hand (-0.9,1.5,0).
  const std::vector<glm::vec3> rest = {{0, 0, 0},       {0, 1, 0},       {-0.2f, 1, 0},
                                       {0.2f, 1, 0},    {0, 1.5f, 0},    {-0.4f, 1.5f, 0},
                                       {0.4f, 1.5f, 0}, {-0.9f, 1.5f, 0}};
  // Translations are relative to the parent and must add up to rest above: Hand.L's x is -0.4 -
  // 0.5 = -0.9.
  d.json["nodes"] = json::array({
      {{"name", "Figure"}, {"mesh", 0}, {"skin", 0}},
      {{"name", "Hips"}, {"translation", {0, 1, 0}}, {"children", {2, 3, 4}}},
      {{"name", "LegL"}, {"translation", {-0.2, 0, 0}}},
      {{"name", "LegR"}, {"translation", {0.2, 0, 0}}},
      {{"name", "Spine"}, {"translation", {0, 0.5, 0}}, {"children", {5, 6}}},
      {{"name", "ArmL"}, {"translation", {-0.4, 0, 0}}, {"children", {7}}},
      {{"name", "ArmR"}, {"translation", {0.4, 0, 0}}},
      {{"name", "Hand.L"}, {"translation", {-0.5, 0, 0}}},
  });
  d.json["scenes"] = json::array({{{"nodes", {0, 1}}}});
  const std::vector<float> positions = {-0.2f, 0,    0, 0.2f, 0, 0, -0.9f, 1.5f, 0,
                                        0.9f,  1.5f, 0, 0,    1, 0, 0,     2,    0};
  const std::vector<float> normals(18, 0.0f);
  std::vector<float> n = normals;
  for (int i = 0; i < 6; ++i) n[static_cast<std::size_t>(3 * i + 2)] = 1;
  // Skin joints: 0 Hips, 1 LegL, 2 LegR, 3 Spine, 4 ArmL, 5 ArmR, 6 Hand.L.
  const std::vector<std::uint8_t> joints = {1, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0,
                                            5, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
  std::vector<float> weights;
  // The first slot carries the full weight, so the zeros in the other three joint slots do not
  // bind the vertex to the hips.
  for (int i = 0; i < 6; ++i) weights.insert(weights.end(), {1, 0, 0, 0});
  const int pos = d.AddFloats(positions, "VEC3", true);
  const int nor = d.AddFloats(n, "VEC3");
  const int jnt = d.AddJoints(joints);
  const int wgt = d.AddFloats(weights, "VEC4");
  const int idx = d.AddIndices({0, 1, 4, 2, 3, 5});
  d.json["meshes"] = json::array(
      {{{"name", "FigureMesh"},
        {"primitives",
         {{{"attributes",
            {{"POSITION", pos}, {"NORMAL", nor}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wgt}}},
           {"indices", idx},
           {"material", 0}}}}}});
  d.json["materials"] = json::array(
      {{{"name", "Skin"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.9, 0.7, 0.6, 1}}}}}});
  std::vector<float> ibm;
  // Each matrix undoes its joint's rest position, so at rest the skin leaves the vertices in
  // place. The order must match the joints list.
  for (int node : {1, 2, 3, 4, 5, 6, 7}) {
    const glm::mat4 inv =
        glm::inverse(glm::translate(glm::mat4(1.0f), rest[static_cast<std::size_t>(node)]));
    ibm.insert(ibm.end(), glm::value_ptr(inv), glm::value_ptr(inv) + 16);
  }
  const int inv = d.AddFloats(ibm, "MAT4");
  d.json["skins"] =
      json::array({{{"joints", {1, 2, 3, 4, 5, 6, 7}}, {"inverseBindMatrices", inv}}});

  const int t01 = d.AddFloats({0, 1}, "SCALAR", true);
  // The feet are 1 below their leg joints. At time 1, +90 degrees about x takes the left foot from
  // (-0.2, 0, 0) to (-0.2, 1, -1), and -90 takes the right foot to (0.2, 1, 1).
  const int legL = d.AddFloats(QuatKeys({1, 0, 0}, 0, 90), "VEC4");
  const int legR = d.AddFloats(QuatKeys({1, 0, 0}, 0, -90), "VEC4");
  AddClip(d, "Walk", {{2, "rotation", legL}, {3, "rotation", legR}}, t01);
  AddClip(d, "Idle", {{1, "translation", d.AddFloats({0, 1, 0, 0, 1, 0}, "VEC3")}}, t01);
  AddClip(d, "Slide", {{1, "translation", d.AddFloats({2, 1, 0, 2, 1, 0}, "VEC3")}}, t01);
  // Both keys are equal, so the arms hold still, hanging down: the left hand vertex goes from
  // (-0.9, 1.5, 0) to (-0.4, 1, 0). The clip also takes Walk's leg tracks crossed over, so legs
  // driven by it turn the opposite way to Walk.
  const int armL = d.AddFloats(QuatKeys({0, 0, 1}, 90, 90), "VEC4");
  const int armR = d.AddFloats(QuatKeys({0, 0, 1}, -90, -90), "VEC4");
  AddClip(
      d, "Carry",
      {{5, "rotation", armL}, {6, "rotation", armR}, {2, "rotation", legR}, {3, "rotation", legL}},
      t01);
  // The right hand vertex lies on the axis of this turn and stays put; the clip shows in ArmR's
  // rotation, not in the vertex.
  AddClip(d, "Wave", {{6, "rotation", d.AddFloats(QuatKeys({1, 0, 0}, 0, 90), "VEC4")}}, t01);
  return d;
}

Doc DoorDoc() {
  Doc d;
  d.json = Base();
  d.json["nodes"] = json::array({
      {{"name", "House"}, {"mesh", 0}, {"children", {1}}},
      {{"name", "Door"}, {"mesh", 0}, {"translation", {1, 0, 0}}, {"scale", {0.5, 1, 0.1}}},
  });
  d.json["scenes"] = json::array({{{"nodes", {0}}}});
  // A unit cube: 8 corners, 12 triangles.
  std::vector<float> p;
  // Bits 0, 1 and 2 of c choose the signs of x, y and z: corner 5 is (0.5, -0.5, 0.5). The index
  // list below relies on this numbering.
  for (int c = 0; c < 8; ++c)
    p.insert(p.end(), {c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
  const int pos = d.AddFloats(p, "VEC3", true);
  // Two triangles per face, in the order -z, +z, -y, +y, -x, +x, wound counter-clockwise seen from
  // outside.
  const int idx = d.AddIndices({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
  d.json["meshes"] =
      json::array({{{"name", "Box"},
                    {"primitives", {{{"attributes", {{"POSITION", pos}}}, {"indices", idx}}}}}});
  const int t01 = d.AddFloats({0, 1}, "SCALAR", true);
  AddClip(d, "DoorOpen", {{1, "translation", d.AddFloats({1, 0, 0, 3, 0, 0}, "VEC3")}}, t01);
  return d;
}

Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // 8-bit RGBA, then a (wrong) CRC
  return b;
}

namespace {

// Bitwise CRC-32 as PNG uses it, returned before the final inversion, which Chunk does.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0xffffffffu) {
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
  }
  return crc;
}

// The length counts the data alone, while the CRC covers type and data, so an empty chunk such as
// IEND still carries a CRC over its type.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  const std::uint32_t crc = ~Crc(body.data(), body.size());
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
}

}  // namespace

// rgba must hold at least width * height * 4 bytes, as rows are copied out unchecked. A row plus
// its filter byte must fit a 16-bit block length, so width can be at most 16383.
Bytes Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes header;
  for (std::uint32_t v : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
    for (int i = 3; i >= 0; --i) header.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", header);
  // Rows with filter byte 0, in one stored deflate block per row (each under 64 KiB).
  Bytes raw;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
               rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
  }
  Bytes z = {0x78, 0x01};
  const std::size_t block = row + 1;
  // Each block is a flag byte, 1 on the last and 0 before it, then the length and its complement,
  // low byte first. For a width of 8, n is 33 and those four bytes are 21 00 DE FF in hex.
  for (std::size_t at = 0; at < raw.size(); at += block) {
    const std::size_t n = std::min(block, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                       static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  std::uint32_t a = 1, b = 0;
  // Adler-32 over the unpacked rows, filter bytes included. Reducing at each byte keeps both sums
  // below 65521, so each fits its 16-bit half.
  for (std::uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  const std::uint32_t adler = b << 16 | a;
  for (int i = 3; i >= 0; --i) z.push_back(static_cast<std::uint8_t>(adler >> (8 * i)));
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

Doc SignDoc() {
  Doc d;
  d.json = Base();
  d.json["nodes"] = json::array({{{"name", "Sign"}, {"mesh", 0}}});
  d.json["scenes"] = json::array({{{"nodes", {0}}}});
  const int pos =
      d.AddFloats({-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0}, "VEC3", true);
  const int nor = d.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
  // Texture v runs downwards in glTF, so the bottom corners get 1 and the image stands upright.
  const int uv = d.AddFloats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2");
  const int idx = d.AddIndices({0, 1, 2, 0, 2, 3});
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool red = (x + y) % 2 == 0;
      rgba.insert(rgba.end(), {255, static_cast<std::uint8_t>(red ? 0 : 255),
                               static_cast<std::uint8_t>(red ? 0 : 255), 255});
    }
  const Bytes png = Png(8, 8, rgba);
  Pad(d.bin, 0);
  const std::size_t at = d.bin.size();
  d.bin.insert(d.bin.end(), png.begin(), png.end());
  d.json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", png.size()}});
  d.json["images"] = {
      {{"bufferView", d.json["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
  d.json["textures"] = {{{"source", 0}}};
  d.json["materials"] = {
      {{"name", "Checker"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
  d.json["meshes"] =
      json::array({{{"name", "Quad"},
                    {"primitives",
                     {{{"attributes", {{"POSITION", pos}, {"NORMAL", nor}, {"TEXCOORD_0", uv}}},
                       {"indices", idx},
                       {"material", 0}}}}}});
  return d;
}

// side must be at least 2, as u and v divide by side - 1. With 256 the last vertex is 65535, the
// highest a 16-bit index holds.
Doc GridDoc(int side) {
  Doc d;
  d.json = Base();
  d.json["nodes"] = json::array({{{"name", "Grid"}, {"mesh", 0}}});
  d.json["scenes"] = json::array({{{"nodes", {0}}}});
  std::vector<float> p, n, uv;
  std::vector<std::uint16_t> idx;
  for (int z = 0; z < side; ++z)
    for (int x = 0; x < side; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(side - 1),
                  v = static_cast<float>(z) / static_cast<float>(side - 1);
      p.insert(p.end(), {u - 0.5f, 0.05f * std::sin(20 * u) * std::cos(20 * v), v - 0.5f});
      n.insert(n.end(), {0, 1, 0});
      uv.insert(uv.end(), {u, v});
      // The last row and column start no cell. With side 3, x = 1 and z = 0 give a = 1 and b = 4,
      // hence the upward-facing triangles 1, 4, 2 and 2, 4, 5.
      if (x + 1 < side && z + 1 < side) {
        const auto a = static_cast<std::uint16_t>(z * side + x);
        const auto b = static_cast<std::uint16_t>(a + side);
        idx.insert(idx.end(),
                   {a, b, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1), b,
                    static_cast<std::uint16_t>(b + 1)});
      }
    }
  const int pos = d.AddFloats(p, "VEC3", true);
  const int nor = d.AddFloats(n, "VEC3");
  const int tex = d.AddFloats(uv, "VEC2");
  const int ind = d.AddIndices(idx);
  d.json["meshes"] =
      json::array({{{"name", "Grid"},
                    {"primitives",
                     {{{"attributes", {{"POSITION", pos}, {"NORMAL", nor}, {"TEXCOORD_0", tex}}},
                       {"indices", ind}}}}}});
  return d;
}

// The folder must exist, as ofstream creates none. The temporary stream closes at the end of the
// statement, so the file can be read on return.
void Write(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void WriteAll(const std::string& folder) {
  for (const auto& [name, bytes] :
       {std::pair{"figure", Figure()}, std::pair{"door", Door()}, std::pair{"sign", Sign()}})
    Write(folder + "/" + name + ".glb", bytes);
}

std::string WalkerAssets(const std::string& layers) {
  return "  - name: Assets\n"
         "    active: false\n"
         "    children:\n"
         "      - name: Walker\n"
         "        components:\n"
         "          - type: AnimatorController\n"
         "            layers: " +
         layers + "\n";
}

}  // namespace testmodels
