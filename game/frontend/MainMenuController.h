// The mission framework's main menu: a panel switcher whose buttons it wires itself, with a
// settings panel, confirmations for the privacy page, rating and more games, a share button, an
// exit confirmation, a message panel and a loading screen. Every closing button is a grandchild
// of its panel: closing acts on the button's parent's parent.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class MainMenuController : public eng::Component {
 public:
  static eng::Handle<MainMenuController> instance;

  eng::ObjectHandle MainMenuPanel;
  eng::Handle<eng::Button> StartBtn;
  eng::Handle<eng::Button> settingsBtn;
  eng::Handle<eng::Button> privacyBtn;
  eng::Handle<eng::Button> rateUsBtn;
  eng::Handle<eng::Button> moreGamesBtn;
  eng::Handle<eng::Button> shareGameBtn;
  eng::Handle<eng::Button> exitBtn;
  eng::ObjectHandle SettingsPanel;
  eng::Handle<eng::Button> settingCloseBtn;
  eng::ObjectHandle PrivacyPanel;
  std::string privacyLink;
  eng::Handle<eng::Button> privacyYesBtn;
  eng::Handle<eng::Button> privacyNoBtn;
  eng::ObjectHandle RateUsPanel;
  eng::Handle<eng::Button> rateYesBtn;
  eng::Handle<eng::Button> rateNoBtn;
  eng::ObjectHandle MoreGamesPanel;
  std::string moreGamesLink;
  eng::Handle<eng::Button> moreGameYesBtn;
  eng::Handle<eng::Button> moreGameNoBtn;
  eng::ObjectHandle ExitPanel;
  eng::Handle<eng::Button> exitYesBtn;
  eng::Handle<eng::Button> exitNoBtn;
  eng::ObjectHandle MsgPanel;
  eng::Handle<eng::Label> msgText;
  eng::Handle<eng::Button> msgOkBtn;
  eng::ObjectHandle ItemSelectionPanel;
  eng::ObjectHandle LevelSelectionPanel;
  eng::ObjectHandle LoadingScreenObj;
  std::string GamePlaySceneName = "GamePlay";

  static constexpr double kLoadingDelay = 2.0;

  void OnWake() override;

  void OnStartBtnClick();
  void OnSettingsBtnClick();
  void OnPrivacyBtnClick();
  void OnPrivacyYesClick();
  void OnRateUsBtnClick();
  void OnRateYesClick();
  void OnMoreGamesBtnClick();
  void OnMoreGamesYesClick();
  void OnShareGameClick();
  void OnExitBtnClick();
  void OnExitYesClick();
  void OnAllNoButtonClick(eng::ObjectHandle obj);

  void ShowMsgPanel(std::string message);
  void ShowLoadingScreen();
  void LoadScene();
  void ShowLevelSelection(bool show);
  void ShowItemSelectionPanel(bool show);
  void OnButtonClickSound();

 private:
  void Wire(const eng::Handle<eng::Button>& button, void (MainMenuController::*handler)());
  void WireClose(const eng::Handle<eng::Button>& button);
  // A button's click: its sound, then the panel shown or hidden.
  void ClickShowing(const eng::ObjectHandle& panel, bool shown);
};

}  // namespace game
