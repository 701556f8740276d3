// The objective display: steps through a level's objectives as data. Moving on hides the previous
// objective's objects and shows the next one's behind a full-screen fade, so the swap happens
// out of view. Kill objectives move on by themselves once their enemies are reported killed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/missions/Level.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

namespace game {

class ObjectiveHandler_SG4 : public eng::Component {
 public:
  static eng::Handle<ObjectiveHandler_SG4> instance;

  std::vector<Level> AllObjectives;  // index = level index
  eng::Handle<eng::Image> toFade;
  int currentLevel = 0;
  bool Started = false;
  int Progress = 0;
  int Enemies = 0;
  eng::Handle<eng::Label> lastcheckpointtext;
  bool fading = false;
  bool fadeIn = false;
  bool fadeOut = false;

  void OnWake() override;
  void OnStart() override;
  void OnUpdate() override;

  void InitObjeiveMech();
  void Progressed();
  void EnemyKilled();
  void checklastobjective(std::string text);
  void settextontext(std::string text);
  void on_highlightedtext();
  void off_highlightedtext();
  void FadingIn();
  void FadingOut();
  void OutOfViewProcess();
  void level_caseScenerio();

 private:
  // The level's objectives, or null when currentLevel has no entry.
  const std::vector<Objective>* Objectives() const;
  const Objective* At(int index) const;
  void SetHighlightShown(bool shown);
};

}  // namespace game
