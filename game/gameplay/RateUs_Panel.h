// The star-rating panel shown after some completions: stars, submit and cancel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Button;
}

namespace game {

class RateUs_Panel : public eng::Component {
 public:
  int stars = 0;
  eng::Handle<eng::Button> submitbtn;
  std::vector<eng::Handle<eng::Button>> starButtons;
  std::string whitestar;
  std::string yellowstar;

  void review(int _stars);
  void submit();
  void Cancel();
  void panelactive();
};

}  // namespace game
