// What the two network-B components do alike with an ad they hold: its load failures,
// impressions and clicks logged under the name the component gives it ("Interstitial ad") while
// the component lives, and, once an ad closes, that ad disposed and let go of when it is still
// the one held (a newer one may be held by then and must stay usable).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/sdk/AdNetworkB.h"

namespace game {

template <class C>
void LogAdEvents(eng::NetworkBAd& ad, const eng::Handle<C>& self, const std::string& name) {
  ad.onFailed = [self, name](const std::string& error) {
    if (self) self->log().Info(name + " failed to load with error: " + error);
  };
  ad.onImpression = [self, name] {
    if (self) self->log().Info(name + " logged impression.");
  };
  ad.onClicked = [self, name] {
    if (self) self->log().Info(name + " clicked.");
  };
}

template <class Ad>
void DisposeClosed(const std::weak_ptr<Ad>& closed, std::shared_ptr<Ad>& held) {
  if (auto ad = closed.lock()) {
    ad->Dispose();
    if (held == ad) held.reset();
  }
}

}  // namespace game
