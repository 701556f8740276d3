/*
 * Shares a text with a store link through the phone's share sheet. OnWake composes the text,
 * OnStart hooks up the button, and a click starts ShareScreenshot, which waits for the end of the
 * frame and then sends a plain-text intent. isProcessing is true from the routine's start until
 * the intent is handed over, and shareImage starts nothing meanwhile.
 */
#include "game/services/ShareGame.h"

#include <ctime>

#include "engine/app/Application.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/ShareSheet.h"
#include "engine/world/World.h"
#include "game/services/OwnButton.h"
#include "game/services/RateUs.h"

namespace game {

eng::Handle<ShareGame> ShareGame::instance;

void ShareGame::OnWake() {
  if (!instance) instance = HandleAs<ShareGame>();
  shareText = world().app().productName() + "\n";
  gameLink = "Download the game on play store at \n " + StoreDetailsPage(world());
}

void ShareGame::OnStart() {
  ListenToOwnButton(*this, &ShareGame::shareImage, "ShareGame");
}

// Deactivation stops the share routine; without this the button would stay blocked for good.
void ShareGame::OnDisable() {
  if (!object().activeInHierarchy()) isProcessing = false;
}

void ShareGame::shareImage() {
  if (!isProcessing) StartRoutine(ShareScreenshot(), "ShareScreenshot");
}

eng::Routine ShareGame::ShareScreenshot() {
  isProcessing = true;
  co_await eng::WaitEndOfFrame{};

  const std::tm local = world().app().LocalTime();
  char stamp[32];
  // A four-digit year gives 10 characters of date, a hyphen and 6 of time: 17 plus the terminator,
  // within the 32 bytes.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string file = world().app().dataFolder() + "/" + stamp + ".png";
  log().Info(file);

  eng::AndroidIntent intent;
  intent.setAction(eng::AndroidIntent::ACTION_SEND);
  intent.putExtra(eng::AndroidIntent::EXTRA_TEXT, shareText + gameLink);
  intent.setType("text/plain");
  eng::SdkRuntime::Of(world()).shareSheet().StartActivity(intent);
  isProcessing = false;
}

}  // namespace game
