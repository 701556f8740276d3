// The glTF parser is compiled here from the system's header, without its file system and its image
// coder: this loader reads no file at all (a .glb carries its buffers and images inside) and
// decodes pictures itself, after checking their size.
#include <fstream>  // the parser's writers need it, unused here

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <limits>

#include "engine/media/Model.h"

namespace eng {

// A linear search that gives the first node of that name in file order, so a later duplicate is
// not reachable by name; -1 when there is none.
int Model::FindNode(const std::string& name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns -1 for an unknown clip. Of two clips with the same name the earlier one is found.
int Model::FindClip(const std::string& name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Reads a PNG or JPEG from memory into out; an empty return means success, other text is the
// reason for refusal. With pixels false it stops after the size check and leaves rgba empty,
// though width and height are set.
std::string DecodePicture(const std::uint8_t* bytes, std::size_t size, int maxSide, bool pixels,
                          ModelImage& out) {
  // The decoder takes its length as an int, so a larger size must be turned away before the cast.
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return "the picture is too large";
  const int n = static_cast<int>(size);
  int w = 0, h = 0, comp = 0;
  // This reads only the picture's header, so the limit on its sides applies before memory for the
  // pixels is taken. A small file can declare a huge picture.
  if (!stbi_info_from_memory(bytes, n, &w, &h, &comp)) return "not a PNG or JPEG picture";
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return std::to_string(w) + "x" + std::to_string(h) + " pixels, past the limit of " +
           std::to_string(maxSide) + " a side";
  out.width = w;
  out.height = h;
  out.rgba.clear();
  if (!pixels) return {};
  // The last argument asks for four channels whatever the picture holds, so the buffer has width *
  // height * 4 bytes: a 2x3 picture gives 24. comp reports the source's own channel count and
  // plays no part in the size.
  unsigned char* decoded = stbi_load_from_memory(bytes, n, &w, &h, &comp, 4);
  if (!decoded) return std::string("the picture cannot be decoded (") + stbi_failure_reason() + ")";
  out.rgba.assign(decoded, decoded + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(decoded);
  return {};
}

namespace {

// Carries the reason for a refusal up to LoadModel, which returns it as text. It does not derive
// from std::exception, so handlers for that type do not catch it.
struct Refused {
  std::string what;
};
// Does not return, so the code after a failed check may rely on the check having held.
[[noreturn]] void Refuse(std::string what) {
  throw Refused{std::move(what)};
}

// Puts four bytes together with the lowest first, whatever the host's byte order or the pointer's
// alignment: 02 00 00 00 reads as 2. The caller makes sure that four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinChunk = 0x004E4942;

// The container's header and chunks, before the parser sees them.
void CheckContainer(const std::uint8_t* b, std::size_t size, const ModelLimits& lim,
                    std::size_t& jsonOffset, std::size_t& jsonSize) {
  // The checks go from the front of the file backwards, each making sure of the bytes that the
  // next one reads. Moving a read above its size check would run past a short file.
  if (size > lim.maxFileBytes)
    Refuse("the file is " + std::to_string(size) + " bytes, more than the limit of " +
           std::to_string(lim.maxFileBytes));
  if (size < 4 || std::memcmp(b, "glTF", 4) != 0)
    Refuse("not a binary glTF file (no 'glTF' magic)");
  if (size < 12) Refuse("truncated: the header is cut short");
  const std::uint32_t version = U32(b + 4);
  if (version != 2)
    Refuse("binary glTF version " + std::to_string(version) + " is not supported (2 needed)");
  // The declared length must match exactly, so trailing bytes are refused as well as a cut file.
  if (U32(b + 8) != size)
    Refuse("the header gives a length of " + std::to_string(U32(b + 8)) + " bytes, the file has " +
           std::to_string(size) + " (truncated?)");
  // 20 bytes are the 12 of the file header and the 8 of the first chunk's length and type.
  if (size < 20) Refuse("truncated: no JSON chunk");
  jsonSize = U32(b + 12);
  if (U32(b + 16) != kJsonChunk) Refuse("the first chunk is not JSON");
  jsonOffset = 20;
  // Compared by subtracting from size, which is at least 20 here; adding to a length taken from
  // the file could wrap where size_t is narrow.
  if (jsonSize > size - 20) Refuse("truncated: the JSON chunk runs past the end of the file");
  if (jsonSize > lim.maxJsonBytes)
    Refuse("the JSON chunk is " + std::to_string(jsonSize) + " bytes, more than the limit of " +
           std::to_string(lim.maxJsonBytes));
  std::size_t at = 20 + jsonSize;
  // Chunks start on multiples of 4: JSON of 5 bytes ends at 25, so the next chunk is looked for at
  // 28.
  at = (at + 3) & ~std::size_t(3);
  // The binary chunk is optional; a file that ends with its JSON passes.
  if (at < size) {
    if (size - at < 8) Refuse("truncated: a chunk header is cut short");
    const std::uint32_t length = U32(b + at), type = U32(b + at + 4);
    if (type != kBinChunk) Refuse("the second chunk is not a binary buffer");
    // The header check above guarantees 8 bytes after at, so this subtraction cannot go below
    // zero.
    if (length > size - at - 8) Refuse("truncated: the binary chunk runs past the end of the file");
  }
}

// The parser builds the whole document and walks it recursively, so depth, the number of values
// and the length of every top-level list are bounded on the raw text first.
void ScanJson(const char* s, std::size_t n, const ModelLimits& lim) {
  // One pass over the text without building anything. Depth 1 is the document's object, and depth
  // 2 is inside a list or object directly below it; topList tells that the one at depth 2 is a
  // list.
  int depth = 0;
  // Counted from punctuation, keys included: {"a":[1,2]} gives 1 at the start and one each for the
  // brace, the colon, the bracket and the comma, so 5.
  std::size_t values = 1;
  std::size_t entries = 0;  // of the top-level list being read
  bool inString = false, topList = false, anyInList = false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = s[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string. Brackets and commas inside
      // strings must not be counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        // The first element counts when something of it appears, and each comma adds one more. So
        // [] has 0 entries and [1,2,3] has 1 plus 2 commas.
        if (depth == 2 && topList && !anyInList) anyInList = true, entries = 1;
        break;
      case '{':
      case '[':
        // Must come before depth is raised: at depth 2 this bracket opens an element of the
        // top-level list. Afterwards the test for depth 2 asks instead whether the bracket opened
        // such a list itself.
        if (depth == 2 && topList && !anyInList) anyInList = true, entries = 1;
        if (++depth > lim.maxJsonDepth)
          Refuse("the JSON nests deeper than " + std::to_string(lim.maxJsonDepth) + " levels");
        if (depth == 2) topList = c == '[', anyInList = false, entries = 0;
        ++values;
        break;
      case '}':
      case ']':
        --depth;
        break;
      case ',':
        ++values;
        // Commas deeper inside an element are at depth 3 or more, and those of a top-level object
        // have topList false, so only the list's own separators count.
        if (depth == 2 && topList && ++entries > lim.maxEntries)
          Refuse("a top-level list has more than " + std::to_string(lim.maxEntries) + " entries");
        break;
      case ':':
        ++values;
        break;
      default:
        // A bare number or word can also be the first element; blanks and line breaks do not count
        // as one.
        if (depth == 2 && topList && !anyInList && c > ' ') anyInList = true, entries = 1;
        break;
    }
    // Tested at each character outside strings, so the scan stops soon after the limit is passed.
    if (values > lim.maxJsonValues)
      Refuse("the JSON holds more than " + std::to_string(lim.maxJsonValues) + " values");
  }
}

// Reaches LoadImage through the parser's user pointer, so it has to outlive the parse call.
struct ImageContext {
  bool decode = true;
  int maxSide = 4096;
};

// The parser calls this for each embedded picture. It hands the work to DecodePicture and reports
// a refusal through err and a false return, which LoadModel then turns into its own message.
// Without decoding, the image has its size but no pixels.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
  const auto& ctx = *static_cast<const ImageContext*>(user);
  ModelImage decoded;
  if (std::string e =
          DecodePicture(bytes, static_cast<std::size_t>(size), ctx.maxSide, ctx.decode, decoded);
      !e.empty()) {
    *err = "image " + std::to_string(index) + ": " + e;
    return false;
  }
  image->width = decoded.width;
  image->height = decoded.height;
  // DecodePicture asks for four 8-bit channels, so this holds for any source picture.
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded.rgba);
  return true;
}

// Files named by a buffer or image are never read; the parser asks here and is told no.
struct FileAsked {
  std::string path;
};
// Notes the first path asked for, then denies it. LoadModel looks at that note after the parse to
// name the file in its refusal.
bool NoFileExists(const std::string& path, void* user) {
  auto& asked = *static_cast<FileAsked*>(user);
  if (asked.path.empty()) asked.path = path;
  return false;
}
// Hands the path back unexpanded, so the path noted is the one the parser formed.
std::string SamePath(const std::string& path, void*) {
  return path;
}
// Notes the path too, which covers a read that was not preceded by a question whether the file
// exists.
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void* user) {
  NoFileExists(path, user);
  *err = "not read";
  return false;
}
bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  *err = "not written";
  return false;
}

// Accepts 0 to size - 1: with 3 entries, 2 passes while 3 and -1 are refused. Where -1 means a
// missing optional reference, the caller must test for that before calling.
template <class T>
void CheckIndex(int i, const std::vector<T>& list, const std::string& what, const char* kind) {
  if (i < 0 || static_cast<std::size_t>(i) >= list.size())
    Refuse(what + ": " + kind + " " + std::to_string(i) + " does not exist (the file has " +
           std::to_string(list.size()) + ")");
}

// True for an empty list, so a field left out of the file passes.
bool Finite(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

// An accessor whose elements are read as floats (normalised integers scaled to [0, 1] or
// [-1, 1]) or as unsigned integers.
class Reader {
 public:
  // All range checks happen here, once, so Float and Uint can read without any. The reader keeps a
  // pointer into the model's buffer, so the model must outlive it and its buffer must not change.
  Reader(const tinygltf::Model& m, int index, const std::string& what) : what_(what) {
    CheckIndex(index, m.accessors, what, "accessor");
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    what_ = what + " (accessor " + std::to_string(index) + ")";
    if (a.sparse.isSparse) Refuse(what_ + ": sparse accessors are not supported");
    if (a.bufferView < 0) Refuse(what_ + ": has no buffer view");
    CheckIndex(a.bufferView, m.bufferViews, what_, "buffer view");
    const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    CheckIndex(v.buffer, m.buffers, what_, "buffer");
    const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
    components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (components_ <= 0) Refuse(what_ + ": unknown element type " + std::to_string(a.type));
    // With double and signed int refused, unsigned int is the one type left for the default case
    // in Float.
    if (componentSize_ <= 0 || a.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE ||
        a.componentType == TINYGLTF_COMPONENT_TYPE_INT)
      Refuse(what_ + ": unknown component type " + std::to_string(a.componentType));
    componentType_ = a.componentType;
    normalized_ = a.normalized;
    type_ = a.type;
    count_ = a.count;
    const std::size_t element = std::size_t(components_) * std::size_t(componentSize_);
    // A stride of 0 means packed elements: three floats then lie 12 bytes apart.
    stride_ = v.byteStride ? v.byteStride : element;
    // An explicit stride must hold a whole element, so elements cannot overlap, and be a multiple
    // of 4 up to 252.
    if (v.byteStride && (v.byteStride < element || v.byteStride > 252 || v.byteStride % 4))
      Refuse(what_ + ": byte stride " + std::to_string(v.byteStride) +
             " does not fit its elements");
    // The offset is checked first so that the subtraction cannot wrap.
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
      Refuse(what_ + ": buffer view " + std::to_string(a.bufferView) +
             " runs past the end of its buffer");
    // Refused here because the test below takes count_ - 1. That test divides before it
    // multiplies, so a huge count cannot overflow. With stride and element of 12 and 36 bytes
    // left, 3 elements need 2 * 12 + 12 = 36 and fit; 4 need 48 and are refused.
    if (count_ == 0) Refuse(what_ + ": has no elements");
    // Every element, the last one's full size included, lies inside the view.
    if (a.byteOffset > v.byteLength || (count_ - 1) > (v.byteLength - a.byteOffset) / stride_ ||
        (count_ - 1) * stride_ + element > v.byteLength - a.byteOffset)
      Refuse(what_ + ": " + std::to_string(count_) + " elements run past the end of buffer view " +
             std::to_string(a.bufferView));
    // Measured from the buffer's start, for the first element and for the step to each next one,
    // which together covers every element.
    if ((a.byteOffset + v.byteOffset) % std::size_t(componentSize_) ||
        stride_ % std::size_t(componentSize_))
      Refuse(what_ + ": elements are not aligned to their component size");
    base_ = data.data() + v.byteOffset + a.byteOffset;
  }

  std::size_t count() const { return count_; }
  int type() const { return type_; }
  int componentType() const { return componentType_; }
  const std::string& what() const { return what_; }

  // Both the element's shape and its component type must fit. Callers run this before reading,
  // since Float, Uint and Vec do not check the component number they are given.
  void Expect(int type, std::initializer_list<int> componentTypes, const char* described) const {
    if (type_ != type || std::find(componentTypes.begin(), componentTypes.end(), componentType_) ==
                             componentTypes.end())
      Refuse(what_ + ": expected " + described);
  }
  // Vertex attributes are parallel lists, so each must be as long as the positions.
  void ExpectCount(std::size_t n) const {
    if (count_ != n)
      Refuse(what_ + ": has " + std::to_string(count_) + " elements, " + std::to_string(n) +
             " expected");
  }

  // Element i and component c must lie inside the accessor. The bytes are copied out with memcpy
  // because the buffer is a plain byte array.
  float Float(std::size_t i, int c) const {
    const std::uint8_t* p = base_ + i * stride_ + std::size_t(c) * std::size_t(componentSize_);
    switch (componentType_) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized_ ? *p / 255.0f : *p;
      case TINYGLTF_COMPONENT_TYPE_BYTE:
        // -128 / 127 falls just below -1, so it is raised to -1; 127 gives exactly 1. The 16-bit
        // case below works alike.
        return normalized_ ? std::max(static_cast<std::int8_t>(*p) / 127.0f, -1.0f)
                           : static_cast<std::int8_t>(*p);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t u;
        std::memcpy(&u, p, 2);
        return normalized_ ? u / 65535.0f : u;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t s;
        std::memcpy(&s, p, 2);
        return normalized_ ? std::max(s / 32767.0f, -1.0f) : s;
      }
      default: {
        std::uint32_t u;
        std::memcpy(&u, p, 4);
        // A float holds whole numbers exactly only up to 2^24, so exact indexes are read through
        // Uint.
        return static_cast<float>(u);
      }
    }
  }
  // Gives the stored bits without sign or scaling, so it suits only the unsigned types its callers
  // have asked for through Expect.
  std::uint32_t Uint(std::size_t i, int c) const {
    const std::uint8_t* p = base_ + i * stride_ + std::size_t(c) * std::size_t(componentSize_);
    if (componentSize_ == 1) return *p;
    if (componentSize_ == 2) {
      std::uint16_t u;
      std::memcpy(&u, p, 2);
      return u;
    }
    std::uint32_t u;
    std::memcpy(&u, p, 4);
    return u;
  }
  // Finite floats, or refused.
  template <int N>
  glm::vec<N, float> Vec(std::size_t i) const {
    // N must not be more than the components of an element. A NaN or infinity is stopped here, so
    // vectors read this way need no later test.
    glm::vec<N, float> v(0.0f);
    for (int c = 0; c < N; ++c) {
      v[c] = Float(i, c);
      if (!std::isfinite(v[c]))
        Refuse(what_ + ": element " + std::to_string(i) + " is not a finite number");
    }
    return v;
  }

 private:
  std::string what_;
  // Points at the first element, with the view's and the accessor's offsets already added; not
  // owned.
  const std::uint8_t* base_ = nullptr;
  std::size_t count_ = 0, stride_ = 0;
  int components_ = 0, componentSize_ = 0, componentType_ = 0, type_ = 0;
  bool normalized_ = false;
};

constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;
constexpr int kU8 = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
constexpr int kU16 = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
constexpr int kU32 = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
constexpr int kI8 = TINYGLTF_COMPONENT_TYPE_BYTE;
constexpr int kI16 = TINYGLTF_COMPONENT_TYPE_SHORT;

// Refuses what the readers after it do not handle: other versions, required extensions and data
// outside the file. It runs before them so that they can take embedded buffers and pictures for
// granted.
void CheckDocument(const tinygltf::Model& m, const ModelLimits& lim) {
  const std::string& v = m.asset.version;
  if (v.empty()) Refuse("asset: no version");
  // rfind at position 0 is a prefix test: 2.0 and 2.1 pass, 20 does not.
  if (v.rfind("2.", 0) != 0) Refuse("glTF version '" + v + "' is not supported (2.0 needed)");
  if (!m.asset.minVersion.empty() && m.asset.minVersion != "2.0")
    Refuse("asset: needs at least glTF version '" + m.asset.minVersion + "' (2.0 supported)");
  // Refuses at the first entry; an extension the file only uses, without requiring it, is let
  // through.
  for (const std::string& e : m.extensionsRequired)
    Refuse("requires the extension '" + e + "', which is not supported");
  for (std::size_t i = 0; i < m.buffers.size(); ++i) {
    const tinygltf::Buffer& b = m.buffers[i];
    if (!b.uri.empty())
      Refuse("buffer " + std::to_string(i) +
             ": names an outside resource; a .glb carries its buffer inside");
  }
  for (std::size_t i = 0; i < m.images.size(); ++i)
    if (!m.images[i].uri.empty() || m.images[i].bufferView < 0)
      Refuse("image " + std::to_string(i) +
             ": names an outside resource; a .glb carries its pictures inside");
  // The limit of ScanJson is applied again to the lists as parsed.
  const std::size_t lists[] = {m.accessors.size(),   m.animations.size(), m.buffers.size(),
                               m.bufferViews.size(), m.materials.size(),  m.meshes.size(),
                               m.nodes.size(),       m.textures.size(),   m.images.size(),
                               m.skins.size(),       m.samplers.size(),   m.scenes.size()};
  for (std::size_t n : lists)
    if (n > lim.maxEntries)
      Refuse("a list holds " + std::to_string(n) + " entries, more than the limit of " +
             std::to_string(lim.maxEntries));
}

// An empty list means the field was left out, so the fallback stands in; ReadNodes has already
// refused other sizes.
glm::vec3 Vec3Of(const std::vector<double>& v, glm::vec3 fallback) {
  return v.size() == 3 ? glm::vec3(v[0], v[1], v[2]) : fallback;
}

// Copies the nodes, links parents to children and proves that they form trees. The order it
// builds, parents before children, is what ComputeBounds and Animator::Pose rely on when they take
// a parent's result for its child.
void ReadNodes(const tinygltf::Model& m, Model& out) {
  const std::size_t n = m.nodes.size();
  out.nodes.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const tinygltf::Node& src = m.nodes[i];
    ModelTreeNode& node = out.nodes[i];
    const std::string what = "node " + std::to_string(i);
    node.name = src.name;
    // -1 means no mesh; any other negative number goes to CheckIndex and is refused.
    if (src.mesh >= 0 || src.mesh < -1) CheckIndex(src.mesh, m.meshes, what, "mesh");
    if (src.skin >= 0 || src.skin < -1) CheckIndex(src.skin, m.skins, what, "skin");
    node.mesh = src.mesh;
    node.skin = src.skin;
    // ReadSkins indexes the meshes with node.mesh for each skinned node and counts on this check.
    if (node.skin >= 0 && node.mesh < 0) Refuse(what + ": has a skin but no mesh");
    const bool trsOk = (src.translation.empty() || src.translation.size() == 3) &&
                       (src.rotation.empty() || src.rotation.size() == 4) &&
                       (src.scale.empty() || src.scale.size() == 3) &&
                       (src.matrix.empty() || src.matrix.size() == 16);
    if (!trsOk || !Finite(src.translation) || !Finite(src.rotation) || !Finite(src.scale) ||
        !Finite(src.matrix))
      Refuse(what + ": a translation, rotation, scale or matrix of the wrong size or not finite");
    if (!src.matrix.empty()) {
      glm::mat4 mat;
      // The file and glm both store matrices column by column, so the 16 numbers are copied in
      // sequence.
      for (int k = 0; k < 16; ++k) glm::value_ptr(mat)[k] = static_cast<float>(src.matrix[k]);
      glm::vec3 skew;
      glm::vec4 perspective;
      // Splits the matrix into the same three parts a node otherwise gives directly; skew and
      // perspective are computed but not kept.
      if (!glm::decompose(mat, node.scale, node.rotation, node.translation, skew, perspective))
        Refuse(what + ": its matrix is not a transform");
    } else {
      node.translation = Vec3Of(src.translation, glm::vec3(0.0f));
      node.scale = Vec3Of(src.scale, glm::vec3(1.0f));
      if (src.rotation.size() == 4) {
        // The file stores x, y, z, w, while this constructor takes w first: [0, 0, 0, 1] becomes
        // the identity.
        glm::quat q(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                    static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]));
        const float len = glm::length(q);
        // Written as a negation so that a NaN length fails too. The division below then gives a
        // unit quaternion even from a slightly rounded one.
        if (!(len > 1e-6f) || !std::isfinite(len))
          Refuse(what + ": its rotation is not a rotation");
        node.rotation = q / len;
      }
    }
    for (int c : src.children) {
      CheckIndex(c, m.nodes, what + " child", "node");
      if (static_cast<std::size_t>(c) == i) Refuse(what + ": is its own child");
      // All nodes were created up front, so a child can be given its parent before the loop
      // reaches it.
      ModelTreeNode& child = out.nodes[static_cast<std::size_t>(c)];
      // Also catches a child listed twice by the same node.
      if (child.parent >= 0)
        Refuse("the nodes are not a tree: node " + std::to_string(c) + " has two parents (" +
               std::to_string(child.parent) + " and " + std::to_string(i) + ")");
      child.parent = static_cast<int>(i);
      node.children.push_back(c);
    }
  }
  // Every node has at most one parent; the tree holds iff every node is reached from a root.
  std::vector<int> roots;
  for (std::size_t i = 0; i < n; ++i)
    if (out.nodes[i].parent < 0) roots.push_back(static_cast<int>(i));
  out.order.clear();
  out.order.reserve(n);
  for (int r : roots) {
    // The list serves as its own queue: k starts at the root just added and runs until no new
    // children appear. With at most one parent each, no node enters twice, so the loop ends.
    out.order.push_back(r);
    for (std::size_t k = out.order.size() - 1; k < out.order.size(); ++k)
      for (int c : out.nodes[static_cast<std::size_t>(out.order[k])].children)
        out.order.push_back(c);
  }
  // Nodes in a cycle all have parents, so no root leads to them. Nodes 0 and 1 naming each other
  // give no roots, an order of length 0, and 0 is not 2.
  if (out.order.size() != n) Refuse("the nodes are not a tree: some nodes form a cycle");

  if (!m.scenes.empty()) {
    // Without a default scene the first one is taken.
    int s = m.defaultScene < 0 ? 0 : m.defaultScene;
    CheckIndex(s, m.scenes, "the default scene", "scene");
    for (int r : m.scenes[static_cast<std::size_t>(s)].nodes) {
      CheckIndex(r, m.nodes, "scene " + std::to_string(s), "node");
      // A scene may list only nodes without a parent; a child would otherwise be reached twice, by
      // itself and through its parent.
      if (out.nodes[static_cast<std::size_t>(r)].parent >= 0)
        Refuse("scene " + std::to_string(s) + ": node " + std::to_string(r) +
               " is a child of another node");
      out.roots.push_back(r);
    }
    // The other scenes are not kept, yet their node numbers must be valid as well.
    for (std::size_t k = 0; k < m.scenes.size(); ++k)
      for (int r : m.scenes[k].nodes) CheckIndex(r, m.nodes, "scene " + std::to_string(k), "node");
  } else {
    out.roots = roots;
  }
}

// Picture sizes are copied in either mode, pixels only when geometry is wanted. The image list
// keeps the file's positions, so a material can refer to it by index.
void ReadImagesAndMaterials(const tinygltf::Model& m, Model& out, bool geometry) {
  out.images.resize(m.images.size());
  for (std::size_t i = 0; i < m.images.size(); ++i) {
    out.images[i].width = m.images[i].width;
    out.images[i].height = m.images[i].height;
    if (geometry) out.images[i].rgba = m.images[i].image;
  }
  for (std::size_t i = 0; i < m.textures.size(); ++i) {
    const tinygltf::Texture& t = m.textures[i];
    const std::string what = "texture " + std::to_string(i);
    if (t.source != -1) CheckIndex(t.source, m.images, what, "image");
    // The sampler index must be valid, but only the texture's image is carried into the materials.
    if (t.sampler != -1) CheckIndex(t.sampler, m.samplers, what, "sampler");
  }
  out.materials.resize(m.materials.size());
  for (std::size_t i = 0; i < m.materials.size(); ++i) {
    const tinygltf::Material& src = m.materials[i];
    const std::string what = "material " + std::to_string(i);
    const auto& pbr = src.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() != 4 || !Finite(pbr.baseColorFactor) ||
        !std::isfinite(pbr.roughnessFactor))
      Refuse(what + ": base colour or roughness is not four (or one) finite numbers");
    ModelMaterial& mat = out.materials[i];
    mat.name = src.name;
    mat.baseColor = glm::vec4(pbr.baseColorFactor[0], pbr.baseColorFactor[1],
                              pbr.baseColorFactor[2], pbr.baseColorFactor[3]);
    // Roughness is brought into 0 to 1; the base colour is taken as it stands.
    mat.roughness = static_cast<float>(std::clamp(pbr.roughnessFactor, 0.0, 1.0));
    if (pbr.baseColorTexture.index != -1) {
      CheckIndex(pbr.baseColorTexture.index, m.textures, what, "texture");
      if (pbr.baseColorTexture.texCoord != 0)
        Refuse(what + ": only texture coordinates set 0 are supported");
      // Goes straight from the texture to its image; a texture that has no image passes its -1 on.
      mat.image = m.textures[static_cast<std::size_t>(pbr.baseColorTexture.index)].source;
    }
  }
}

// Gives the accessor number of a vertex attribute, or -1 when the primitive lacks it.
int Attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// Checks and copies the triangles of each mesh. Without geometry the layouts, positions, weights
// and indices are still checked and the bounds computed, but vertex data is not kept, apart from
// the joints that ReadSkins needs.
void ReadMeshes(const tinygltf::Model& m, Model& out, const ModelLoadOptions& opt) {
  out.meshes.resize(m.meshes.size());
  for (std::size_t mi = 0; mi < m.meshes.size(); ++mi) {
    ModelMesh& mesh = out.meshes[mi];
    mesh.name = m.meshes[mi].name;
    for (std::size_t pi = 0; pi < m.meshes[mi].primitives.size(); ++pi) {
      const tinygltf::Primitive& src = m.meshes[mi].primitives[pi];
      const std::string what = "mesh " + std::to_string(mi) + " primitive " + std::to_string(pi);
      // -1 is a mode left unset, which the format takes as triangles.
      if (src.mode != -1 && src.mode != TINYGLTF_MODE_TRIANGLES)
        Refuse(what + ": only triangles are supported (mode " + std::to_string(src.mode) + ")");
      if (src.material != -1) CheckIndex(src.material, m.materials, what, "material");
      ModelPrimitive prim;
      prim.material = src.material;
      const int posIndex = Attribute(src, "POSITION");
      if (posIndex < 0) Refuse(what + ": has no POSITION");
      Reader pos(m, posIndex, what + " POSITION");
      pos.Expect(TINYGLTF_TYPE_VEC3, {kFloat}, "three floats");
      // The position count is the vertex count that the other attributes and the indices are held
      // to.
      const std::size_t n = pos.count();
      if (n > opt.limits.maxVertices)
        Refuse(what + ": " + std::to_string(n) + " vertices, more than the limit of " +
               std::to_string(opt.limits.maxVertices));
      // An inverted box, so the first point sets both ends. Reader refuses an accessor without
      // elements, so at least one point follows.
      prim.min = glm::vec3(INFINITY);
      prim.max = glm::vec3(-INFINITY);
      for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 p = pos.Vec<3>(i);
        prim.min = glm::min(prim.min, p);
        prim.max = glm::max(prim.max, p);
        if (opt.geometry) prim.positions.push_back(p);
      }
      if (int a = Attribute(src, "NORMAL"); a >= 0) {
        Reader r(m, a, what + " NORMAL");
        r.Expect(TINYGLTF_TYPE_VEC3, {kFloat}, "three floats");
        r.ExpectCount(n);
        if (opt.geometry)
          for (std::size_t i = 0; i < n; ++i) prim.normals.push_back(r.Vec<3>(i));
      }
      if (int a = Attribute(src, "TEXCOORD_0"); a >= 0) {
        Reader r(m, a, what + " TEXCOORD_0");
        r.Expect(TINYGLTF_TYPE_VEC2, {kFloat, kU8, kU16}, "two floats or normalised integers");
        r.ExpectCount(n);
        if (opt.geometry)
          for (std::size_t i = 0; i < n; ++i) prim.uvs.push_back(r.Vec<2>(i));
      }
      const int ja = Attribute(src, "JOINTS_0"), wa = Attribute(src, "WEIGHTS_0");
      // One without the other cannot be used, so exactly one of them being present is refused.
      if ((ja >= 0) != (wa >= 0)) Refuse(what + ": JOINTS_0 and WEIGHTS_0 come together");
      if (ja >= 0) {
        Reader j(m, ja, what + " JOINTS_0");
        j.Expect(TINYGLTF_TYPE_VEC4, {kU8, kU16}, "four unsigned bytes or shorts");
        j.ExpectCount(n);
        Reader w(m, wa, what + " WEIGHTS_0");
        w.Expect(TINYGLTF_TYPE_VEC4, {kFloat, kU8, kU16}, "four floats or normalised integers");
        w.ExpectCount(n);
        for (std::size_t i = 0; i < n; ++i) {
          glm::u8vec4 joints;
          for (int c = 0; c < 4; ++c) {
            const std::uint32_t v = j.Uint(i, c);
            // The second test keeps the number within the byte it is stored in, even if the limit
            // is set higher.
            if (v >= opt.limits.maxJoints || v > 255)
              Refuse(what + " JOINTS_0: joint " + std::to_string(v) + " past the limit of " +
                     std::to_string(opt.limits.maxJoints) + " joints");
            joints[c] = static_cast<std::uint8_t>(v);
          }
          glm::vec4 weight = w.Vec<4>(i);
          const float sum = weight.x + weight.y + weight.z + weight.w;
          // Dividing by the sum below needs it clearly above zero. Weights 2, 1, 1, 0 have the sum
          // 4 and become 0.5, 0.25, 0.25, 0.
          if (!(sum > 1e-6f) || glm::any(glm::lessThan(weight, glm::vec4(0.0f))))
            Refuse(what + " WEIGHTS_0: vertex " + std::to_string(i) +
                   " has negative weights or none");
          if (opt.geometry) {
            prim.joints.push_back(joints);
            prim.weights.push_back(weight / sum);
          } else {
            prim.joints.push_back(joints);  // kept for the skins' joint-range check
          }
        }
      }
      if (src.indices >= 0 || src.indices < -1) {
        Reader r(m, src.indices, what + " indices");
        r.Expect(TINYGLTF_TYPE_SCALAR, {kU8, kU16, kU32}, "unsigned integers");
        if (r.count() > opt.limits.maxIndices)
          Refuse(what + ": " + std::to_string(r.count()) + " indices, more than the limit of " +
                 std::to_string(opt.limits.maxIndices));
        if (r.count() % 3) Refuse(what + ": the index count is not a multiple of 3");
        for (std::size_t i = 0; i < r.count(); ++i) {
          const std::uint32_t v = r.Uint(i, 0);
          // Checked in both modes, so whoever draws can use the indices on the positions directly.
          if (v >= n)
            Refuse(what + ": index " + std::to_string(v) + " at " + std::to_string(i) +
                   " is past the " + std::to_string(n) + " vertices");
          if (opt.geometry) prim.indices.push_back(v);
        }
      } else {
        if (n % 3) Refuse(what + ": the vertex count is not a multiple of 3 (no indices)");
        if (opt.geometry)
          for (std::size_t i = 0; i < n; ++i) prim.indices.push_back(static_cast<std::uint32_t>(i));
      }
      mesh.primitives.push_back(std::move(prim));
    }
  }
}

// Must run after ReadNodes and ReadMeshes, because its last part compares the joint numbers in the
// vertices with the skins their nodes name.
void ReadSkins(const tinygltf::Model& m, Model& out, const ModelLimits& lim) {
  out.skins.resize(m.skins.size());
  for (std::size_t si = 0; si < m.skins.size(); ++si) {
    const tinygltf::Skin& src = m.skins[si];
    const std::string what = "skin " + std::to_string(si);
    if (src.joints.empty()) Refuse(what + ": has no joints");
    if (src.joints.size() > lim.maxJoints)
      Refuse(what + ": " + std::to_string(src.joints.size()) + " joints, more than the limit of " +
             std::to_string(lim.maxJoints));
    // Marks the nodes already used as joints of this skin; another skin may use the same ones.
    std::vector<bool> seen(m.nodes.size(), false);
    for (int j : src.joints) {
      CheckIndex(j, m.nodes, what + " joint", "node");
      if (seen[static_cast<std::size_t>(j)])
        Refuse(what + ": node " + std::to_string(j) + " is a joint twice");
      seen[static_cast<std::size_t>(j)] = true;
    }
    if (src.skeleton != -1) CheckIndex(src.skeleton, m.nodes, what + " skeleton", "node");
    ModelSkin& skin = out.skins[si];
    skin.joints = src.joints;
    // Identity matrices stand when the file gives none.
    skin.inverseBind.assign(src.joints.size(), glm::mat4(1.0f));
    if (src.inverseBindMatrices != -1) {
      Reader r(m, src.inverseBindMatrices, what + " inverse bind matrices");
      r.Expect(TINYGLTF_TYPE_MAT4, {kFloat}, "4x4 float matrices");
      // Matrices and joints are paired by position, so the counts must agree.
      if (r.count() != src.joints.size())
        Refuse(what + ": " + std::to_string(src.joints.size()) + " joints but " +
               std::to_string(r.count()) + " inverse bind matrices");
      for (std::size_t i = 0; i < r.count(); ++i)
        for (int k = 0; k < 16; ++k) {
          const float f = r.Float(i, k);
          if (!std::isfinite(f)) Refuse(what + ": an inverse bind matrix is not finite");
          glm::value_ptr(skin.inverseBind[i])[k] = f;
        }
    }
  }
  // A skinned mesh's joint indexes stay inside the skin that draws it.
  for (std::size_t i = 0; i < out.nodes.size(); ++i) {
    const ModelTreeNode& node = out.nodes[i];
    if (node.skin < 0) continue;
    const std::size_t joints = out.skins[static_cast<std::size_t>(node.skin)].joints.size();
    for (const ModelPrimitive& p : out.meshes[static_cast<std::size_t>(node.mesh)].primitives)
      for (const glm::u8vec4& j : p.joints)
        if (std::size_t(glm::max(glm::max(j.x, j.y), glm::max(j.z, j.w))) >= joints)
          Refuse("node " + std::to_string(i) + ": mesh " + std::to_string(node.mesh) +
                 " names a joint past the " + std::to_string(joints) + " of skin " +
                 std::to_string(node.skin));
  }
  // The joints were kept only for the check above, so a load without geometry drops them now.
  if (!out.geometry)
    for (ModelMesh& mesh : out.meshes)
      for (ModelPrimitive& p : mesh.primitives) p.joints.clear();
}

// Turns each animation into a clip whose channels hold their own key times and values. All
// channels are checked in full here, so key times can be taken as finite and in rising or equal
// order later.
void ReadClips(const tinygltf::Model& m, Model& out, const ModelLimits& lim) {
  for (std::size_t ai = 0; ai < m.animations.size(); ++ai) {
    const tinygltf::Animation& src = m.animations[ai];
    const std::string what = "animation " + std::to_string(ai);
    ModelClip clip;
    // An unnamed animation gets a name from its position, such as Clip0, so that FindClip can find
    // it.
    clip.name = src.name.empty() ? "Clip" + std::to_string(ai) : src.name;
    for (std::size_t ci = 0; ci < src.channels.size(); ++ci) {
      const tinygltf::AnimationChannel& ch = src.channels[ci];
      const std::string cw = what + " channel " + std::to_string(ci);
      CheckIndex(ch.sampler, src.samplers, cw, "sampler");
      CheckIndex(ch.target_node, m.nodes, cw, "node");
      ModelChannel out_ch;
      out_ch.node = ch.target_node;
      // Translation and scale have three components; only rotation changes this to four.
      int type = TINYGLTF_TYPE_VEC3;
      if (ch.target_path == "translation")
        out_ch.path = ChannelPath::Translation;
      else if (ch.target_path == "rotation")
        out_ch.path = ChannelPath::Rotation, type = TINYGLTF_TYPE_VEC4;
      else if (ch.target_path == "scale")
        out_ch.path = ChannelPath::Scale;
      else if (ch.target_path == "weights")
        continue;  // morph weights are not drawn
      else
        Refuse(cw + ": unknown target path '" + ch.target_path + "'");
      const tinygltf::AnimationSampler& s = src.samplers[static_cast<std::size_t>(ch.sampler)];
      if (s.interpolation == "LINEAR")
        out_ch.interpolation = Interpolation::Linear;
      else if (s.interpolation == "STEP")
        out_ch.interpolation = Interpolation::Step;
      else if (s.interpolation == "CUBICSPLINE")
        out_ch.interpolation = Interpolation::CubicSpline;
      else
        Refuse(cw + ": unknown interpolation '" + s.interpolation + "'");
      Reader in(m, s.input, cw + " input");
      in.Expect(TINYGLTF_TYPE_SCALAR, {kFloat}, "float key times");
      if (in.count() > lim.maxKeyframes)
        Refuse(cw + ": " + std::to_string(in.count()) + " keys, more than the limit of " +
               std::to_string(lim.maxKeyframes));
      Reader val(m, s.output, cw + " output");
      if (out_ch.path == ChannelPath::Rotation)
        val.Expect(type, {kFloat, kI8, kU8, kI16, kU16}, "four floats or normalised integers");
      else
        val.Expect(type, {kFloat}, "three floats");
      // A cubic spline stores three values per key, an incoming tangent, the value and an outgoing
      // tangent, so 4 keys need 12 values.
      const std::size_t per = out_ch.interpolation == Interpolation::CubicSpline ? 3 : 1;
      if (val.count() != in.count() * per)
        Refuse(cw + ": " + std::to_string(in.count()) + " key times but " +
               std::to_string(val.count()) + " values (" + std::to_string(in.count() * per) +
               " expected)");
      // Starts at 0 and follows the keys, so each is compared with the one before. Equal
      // neighbours pass; 0, 0.5, 0.4 is refused at the third.
      float last = 0.0f;
      for (std::size_t i = 0; i < in.count(); ++i) {
        const float t = in.Float(i, 0);
        if (!std::isfinite(t) || t < 0.0f || t < last || t > 3600.0f)
          Refuse(cw + ": key time " + std::to_string(i) +
                 " is negative, not finite, past an hour or earlier than the one before");
        last = t;
        out_ch.times.push_back(t);
      }
      for (std::size_t i = 0; i < val.count(); ++i) {
        // Three-part values are padded with 0 so that all kinds of channel share one list type.
        glm::vec4 v =
            out_ch.path == ChannelPath::Rotation ? val.Vec<4>(i) : glm::vec4(val.Vec<3>(i), 0.0f);
        out_ch.values.push_back(v);
      }
      // A clip lasts until the latest key of its kept channels: ends at 1.5 and 2 give 2. Skipped
      // weight channels do not count.
      clip.length = std::max(clip.length, last);
      clip.channels.push_back(std::move(out_ch));
    }
    out.clips.push_back(std::move(clip));
  }
}

// Scale applies first, then rotation, then translation; another order would move or skew the
// children differently.
glm::mat4 Local(const ModelTreeNode& n) {
  return glm::translate(glm::mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) *
         glm::scale(glm::mat4(1.0f), n.scale);
}

// Builds each node's matrix from its parent's, then widens one box around the corners of the
// meshes that nodes use. Going through out.order makes sure the parent's matrix is ready.
void ComputeBounds(Model& out) {
  std::vector<glm::mat4> world(out.nodes.size(), glm::mat4(1.0f));
  bool any = false;
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (int i : out.order) {
    const ModelTreeNode& n = out.nodes[static_cast<std::size_t>(i)];
    world[static_cast<std::size_t>(i)] =
        (n.parent >= 0 ? world[static_cast<std::size_t>(n.parent)] : glm::mat4(1.0f)) * Local(n);
    if (n.mesh < 0) continue;
    for (const ModelPrimitive& p : out.meshes[static_cast<std::size_t>(n.mesh)].primitives)
      for (int c = 0; c < 8; ++c) {
        // The bits of c choose the side per axis, giving all eight corners: c = 5 takes the
        // highest x, the lowest y and the highest z. Turning only two corners would give too small
        // a box under rotation.
        const glm::vec3 corner(c & 1 ? p.max.x : p.min.x, c & 2 ? p.max.y : p.min.y,
                               c & 4 ? p.max.z : p.min.z);
        const glm::vec3 w =
            n.skin >= 0 ? corner
                        : glm::vec3(world[static_cast<std::size_t>(i)] * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        any = true;
      }
  }
  // One sum tests six numbers, since an infinity or NaN in any of them makes it non-finite. A
  // model without meshes keeps its default bounds.
  if (any && std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) out.min = lo, out.max = hi;
}

}  // namespace

// Runs the parser alone with the same callbacks and none of the checks LoadModel adds, and tells
// just whether it accepted the bytes. Pictures are decoded here.
bool ParseGlbOnly(const std::uint8_t* bytes, std::size_t size) {
  tinygltf::TinyGLTF parser;
  ImageContext images{true, 1 << 30};
  parser.SetImageLoader(LoadImage, &images);
  FileAsked asked;
  parser.SetFsCallbacks({NoFileExists, SamePath, NoRead, NoWrite, &asked});
  tinygltf::Model m;
  std::string err, warn;
  try {
    return parser.LoadBinaryFromMemory(&m, &err, &warn, bytes, static_cast<unsigned>(size), "");
  } catch (const std::exception&) {
    return false;
  }
}

// Runs the raw checks, the parser and then the readers, and returns an empty string on success or
// the reason for refusal. On refusal out is an empty model, not a half-filled one.
std::string LoadModel(const std::uint8_t* bytes, std::size_t size, const ModelLoadOptions& options,
                      Model& out) {
  out = Model{};
  // Set before the readers run because ReadSkins decides by it whether to drop the joints.
  out.geometry = options.geometry;
  try {
    std::size_t jsonOffset = 0, jsonSize = 0;
    // Supplies the place and length of the JSON, checked to lie inside the file, which ScanJson
    // then reads.
    CheckContainer(bytes, size, options.limits, jsonOffset, jsonSize);
    ScanJson(reinterpret_cast<const char*>(bytes + jsonOffset), jsonSize, options.limits);

    tinygltf::TinyGLTF parser;
    // Without geometry the pictures are only measured, though the limit on their sides still
    // holds.
    ImageContext images{options.geometry, options.limits.maxImageSide};
    parser.SetImageLoader(LoadImage, &images);
    FileAsked asked;
    parser.SetFsCallbacks({NoFileExists, SamePath, NoRead, NoWrite, &asked});
    tinygltf::Model m;
    std::string err, warn;
    bool ok = false;
    try {
      ok = parser.LoadBinaryFromMemory(&m, &err, &warn, bytes, static_cast<unsigned>(size), "",
                                       tinygltf::REQUIRE_VERSION);
    } catch (const std::exception& e) {
      // Turns the parser's exception into a refusal. Thrown from within this handler, it leaves
      // for the outer catch below.
      Refuse(std::string("the JSON cannot be read (") + e.what() + ")");
    }
    // Looked at before ok, because a denied read usually fails the parse as well, and naming the
    // file says more than the parser's message.
    if (!asked.path.empty())
      Refuse("names the file '" + asked.path +
             "'; nothing outside the .glb is read (a .glb carries its buffers inside)");
    if (!ok) {
      while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
      Refuse("cannot be read" + (err.empty() ? std::string() : ": " + err));
    }
    // The order matters: nodes come first, skins need nodes and meshes, and the bounds need the
    // node order and each primitive's box.
    CheckDocument(m, options.limits);
    ReadNodes(m, out);
    ReadImagesAndMaterials(m, out, options.geometry);
    ReadMeshes(m, out, options);
    ReadSkins(m, out, options.limits);
    ReadClips(m, out, options.limits);
    ComputeBounds(out);
  } catch (const Refused& r) {
    out = Model{};
    return r.what;
  }
  return {};
}

}  // namespace eng
