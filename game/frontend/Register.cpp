/*
 * Describes the front-end components to the engine registry, binding each member to a string name,
 * so that scene data and calls by name can reach them. The framework's own front-end classes go in
 * first, then the game's. A Field belongs to one component, a Static to the class as a whole, an
 * Op is an ordinary method and a Routine is one that can wait. The strings are independent of the
 * C++ names: renaming a member leaves its string as it was, and changing a string changes the name
 * the registry knows.
 */
#include "engine/core/Registry.h"
#include "engine/media/Media.h"
#include "engine/ui/Ui.h"
#include "game/frontend/Character_Selection.h"
#include "game/frontend/DummyCharactor.h"
#include "game/frontend/LevelSelectionHandler.h"
#include "game/frontend/LiveMenuhandler.h"
#include "game/frontend/Live_MenuAnimation.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Player_Selection.h"
#include "game/frontend/SliderValue_Fil.h"
#include "game/frontend/SplashScreen.h"

namespace game {

// Declared here because it is defined elsewhere; its signature has to match that definition or the
// link fails.
void RegisterFrameworkFrontendClasses(eng::Registry& reg);

void RegisterFrontendClasses(eng::Registry& reg) {
  RegisterFrameworkFrontendClasses(reg);
  // ShowSplash is listed as a routine under the same name that OnStart passes to StartRoutine.
  // SceneTime is a field, so the 3.5 in the class is only a default.
  reg.Class<SplashScreen>("SplashScreen")
      .Field("Splash", &SplashScreen::Splash)
      .Field("SceneTime", &SplashScreen::SceneTime)
      .Routine("ShowSplash", &SplashScreen::ShowSplash);

  // IsSoundOff and IsMusicOff are class-wide, which is how Game_Controller reads and flips the
  // same switches during a level. The strings follow the members letter for letter, including
  // spellings such as CheckForGraohics, so correcting one side alone makes the two differ.
  reg.Class<MainMenu>("MainMenu")
      .Field("MainPanel", &MainMenu::MainPanel)
      .Field("RewardPanel", &MainMenu::RewardPanel)
      .Field("playerSelectionPanel", &MainMenu::playerSelectionPanel)
      .Field("VehiclesSelectionPanel", &MainMenu::VehiclesSelectionPanel)
      .Field("SettingPanel", &MainMenu::SettingPanel)
      .Field("ExitPanel", &MainMenu::ExitPanel)
      .Field("Coins", &MainMenu::Coins)
      .Field("MusicSource", &MainMenu::MusicSource)
      .Field("SoundSource", &MainMenu::SoundSource)
      .Field("ClickSound", &MainMenu::ClickSound)
      .Field("soundslider", &MainMenu::soundslider)
      .Field("musicslider", &MainMenu::musicslider)
      .Op("Play", &MainMenu::Play)
      .Op("BacktoMain", &MainMenu::BacktoMain)
      .Op("SettingOn", &MainMenu::SettingOn)
      .Op("SettingCancel", &MainMenu::SettingCancel)
      .Op("Sound", &MainMenu::Sound)
      .Op("Music", &MainMenu::Music)
      .Op("Graphics", &MainMenu::Graphics)
      .Op("Exit", &MainMenu::Exit)
      .Op("ExitYes", &MainMenu::ExitYes)
      .Op("ExitNo", &MainMenu::ExitNo)
      .Op("PrivacyPolicy", &MainMenu::PrivacyPolicy)
      .Op("kelbomolink", &MainMenu::kelbomolink)
      .Op("SettingControls", &MainMenu::SettingControls)
      .Op("CheckForGraohics", &MainMenu::CheckForGraohics)
      .Static("_instance", &MainMenu::_instance)
      .Static("IsSoundOff", &MainMenu::IsSoundOff)
      .Static("IsMusicOff", &MainMenu::IsMusicOff);

  // Cycle returns a routine and so goes through Routine, not Op; the two kinds are registered by
  // separate calls.
  reg.Class<Live_MenuAnimation>("Live_MenuAnimation")
      .Field("_animations", &Live_MenuAnimation::_animations)
      .Field("i", &Live_MenuAnimation::i)
      .Routine("Cycle", &Live_MenuAnimation::Cycle);

  reg.Class<LiveMenuhandler>("LiveMenuhandler")
      .Field("liveEnvironment", &LiveMenuhandler::liveEnvironment);

  // Of these three, speed is the one that keeps its registered value. When the object has an
  // Image, OnWake overwrites img with it and _maxvalue with its fill.
  reg.Class<SliderValue_Fil>("SliderValue_Fil")
      .Field("img", &SliderValue_Fil::img)
      .Field("_maxvalue", &SliderValue_Fil::_maxvalue)
      .Field("speed", &SliderValue_Fil::speed);

  // Level_No carries the chosen level into the game scene: Game_Controller reads it at wake and
  // start, and NextLevel raises it before reloading. The per-level lists and the panels are plain
  // fields and belong to this one component.
  reg.Class<LevelSelectionHandler>("LevelSelectionHandler")
      .Field("PlayBtn", &LevelSelectionHandler::PlayBtn)
      .Field("LoadingPanel", &LevelSelectionHandler::LoadingPanel)
      .Field("levelslider", &LevelSelectionHandler::levelslider)
      .Field("Coins", &LevelSelectionHandler::Coins)
      .Field("loadingimg", &LevelSelectionHandler::loadingimg)
      .Field("ButtonClick", &LevelSelectionHandler::ButtonClick)
      .Field("IsLoading", &LevelSelectionHandler::IsLoading)
      .Field("LevelsBtn", &LevelSelectionHandler::LevelsBtn)
      .Field("LevelsPrice", &LevelSelectionHandler::LevelsPrice)
      .Field("lockIndex", &LevelSelectionHandler::lockIndex)
      .Field("HighlightIndex", &LevelSelectionHandler::HighlightIndex)
      .Field("LevelPricePanel", &LevelSelectionHandler::LevelPricePanel)
      .Field("unlockAlertPanel", &LevelSelectionHandler::unlockAlertPanel)
      .Field("UnlockPricetext", &LevelSelectionHandler::UnlockPricetext)
      .Field("unlocked", &LevelSelectionHandler::unlocked)
      .Field("lockedlevel", &LevelSelectionHandler::lockedlevel)
      .Op("Select_Level", &LevelSelectionHandler::Select_Level)
      .Op("buy_Level", &LevelSelectionHandler::buy_Level)
      .Op("GameStart", &LevelSelectionHandler::GameStart)
      .Op("OnClickBack", &LevelSelectionHandler::OnClickBack)
      .Static("instance", &LevelSelectionHandler::instance)
      .Static("Level_No", &LevelSelectionHandler::Level_No);

  // The statics are the vehicle choice as the game scene sees it. Game_Controller uses
  // character_no to pick the vehicle object, and the three Selected flags to pick camera and
  // controls in vehicle_controls, so the number and the flags have to describe the same vehicle.
  reg.Class<Character_Selection>("Character_Selection")
      .Field("CharactersPrefebs", &Character_Selection::CharactersPrefebs)
      .Field("Character_Model", &Character_Selection::Character_Model)
      .Field("Character_Specification", &Character_Selection::Character_Specification)
      .Field("Price", &Character_Selection::Price)
      .Field("Selectbtn", &Character_Selection::Selectbtn)
      .Field("BuyBtn", &Character_Selection::BuyBtn)
      .Field("PurchasePanel", &Character_Selection::PurchasePanel)
      .Field("PurchaseAlertPanel", &Character_Selection::PurchaseAlertPanel)
      .Field("LockImage", &Character_Selection::LockImage)
      .Field("WatchVideopanel", &Character_Selection::WatchVideopanel)
      .Field("cash", &Character_Selection::cash)
      .Field("CashRequired", &Character_Selection::CashRequired)
      .Field("levelSelectionPanel", &Character_Selection::levelSelectionPanel)
      .Field("clickSound", &Character_Selection::clickSound)
      .Op("Characters_Selected", &Character_Selection::Characters_Selected)
      .Op("NextModleBtn", &Character_Selection::NextModleBtn)
      .Op("PreviousModleBtn", &Character_Selection::PreviousModleBtn)
      .Op("Select_Character", &Character_Selection::Select_Character)
      .Op("OnClickBuy", &Character_Selection::OnClickBuy)
      .Op("OnClickYes", &Character_Selection::OnClickYes)
      .Op("OnClickSelect", &Character_Selection::OnClickSelect)
      .Op("CharacterCheck", &Character_Selection::CharacterCheck)
      .Routine("NextCharacter", &Character_Selection::NextCharacter)
      .Routine("PreviousCharacter", &Character_Selection::PreviousCharacter)
      .Static("instance", &Character_Selection::instance)
      .Static("character_no", &Character_Selection::character_no)
      .Static("bike_Selected", &Character_Selection::bike_Selected)
      .Static("Van_Selected", &Character_Selection::Van_Selected)
      .Static("Heli_Selected", &Character_Selection::Heli_Selected);

  // Largely the same names as Character_Selection, but a separate class with its own character_no:
  // this one picks the player model, the other the vehicle. The purchase panels are named
  // differently, and backBtn, MainPanel and OnClickBacktoMain are extra here. CharacterCheck is an
  // Op although other methods also call it, while the private helpers and the lifecycle overrides
  // are left out.
  reg.Class<Player_Selection>("Player_Selection")
      .Field("CharactersPrefebs", &Player_Selection::CharactersPrefebs)
      .Field("Character_Model", &Player_Selection::Character_Model)
      .Field("Price", &Player_Selection::Price)
      .Field("Selectbtn", &Player_Selection::Selectbtn)
      .Field("BuyBtn", &Player_Selection::BuyBtn)
      .Field("PurchasedSuccessfulPanel", &Player_Selection::PurchasedSuccessfulPanel)
      .Field("AskingPanel", &Player_Selection::AskingPanel)
      .Field("LockImage", &Player_Selection::LockImage)
      .Field("WatchVideopanel", &Player_Selection::WatchVideopanel)
      .Field("cash", &Player_Selection::cash)
      .Field("CashRequired", &Player_Selection::CashRequired)
      .Field("levelSelectionPanel", &Player_Selection::levelSelectionPanel)
      .Field("clickSound", &Player_Selection::clickSound)
      .Field("backBtn", &Player_Selection::backBtn)
      .Field("MainPanel", &Player_Selection::MainPanel)
      .Op("Characters_Selected", &Player_Selection::Characters_Selected)
      .Op("NextModleBtn", &Player_Selection::NextModleBtn)
      .Op("PreviousModleBtn", &Player_Selection::PreviousModleBtn)
      .Op("Select_Character", &Player_Selection::Select_Character)
      .Op("OnClickBuy", &Player_Selection::OnClickBuy)
      .Op("OnClickYes", &Player_Selection::OnClickYes)
      .Op("OnClickSelect", &Player_Selection::OnClickSelect)
      .Op("OnClickBacktoMain", &Player_Selection::OnClickBacktoMain)
      .Op("CharacterCheck", &Player_Selection::CharacterCheck)
      .Routine("NextCharacter", &Player_Selection::NextCharacter)
      .Routine("PreviousCharacter", &Player_Selection::PreviousCharacter)
      .Static("instance", &Player_Selection::instance)
      .Static("character_no", &Player_Selection::character_no);

  // Fields only: nothing in this class is registered to be called by name.
  reg.Class<DummyCharactor>("DummyCharactor")
      .Field("dummy_Cha", &DummyCharactor::dummy_Cha)
      .Field("FatherModel", &DummyCharactor::FatherModel)
      .Field("FatherAvator", &DummyCharactor::FatherAvator);
}

}  // namespace game
