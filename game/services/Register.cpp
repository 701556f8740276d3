/*
 * Describes the game's service components to the engine's registry. Each chain names a class, then
 * lists its fields, operations, routines and statics as a string paired with a C++ pointer. The
 * SDK classes are registered first, then the components one by one. The compiler checks the
 * pointers but not the strings, so renaming a member breaks the build here while a mistyped string
 * does not. Lifecycle methods such as OnWake and OnStart are not listed.
 */
#include "engine/core/Registry.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Ui.h"
#include "game/services/AdmobRewaredVideo.h"
#include "game/services/Admob_interstitial.h"
#include "game/services/AdsTesting.h"
#include "game/services/Cross_promotion.h"
#include "game/services/FacebookInterstitial.h"
#include "game/services/MoreGames.h"
#include "game/services/PanelAds_Call.h"
#include "game/services/PrivacyPolicy.h"
#include "game/services/PushMessagingInit.h"
#include "game/services/RateUs.h"
#include "game/services/RewardedVideo.h"
#include "game/services/ShareGame.h"
#include "game/services/ZantivAds.h"
#include "game/services/_CheckForList.h"
#include "game/services/__CheckList.h"

namespace game {

void RegisterServicesClasses(eng::Registry& reg) {
  // The SDK stand-ins' runtime; registering twice is harmless.
  eng::RegisterSdkClasses(reg);

  // AdmobAds, EngineAds and FacebookAds are permissions that start false; while all three are
  // false, PanelAds shows nothing even with an ad loaded. OnStart reads EngineAdsID, IsTestMode
  // and AdmobInterstitialID, so values set later miss the first initialisation and request. The
  // interstitial pointer is runtime state and is left out.
  reg.Class<ZantivAds>("ZantivAds")
      .Field("AdmobAds", &ZantivAds::AdmobAds)
      .Field("EngineAds", &ZantivAds::EngineAds)
      .Field("FacebookAds", &ZantivAds::FacebookAds)
      .Field("myPlacementId", &ZantivAds::myPlacementId)
      .Field("EngineAdsID", &ZantivAds::EngineAdsID)
      .Field("IsTestMode", &ZantivAds::IsTestMode)
      .Field("AdmobInterstitialID", &ZantivAds::AdmobInterstitialID)
      .Field("FbInterstitialID", &ZantivAds::FbInterstitialID)
      .Op("PanelAds", &ZantivAds::PanelAds)
      .Op("RequestInterstitial", &ZantivAds::RequestInterstitial)
      .Static("_instance", &ZantivAds::_instance)
      .Static("FBIns_Loaded", &ZantivAds::FBIns_Loaded);

  // InterstitialLoad is listed as a Routine because it returns one and suspends for 5 s. The
  // interstitialAd pointer is not listed, and setting isLoaded to true without it does not make
  // ShowInterstitial show anything, since that method tests both.
  reg.Class<FacebookInterstitial>("FacebookInterstitial")
      .Field("isLoaded", &FacebookInterstitial::isLoaded)
      .Op("LoadInterstitial", &FacebookInterstitial::LoadInterstitial)
      .Op("ShowInterstitial", &FacebookInterstitial::ShowInterstitial)
      .Routine("InterstitialLoad", &FacebookInterstitial::InterstitialLoad)
      .Static("_Instance", &FacebookInterstitial::_Instance);

  reg.Class<PanelAds_Call>("PanelAds_Call").Routine("CallPanelAds", &PanelAds_Call::CallPanelAds);

  reg.Class<Admob_interstitial>("Admob_interstitial")
      .Op("RequestInterstitial", &Admob_interstitial::RequestInterstitial)
      .Op("GameOver", &Admob_interstitial::GameOver);

  // Several of these operations pay coins: Reward_Granted, HandleRewardBasedVideoRewarded, and
  // HandleShowResult when given 2. With the default CoinsReward of 500, calling each of them once
  // pays 1500. The network-A handlers that merely log are not listed. The three network ids have
  // no default text and are read in OnStart, so they must be filled in before it runs.
  reg.Class<RewardedVideo>("RewardedVideo")
      .Field("EngineRewarded", &RewardedVideo::EngineRewarded)
      .Field("AdmobRewarded", &RewardedVideo::AdmobRewarded)
      .Field("FB_Rewarded", &RewardedVideo::FB_Rewarded)
      .Field("zoneId", &RewardedVideo::zoneId)
      .Field("AdmobAppId", &RewardedVideo::AdmobAppId)
      .Field("AdmobRewardedId", &RewardedVideo::AdmobRewardedId)
      .Field("isLoaded", &RewardedVideo::isLoaded)
      .Field("FBRewardedID", &RewardedVideo::FBRewardedID)
      .Field("CoinsReward", &RewardedVideo::CoinsReward)
      .Op("Show_RewardedVideo", &RewardedVideo::Show_RewardedVideo)
      .Op("ShowRewardedVideo", &RewardedVideo::ShowRewardedVideo)
      .Op("UserOptToWatchAd", &RewardedVideo::UserOptToWatchAd)
      .Op("AdVidShow", &RewardedVideo::AdVidShow)
      .Op("RequestRewardBasedVideo", &RewardedVideo::RequestRewardBasedVideo)
      .Op("LoadRewardedVideo", &RewardedVideo::LoadRewardedVideo)
      .Routine("LoadFBRewarded", &RewardedVideo::LoadFBRewarded)
      .Op("HandleShowResult", &RewardedVideo::HandleShowResult)
      .Op("HandleRewardBasedVideoRewarded", &RewardedVideo::HandleRewardBasedVideoRewarded)
      .Op("Reward_Granted", &RewardedVideo::Reward_Granted)
      .Static("instance", &RewardedVideo::instance);

  reg.Class<AdmobRewaredVideo>("AdmobRewaredVideo")
      .Field("EngineVideoMsg", &AdmobRewaredVideo::EngineVideoMsg)
      .Op("UserOptToWatchAd", &AdmobRewaredVideo::UserOptToWatchAd);

  // Values given to shareText and gameLink before waking are lost, because OnWake assigns both.
  // Starting ShareScreenshot directly bypasses the isProcessing test, which sits in shareImage.
  reg.Class<ShareGame>("ShareGame")
      .Field("isProcessing", &ShareGame::isProcessing)
      .Field("AppLinkURL", &ShareGame::AppLinkURL)
      .Field("shareText", &ShareGame::shareText)
      .Field("gameLink", &ShareGame::gameLink)
      .Op("shareImage", &ShareGame::shareImage)
      .Routine("ShareScreenshot", &ShareGame::ShareScreenshot)
      .Static("instance", &ShareGame::instance);

  // This class and the next two have no fields, as their addresses come from the settings. Each
  // listed operation is the method that OnStart attaches to the button, so calling it by name does
  // what a click does.
  reg.Class<RateUs>("RateUs").Op("rate_us", &RateUs::rate_us);
  reg.Class<MoreGames>("MoreGames").Op("More_Games", &MoreGames::More_Games);
  reg.Class<PrivacyPolicy>("PrivacyPolicy").Op("Privacy_Policy", &PrivacyPolicy::Privacy_Policy);

  // games and currentGame hold crosspromotionobjects by value, so the registry has to handle that
  // type both alone and in a vector. Code reading currentIndex must test for -1 before using it to
  // index games.
  reg.Class<Cross_promotion>("Cross_promotion")
      .Field("games", &Cross_promotion::games)
      .Field("promotionIcon", &Cross_promotion::promotionIcon)
      .Field("promotionBtn", &Cross_promotion::promotionBtn)
      .Field("currentGame", &Cross_promotion::currentGame)
      .Field("currentIndex", &Cross_promotion::currentIndex)
      .Op("OnPromotionClick", &Cross_promotion::OnPromotionClick)
      .Static("instance", &Cross_promotion::instance);

  // OnStart subscribes to TopicName, so a later change does not move the subscription.
  reg.Class<PushMessagingInit>("PushMessagingInit")
      .Field("TopicName", &PushMessagingInit::TopicName);

  // The button handles are read once, in OnStart, so replacing one afterwards attaches no
  // listener. The panel handles are read at each click and can be replaced at run time.
  reg.Class<_CheckForList>("_CheckForList")
      .Field("splashPanel", &_CheckForList::splashPanel)
      .Field("ParentPanel", &_CheckForList::ParentPanel)
      .Field("AskingPanel", &_CheckForList::AskingPanel)
      .Field("yes", &_CheckForList::yes)
      .Field("no", &_CheckForList::no)
      .Field("checkForListPanel", &_CheckForList::checkForListPanel)
      .Field("okay", &_CheckForList::okay)
      .Op("OnYesBtnClick", &_CheckForList::OnYesBtnClick)
      .Op("OnNoBtnClick", &_CheckForList::OnNoBtnClick)
      .Op("OnOkayBtnClick", &_CheckForList::OnOkayBtnClick);

  // The class has no methods, so there are fields alone. A new checklist item needs a line here as
  // well as its declaration.
  reg.Class<__CheckList>("__CheckList")
      .Field("gameTitleSet", &__CheckList::gameTitleSet)
      .Field("gameTitle", &__CheckList::gameTitle)
      .Field("packageNameSet", &__CheckList::packageNameSet)
      .Field("packageName", &__CheckList::packageName)
      .Field("servicesConfigFilePresent", &__CheckList::servicesConfigFilePresent)
      .Field("signingKeyPresent", &__CheckList::signingKeyPresent)
      .Field("rateUsButtonInPlace", &__CheckList::rateUsButtonInPlace)
      .Field("moreGamesButtonInPlace", &__CheckList::moreGamesButtonInPlace)
      .Field("shareButtonInPlace", &__CheckList::shareButtonInPlace)
      .Field("privacyButtonInPlace", &__CheckList::privacyButtonInPlace)
      .Field("adTestModesOff", &__CheckList::adTestModesOff)
      .Field("networkAIdsEntered", &__CheckList::networkAIdsEntered)
      .Field("networkBIdsEntered", &__CheckList::networkBIdsEntered)
      .Field("engineAdsIdEntered", &__CheckList::engineAdsIdEntered)
      .Field("notes", &__CheckList::notes);

  reg.Class<AdsTesting>("AdsTesting")
      .Field("rewardedvideo", &AdsTesting::rewardedvideo)
      .Field("interstitial", &AdsTesting::interstitial)
      .Op("engine_interstitial", &AdsTesting::engine_interstitial)
      .Op("admob_interstitial", &AdsTesting::admob_interstitial)
      .Op("fb_interstitial", &AdsTesting::fb_interstitial)
      .Op("engine_rewarded", &AdsTesting::engine_rewarded)
      .Op("admob_rewarded", &AdsTesting::admob_rewarded)
      .Op("fb_rewarded", &AdsTesting::fb_rewarded)
      .Op("loadNext", &AdsTesting::loadNext);
}

}  // namespace game
