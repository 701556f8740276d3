// The kept shadow map's bookkeeping: which casters it holds and the frames it is drawn again.
#include "player/window/StillCasters.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

namespace {

using window::StillCasters;

const glm::mat4 kBox = glm::ortho(-30.0f, 30.0f, -30.0f, 30.0f, 1.0f, 120.0f);

glm::mat4 At(float x) {
  return glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0));
}

// Three props (ids 0..2) standing at x = 0, 10, 20 and drawing model 7, unless a frame says else.
struct Frame {
  glm::mat4 box = kBox;
  float place[3] = {0, 10, 20};
  std::uintptr_t what[3] = {7, 7, 7};
  bool present[3] = {true, true, true};
};

struct Result {
  bool redraw;
  std::vector<bool> kept;
};

Result Play(StillCasters& still, const Frame& f) {
  static const int ids[3] = {};
  Result r{false, {}};
  still.Begin(f.box);
  for (int i = 0; i < 3; ++i)
    r.kept.push_back(f.present[i] && still.Keep(&ids[i], f.what[i], At(f.place[i])));
  r.redraw = still.End();
  return r;
}

TEST(StillCasters, KeptMapIsDrawnOnlyWhenWhatItHoldsChanges) {
  struct Case {
    std::string name;
    Frame change;  // played once after a settled first frame, then repeated
    bool redraw;   // on the changed frame
    std::vector<bool> kept;
    bool redrawNext;  // when the same change is played again
  };
  Frame moved;
  moved.place[1] = 11;
  Frame boxShifted;
  boxShifted.box = glm::translate(kBox, glm::vec3(4, 0, 0));
  Frame gone;
  gone.present[2] = false;
  Frame otherModel;
  otherModel.what[0] = 8;
  const std::vector<Case> cases = {
      {"nothing changes", Frame{}, false, {true, true, true}, false},
      {"a kept caster moves: it leaves the map", moved, true, {true, false, true}, false},
      {"the light's box moves", boxShifted, true, {true, true, true}, false},
      {"a kept caster is gone", gone, true, {true, true, false}, false},
      {"a caster draws another model", otherModel, true, {false, true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StillCasters still;
    const Result first = Play(still, Frame{});
    EXPECT_TRUE(first.redraw);  // the first frame draws the map
    EXPECT_EQ(first.kept, std::vector<bool>({true, true, true}));
    EXPECT_FALSE(Play(still, Frame{}).redraw);
    const Result r = Play(still, c.change);
    EXPECT_EQ(r.redraw, c.redraw);
    EXPECT_EQ(r.kept, c.kept);
    EXPECT_EQ(Play(still, c.change).redraw, c.redrawNext);
  }
}

TEST(StillCasters, MovingCasterIsDrawnEachFrameUntilItSettles) {
  StillCasters still;
  Play(still, Frame{});
  // Carried along for a while: one redraw as it leaves the map, none while it keeps moving.
  int redraws = 0;
  for (int step = 1; step <= 20; ++step) {
    Frame f;
    f.place[0] = static_cast<float>(step) * 0.1f;
    const Result r = Play(still, f);
    redraws += r.redraw;
    EXPECT_FALSE(r.kept[0]);
    EXPECT_TRUE(r.kept[1]);
  }
  EXPECT_EQ(redraws, 1);
  // Put down: drawn each frame until it has stood still long enough, then the map takes it again.
  Frame down;
  down.place[0] = 2.0f;
  for (int k = 1; k < StillCasters::kSettleFrames; ++k) {
    const Result r = Play(still, down);
    ASSERT_FALSE(r.redraw) << "frame " << k;
    ASSERT_FALSE(r.kept[0]);
  }
  const Result settled = Play(still, down);
  EXPECT_TRUE(settled.redraw);
  EXPECT_TRUE(settled.kept[0]);
  EXPECT_EQ(still.kept(), 3);
  EXPECT_FALSE(Play(still, down).redraw);
}

TEST(StillCasters, NewCasterAndResetRedrawTheMap) {
  StillCasters still;
  Frame two;
  two.present[2] = false;
  Play(still, two);
  EXPECT_FALSE(Play(still, two).redraw);
  const Result added = Play(still, Frame{});
  EXPECT_TRUE(added.redraw);
  EXPECT_TRUE(added.kept[2]);  // kept from the first frame it is seen
  // Frames without shadows forget the map.
  still.Reset();
  EXPECT_TRUE(Play(still, Frame{}).redraw);
  EXPECT_FALSE(Play(still, Frame{}).redraw);
}

}  // namespace
