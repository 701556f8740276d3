/*
 * Keeps the state of the ad and share panel between frames and turns clicks on them into SDK
 * operations. Drawing does the bookkeeping: it compares the SDK's state with what was last seen,
 * restarts the ad's clock on a change and lays out the buttons. The pointer and update steps then
 * work from that, so a click is tested against the boxes of the latest draw. Time is counted in
 * frames times the step, not by a wall clock. The SDK object is looked up again at each use, and
 * without one the overlays stay idle.
 */
#include "player/window/Overlays.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Event.h"
#include "engine/kits/NavigationMarkerSystem.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/world/World.h"
#include "player/window/MarkerPlace.h"
#include "player/window/Recorder.h"
#include "player/window/SceneRenderer.h"

namespace window {

namespace {
constexpr double kInterstitialCloseDelay = 1.0;  // seconds before the close button shows
constexpr double kVideoLength = 5.0;             // seconds a rewarded video plays
}  // namespace

bool Overlays::VideoShowing(eng::World& world) const {
  auto* sdk = world.FindObjectOfType<eng::SdkRuntime>();
  return sdk && sdk->videoShowing();
}

// Runs one SDK operation by name and records it as a "call" step with the object's path, so that a
// replayed recording ends or closes the ad at the same frame. The path is taken before the
// operation runs.
void Overlays::CallSdk(eng::World& world, const char* op, long long frame) {
  auto* sdk = world.FindObjectOfType<eng::SdkRuntime>();
  if (!sdk) return;
  const std::string path = sdk->object().path();
  eng::CallOperation(*sdk, op, {});
  recorder_.Step(frame, "call", {path, "SdkRuntime", op});
}

void Overlays::Update(eng::World& world, long long frame) {
  // `adSince_` is the frame at which drawing first saw this ad, so an ad not yet drawn cannot
  // finish here. At a step of 0.05 s the video ends once 100 frames have passed (100 * 0.05 =
  // 5.0).
  if (!adShowing_.empty() && VideoShowing(world) &&
      static_cast<double>(frame - adSince_) * step_ >= kVideoLength)
    CallSdk(world, "FinishVideo", frame);
}

bool Overlays::PointerDown(eng::World& world, glm::vec2 p, long long frame) {
  // While an ad is up, it takes every press, also one that misses its buttons, so nothing reaches
  // the game beneath.
  if (!adShowing_.empty()) {
    if (adClose_.Contains(p)) CallSdk(world, "CloseAd", frame);
    if (adSkip_.Contains(p)) CallSdk(world, "SkipVideo", frame);
    return true;
  }
  if (!shareOpen_) return false;
  if (shareCopy_.Contains(p)) {
    // The list is checked again because the panel was laid out in an earlier frame, and `back()`
    // needs at least one share. Copying leaves the panel open.
    auto* sdk = world.FindObjectOfType<eng::SdkRuntime>();
    if (sdk && !sdk->shareSheet().started().empty())
      SDL_SetClipboardText(
          sdk->shareSheet().started().back().extra(eng::AndroidIntent::EXTRA_TEXT).c_str());
  }
  if (shareClose_.Contains(p)) shareOpen_ = false;
  return true;
}

void Overlays::Draw(eng::World& world, ImDrawList& list, glm::vec2 size, long long frame,
                    const SceneRenderer& scene, const Stick* stick) {
  const float s = painter_.scale();
  if (stick) {
    const glm::vec2 c = stick->center;
    list.AddCircleFilled(ImVec2(c.x, c.y), stick->radius, IM_COL32(20, 30, 50, 120), 40);
    list.AddCircle(ImVec2(c.x, c.y), stick->radius, IM_COL32(200, 220, 255, 170), 40, 3 * s);
    // The stick's y points up and the window's down, hence the minus: centre (100, 500), radius 80
    // and value (0, 1) put the knob at (100, 420).
    const glm::vec2 knob = c + glm::vec2(stick->value.x, -stick->value.y) * stick->radius;
    list.AddCircleFilled(ImVec2(knob.x, knob.y), 32.0f * s, IM_COL32(200, 220, 255, 200), 30);
  }
  Markers(world, list, size, scene);
  Ad(world, list, size, frame);
  Share(world, list, size);
}

namespace {

// The window pixel a world point projects to; false behind the camera.
bool Project(const glm::mat4& viewProjection, glm::vec3 world, glm::vec2 size, glm::vec2& out) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  // Also keeps the division below away from a w near zero.
  if (clip.w <= 0.01f) return false;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps -1..1 to pixels with y turned over: in an 800 by 600 window, ndc (0.5, 0.5) becomes (600,
  // 150).
  out = {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
  return true;
}

}  // namespace

// Navigation markers toward their current targets, off the texts, the controls and the player's
// figure.
void Overlays::Markers(eng::World& world, ImDrawList& list, glm::vec2 size,
                       const SceneRenderer& scene) {
  const float s = painter_.scale();
  markerBoxes_.clear();
  figures_.clear();
  std::vector<Box> avoid;
  for (const DrawnText& t : painter_.texts()) avoid.push_back(t.box);
  // A marker over a button or the joystick hides what a thumb is about to press.
  for (const DrawnWidget& w : painter_.drawn())
    if (w.kind == WidgetKind::Button || w.kind == WidgetKind::Slider) avoid.push_back(w.box);
  if (painter_.controlOverlay() && painter_.controlsUsable()) avoid.push_back(painter_.Joystick());
  for (auto* nav : world.FindObjectsOfType<eng::NavigationMarkerSystem>()) {
    if (!nav->enabled() || !nav->tracking || !scene.hadCamera() || !painter_.controlsUsable())
      continue;
    // Without a player controller the marker system's own object is the starting point.
    glm::vec3 from = nav->playerController ? nav->playerController->transform().position()
                                           : nav->object().transform().position();
    // The player (or the ridden vehicle) from the feet to above the head.
    glm::vec2 feet, head;
    // Both ends must project; with either behind the camera, no figure is kept clear.
    if (nav->playerController && Project(scene.viewProjection(), from, size, feet) &&
        Project(scene.viewProjection(), from + glm::vec3(0.0f, 2.0f, 0.0f), size, head)) {
      // A distant figure still counts as 24 scaled pixels tall. With feet at y 500 and head at
      // 400, `tall` is 100 and the box is 60 wide, from y 390 to 500.
      const float tall = std::max(std::abs(feet.y - head.y), 24.0f * s);
      const float x = (feet.x + head.x) * 0.5f;
      figures_.push_back({{x - tall * 0.3f, std::min(feet.y, head.y) - 0.1f * tall},
                          {x + tall * 0.3f, std::max(feet.y, head.y)}});
      avoid.push_back(figures_.back());
    }
    glm::vec4 clip =
        scene.viewProjection() * glm::vec4(from + nav->targetDirection * nav->targetDistance, 1.0f);
    // A target behind the camera has no usable projection, so its marker starts from the bottom
    // centre of the window, ndc (0, -1).
    glm::vec2 ndc =
        clip.w > 0.01f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f, clip.w < 0 ? -1.0f : 1.0f);
    glm::vec2 p = {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
    // The arrow's tip 18 px below p, its distance 26 px above: the box holds both.
    const Box box = PlaceMarker(p - glm::vec2(0.0f, 9.0f * s), glm::vec2(64.0f, 56.0f) * s, size,
                                12.0f * s, avoid);
    markerBoxes_.push_back(box);
    // Undoes the 9 px shift, so the arrow follows wherever the box was placed. At scale 1, an
    // unmoved p at y 300 has its box from 263 to 319, the tip at 318 and the text centred at 274.
    p = box.center() + glm::vec2(0.0f, 9.0f * s);
    list.AddTriangleFilled(ImVec2(p.x, p.y + 18 * s), ImVec2(p.x - 14 * s, p.y - 10 * s),
                           ImVec2(p.x + 14 * s, p.y - 10 * s), IM_COL32(255, 200, 40, 240));
    char text[32];
    std::snprintf(text, sizeof text, "%.0f m", static_cast<double>(nav->targetDistance));
    painter_.Text(list, {p.x, p.y - 26 * s}, 18 * s, IM_COL32(255, 230, 150, 255), text, 0.0f,
                  true);
  }
}

// The simulated ads: an interstitial closes after a delay, a rewarded video plays through.
void Overlays::Ad(eng::World& world, ImDrawList& list, glm::vec2 size, long long frame) {
  const float s = painter_.scale();
  auto* sdk = world.FindObjectOfType<eng::SdkRuntime>();
  const std::string showing = sdk ? sdk->showing : std::string();
  // A change of name restarts the clock. When the ad goes, the name becomes empty, which also
  // stops `Update` and `PointerDown` from treating it as showing.
  if (showing != adShowing_) {
    adShowing_ = showing;
    adSince_ = frame;
  }
  // Cleared before the early return, so buttons of an earlier frame do not linger.
  adClose_ = adSkip_ = Box{};
  if (showing.empty()) return;
  const double shown = static_cast<double>(frame - adSince_) * step_;
  const bool video = VideoShowing(world);
  list.AddRectFilled(ImVec2(0, 0), ImVec2(size.x, size.y), IM_COL32(5, 5, 10, 235));
  painter_.Text(list, size * 0.5f - glm::vec2(0, 60 * s), 34 * s, IM_COL32(255, 255, 255, 255),
                video ? "Rewarded video" : "Advertisement");
  painter_.Text(list, size * 0.5f, 20 * s, IM_COL32(170, 180, 200, 255), showing);
  if (video) {
    // Capped at 1 so the bar cannot outgrow its frame; 2 s into the video it is 0.4 full.
    const float t = static_cast<float>(std::min(1.0, shown / kVideoLength));
    Box bar{{size.x * 0.25f, size.y * 0.5f + 40 * s}, {size.x * 0.75f, size.y * 0.5f + 56 * s}};
    list.AddRectFilled(ImVec2(bar.min.x, bar.min.y), ImVec2(bar.max.x, bar.max.y),
                       IM_COL32(60, 60, 70, 255), 6 * s);
    list.AddRectFilled(ImVec2(bar.min.x, bar.min.y),
                       ImVec2(bar.min.x + bar.size().x * t, bar.max.y), IM_COL32(90, 200, 120, 255),
                       6 * s);
    adSkip_ = Box{{size.x - 180 * s, size.y - 80 * s}, {size.x - 30 * s, size.y - 30 * s}};
    list.AddRectFilled(ImVec2(adSkip_.min.x, adSkip_.min.y), ImVec2(adSkip_.max.x, adSkip_.max.y),
                       IM_COL32(90, 90, 100, 255), 8 * s);
    painter_.Text(list, adSkip_.center(), 22 * s, IM_COL32(255, 255, 255, 255), "Skip");
  } else if (shown >= kInterstitialCloseDelay) {
    // Set only once the delay has passed; until then presses are swallowed without closing the ad.
    adClose_ = Box{{size.x - 90 * s, 30 * s}, {size.x - 30 * s, 90 * s}};
    list.AddCircleFilled(ImVec2(adClose_.center().x, adClose_.center().y), 28 * s,
                         IM_COL32(90, 90, 100, 255));
    painter_.Text(list, adClose_.center(), 28 * s, IM_COL32(255, 255, 255, 255), "X");
  }
}

// The share panel shows the text handed to the share sheet, with a copy button.
void Overlays::Share(eng::World& world, ImDrawList& list, glm::vec2 size) {
  const float s = painter_.scale();
  auto* sdk = world.FindObjectOfType<eng::SdkRuntime>();
  const std::size_t shares = sdk ? sdk->shareSheet().started().size() : 0;
  // Only a growing count opens the panel, so once closed it stays closed until the next share.
  // Storing the count even when it falls lets a world with a shorter list open it again.
  if (shares > sharesSeen_) shareOpen_ = true;
  sharesSeen_ = shares;
  shareCopy_ = shareClose_ = Box{};
  if (!shareOpen_ || !sdk || shares == 0) return;
  const std::string text = sdk->shareSheet().started().back().extra(eng::AndroidIntent::EXTRA_TEXT);
  Box panel{{size.x * 0.2f, size.y * 0.3f}, {size.x * 0.8f, size.y * 0.7f}};
  list.AddRectFilled(ImVec2(panel.min.x, panel.min.y), ImVec2(panel.max.x, panel.max.y),
                     IM_COL32(245, 245, 250, 250), 12 * s);
  painter_.Text(list, {panel.center().x, panel.min.y + 36 * s}, 28 * s, IM_COL32(30, 30, 40, 255),
                "Share");
  painter_.Text(list, panel.center(), 20 * s, IM_COL32(40, 40, 60, 255), text,
                panel.size().x - 40 * s);
  // The buttons are 200 px wide with a 20 px gap about the panel's centre: at scale 1 and centre x
  // 500, they span 290 to 490 and 510 to 710.
  shareCopy_ = Box{{panel.center().x - 210 * s, panel.max.y - 70 * s},
                   {panel.center().x - 10 * s, panel.max.y - 20 * s}};
  shareClose_ = Box{{panel.center().x + 10 * s, panel.max.y - 70 * s},
                    {panel.center().x + 210 * s, panel.max.y - 20 * s}};
  for (auto [box, caption] :
       {std::pair{shareCopy_, "Copy text"}, std::pair{shareClose_, "Close"}}) {
    list.AddRectFilled(ImVec2(box.min.x, box.min.y), ImVec2(box.max.x, box.max.y),
                       IM_COL32(52, 120, 215, 255), 8 * s);
    painter_.Text(list, box.center(), 22 * s, IM_COL32(255, 255, 255, 255), caption);
  }
}

}  // namespace window
