// What the character and vehicle screens share: which items are owned and what they cost, the
// locked or selectable display of the current item, browsing with wrap-around, and the purchase
// through the wallet. A screen makes one from its own scene fields whenever it needs it, so the
// fields stay the screen's and the helper holds nothing between calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {
class Label;
class Log;
}  // namespace eng

namespace game {

class SelectionShop {
 public:
  struct Controls {
    eng::ObjectHandle buy;
    eng::ObjectHandle select;
    eng::ObjectHandle lock;
    eng::Handle<eng::Label> price;
  };
  struct Items {
    const char* screen;  // "Character_Selection", for log lines
    const char* noun;    // "vehicle"
    const std::vector<int>& prices;
    int firstPriced, lastPriced;  // the indexes that can be bought
    const std::string& (*ownershipKey)(int index);
  };
  // Shows or hides the display of one item (its model, and whatever goes with it).
  using Show = std::function<void(int index, bool shown)>;

  SelectionShop(Items items, Controls controls, eng::Log& log)
      : items_(items), controls_(std::move(controls)), log_(log) {}

  // Index 0, or an item whose key holds 1.
  bool Owned(int index) const;
  // Selectable when owned, otherwise locked with its price (0 when the scene sets none).
  void ShowState(int index) const;
  void ShowSelectable() const;
  void ShowLocked(int price) const;
  // The price of an item that can be bought; false (with a log line when the scene sets no
  // price for it) otherwise.
  bool PriceOf(int index, int& price) const;
  bool CanAfford(int index) const;
  // Pays for the item and marks it owned in one batch, then shows it selectable. False, and
  // nothing charged or stored, when it cannot be bought or the balance is short.
  bool Buy(int index) const;

  // Browsing over `count` items. The step routines call StepForward or StepBack after their
  // wait; both check the bounds again, since a second press may have moved the index meanwhile.
  static bool CanStepForward(int index, int count) { return index < count - 1; }
  static void WrapTo(int& index, int target, const std::function<void()>& hideAll,
                     const Show& show);
  static bool StepForward(int& index, int count, const Show& show);
  static bool StepBack(int& index, const Show& show);

 private:
  Items items_;
  Controls controls_;
  eng::Log& log_;
};

}  // namespace game
