// The world's pool across its change from small blocks to huge ones: every slot distinct,
// aligned and usable to its last byte, and freed slots handed out again.
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LargeBlocks.h"
#include "engine/core/Pool.h"

namespace {

struct PoolCase {
  bool hugeBlocks;
  std::size_t size;
};

class PoolBlocks : public testing::TestWithParam<PoolCase> {};

TEST_P(PoolBlocks, SlotsStayDistinctAndWholePastTheSmallBlocks) {
  const PoolCase& c = GetParam();
  eng::Pool pool(c.hugeBlocks);
  // Far past sixteen small blocks of this size, into a second huge block.
  const std::size_t count = 16 * 64 * 1024 / c.size + 2 * eng::kHugePage / c.size + 7;
  std::vector<unsigned char*> slots;
  for (std::size_t i = 0; i < count; ++i) {
    auto* p = static_cast<unsigned char*>(pool.Allocate(c.size));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << "slot " << i;
    std::memset(p, static_cast<int>(i & 0xff), c.size);
    slots.push_back(p);
  }
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(slots[i][0], i & 0xff) << "slot " << i << " was overwritten";
    ASSERT_EQ(slots[i][c.size - 1], i & 0xff) << "slot " << i << " was overwritten";
  }
  EXPECT_EQ(std::set<unsigned char*>(slots.begin(), slots.end()).size(), count);
#if !defined(__SANITIZE_ADDRESS__)  // there the pool gives every object an allocation of its own
  pool.Free(slots[count / 2], c.size);
  EXPECT_EQ(pool.Allocate(c.size), slots[count / 2]);
#endif
  // Handed back as the world does, so that the sanitizer build (an allocation a slot) leaks none.
  for (unsigned char* p : slots) pool.Free(p, c.size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PoolBlocks,
                         testing::Values(PoolCase{true, 96}, PoolCase{true, 1024},
                                         PoolCase{false, 96}),
                         [](const testing::TestParamInfo<PoolCase>& info) {
                           return std::string(info.param.hugeBlocks ? "huge_" : "small_") +
                                  std::to_string(info.param.size);
                         });

}  // namespace
