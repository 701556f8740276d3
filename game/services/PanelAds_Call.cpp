/*
 * Restarts a named 0.5 s wait on each activation, so quick reopening leaves one pending
 * ZantivAds::PanelAds call.
 */
#include "game/services/PanelAds_Call.h"

#include "game/services/ZantivAds.h"

namespace game {

void PanelAds_Call::OnEnable() {
  StopRoutine("CallPanelAds");
  StartRoutine(CallPanelAds(), "CallPanelAds");
}

eng::Routine PanelAds_Call::CallPanelAds() {
  co_await eng::WaitSeconds{0.5};
  if (ZantivAds::_instance) ZantivAds::_instance->PanelAds();
}

}  // namespace game
