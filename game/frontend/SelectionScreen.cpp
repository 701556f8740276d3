/*
 * Drives browsing and buying for both selection screens through the hooks that each concrete
 * screen supplies. A press of next or previous either wraps at once or starts a short routine that
 * moves the index, and the shop then redraws the locked or selectable state. The index and the
 * instance handle are statics of the concrete screen, so the two screens do not share them.
 */
#include "game/frontend/SelectionScreen.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/frontend/Character_Selection.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/Player_Selection.h"
#include "game/state/Wallet.h"

namespace game {

template <class Screen>
void SelectionScreen<Screen>::OnWake() {
  // The first live screen keeps the handle; a later copy takes over only once that handle reads
  // empty.
  if (!Screen::instance) Screen::instance = HandleAs<Screen>();
}

template <class Screen>
void SelectionScreen<Screen>::OnEnable() {
  SetActive(CharactersPrefebs, true);
}

template <class Screen>
void SelectionScreen<Screen>::OnDisable() {
  SetActive(CharactersPrefebs, false);
}

template <class Screen>
void SelectionScreen<Screen>::OnStart() {
  SetActive(CharactersPrefebs, true);
  ShowBalance();
  // The index is static, so a choice from an earlier visit is the one displayed again.
  self().ShowItem(Screen::character_no, true);
}

template <class Screen>
void SelectionScreen<Screen>::OnUpdate() {
  ShowBalance();
}

template <class Screen>
void SelectionScreen<Screen>::ShowBalance() {
  if (eng::Label* l = cash.get()) l->SetText(std::to_string(Wallet::Balance()));
}

template <class Screen>
SelectionShop::Show SelectionScreen<Screen>::ShowFn() {
  // The callback captures this screen as a plain pointer, so it must not be kept beyond the
  // screen's life.
  return [this](int index, bool shown) { self().ShowItem(index, shown); };
}

template <class Screen>
void SelectionScreen<Screen>::CharacterCheck() {
  self().Shop().ShowState(Screen::character_no);
}

template <class Screen>
void SelectionScreen<Screen>::NextModleBtn() {
  if (eng::SceneObject* p = self().BoughtPanel().get(); p && p->activeInHierarchy())
    p->SetActive(false);
  const int count = static_cast<int>(Character_Model.size());
  // With three items, 0 and 1 step forward while 2 wraps to 0.
  if (SelectionShop::CanStepForward(Screen::character_no, count)) {
    StartRoutine(NextCharacter(), "NextCharacter");
  } else {
    SelectionShop::WrapTo(
        Screen::character_no, 0, [this] { self().HideAll(); }, ShowFn());
    // Item 0 counts as owned, so the lock and price need no check after this wrap.
    self().Shop().ShowSelectable();
  }
  PlayClick(clickSound);
}

template <class Screen>
void SelectionScreen<Screen>::PreviousModleBtn() {
  if (eng::SceneObject* p = self().BoughtPanel().get(); p && p->activeInHierarchy())
    p->SetActive(false);
  if (Screen::character_no <= 0) {
    SelectionShop::WrapTo(
        Screen::character_no, Screen::kPreviousFromFirst, [this] { self().HideAll(); }, ShowFn());
    // The wrap target may be an unbought item, as character 1 can be, so ownership is looked up
    // here.
    CharacterCheck();
  } else {
    StartRoutine(PreviousCharacter(), "PreviousCharacter");
  }
  PlayClick(clickSound);
}

// Two presses within the wait start two steps; the shop checks the bounds again after the wait.
template <class Screen>
eng::Routine SelectionScreen<Screen>::NextCharacter() {
  co_await eng::WaitSeconds{0.001};
  if (SelectionShop::StepForward(Screen::character_no, static_cast<int>(Character_Model.size()),
                                 ShowFn()))
    CharacterCheck();
}

template <class Screen>
eng::Routine SelectionScreen<Screen>::PreviousCharacter() {
  self().ShowItem(Screen::character_no, false);
  co_await eng::WaitSeconds{0.001};
  if (SelectionShop::StepBack(Screen::character_no, ShowFn())) CharacterCheck();
}

template <class Screen>
void SelectionScreen<Screen>::OnClickBuy() {
  SetActive(self().Shop().CanAfford(Screen::character_no) ? self().ConfirmPanel() : WatchVideopanel,
            true);
  PlayClick(clickSound);
}

template <class Screen>
void SelectionScreen<Screen>::OnClickYes() {
  // Buy tests the balance itself, so the answer does not rest on the check made when the confirm
  // panel was opened.
  if (self().Shop().Buy(Screen::character_no)) {
    ShowBalance();
    SetActive(self().BoughtPanel(), true);
    SetActive(self().ConfirmPanel(), false);
  } else {
    SetActive(WatchVideopanel, true);
  }
  PlayClick(clickSound);
}

// The member bodies live in this source file, so a further screen type needs its own instantiation
// line here or it will not link.
template class SelectionScreen<Character_Selection>;
template class SelectionScreen<Player_Selection>;

}  // namespace game
