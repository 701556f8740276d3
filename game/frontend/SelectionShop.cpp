/*
 * Works out ownership and price from the Items table and turns the answer into control states. Buy
 * and CanAfford both go through PriceOf, so they agree on what is for sale. The stepping functions
 * change the caller's index by reference and leave it untouched when they return false.
 */
#include "game/frontend/SelectionShop.h"

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/frontend/MenuHelpers.h"
#include "game/state/GameConfiguration.h"
#include "game/state/Wallet.h"

namespace game {

bool SelectionShop::Owned(int index) const {
  return index == 0 || GameConfiguration::GetIntegerKeyValue(items_.ownershipKey(index)) == 1;
}

void SelectionShop::ShowState(int index) const {
  if (Owned(index)) {
    ShowSelectable();
    return;
  }
  int price = 0;
  if (index >= 0 && index < static_cast<int>(items_.prices.size()))
    price = items_.prices[static_cast<std::size_t>(index)];
  ShowLocked(price);
}

void SelectionShop::ShowSelectable() const {
  SetActive(controls_.buy, false);
  SetActive(controls_.select, true);
  SetActive(controls_.lock, false);
  if (eng::Label* l = controls_.price.get()) l->SetText("");
}

void SelectionShop::ShowLocked(int price) const {
  SetActive(controls_.buy, true);
  SetActive(controls_.select, false);
  SetActive(controls_.lock, true);
  if (eng::Label* l = controls_.price.get()) l->SetText(FormatPrice(price));
}

bool SelectionShop::PriceOf(int index, int& price) const {
  // With both bounds at 1, index 0 is refused silently, while index 1 with an empty price list is
  // refused with a log line. Only firstPriced stops a negative index, so it must be 0 or more.
  if (index < items_.firstPriced || index > items_.lastPriced) return false;
  if (index >= static_cast<int>(items_.prices.size())) {
    log_.Info(std::string(items_.screen) + ": " + items_.noun + " " + std::to_string(index) +
              " has no price");
    return false;
  }
  price = items_.prices[static_cast<std::size_t>(index)];
  return true;
}

bool SelectionShop::CanAfford(int index) const {
  int price = 0;
  return PriceOf(index, price) && Wallet::Balance() >= price;
}

bool SelectionShop::Buy(int index) const {
  int price = 0;
  // The key is asked for only once PriceOf accepts the index, and the controls change only after
  // the spend succeeds.
  if (!PriceOf(index, price) || !Wallet::Spend(price, items_.ownershipKey(index))) return false;
  ShowSelectable();
  return true;
}

void SelectionShop::WrapTo(int& index, int target, const std::function<void()>& hideAll,
                           const Show& show) {
  // Hiding everything first means the wrap does not depend on which item was showing.
  hideAll();
  show(target, true);
  index = target;
}

bool SelectionShop::StepForward(int& index, int count, const Show& show) {
  // With a count of 2, index 0 moves to 1 and index 1 is refused.
  if (!CanStepForward(index, count)) return false;
  show(index, false);
  ++index;
  show(index, true);
  return true;
}

bool SelectionShop::StepBack(int& index, const Show& show) {
  if (index <= 0) return false;
  show(index, false);  // another step may have shown it during the wait
  --index;
  show(index, true);
  return true;
}

}  // namespace game
