// Asks for a rewarded video on behalf of a screen and hands each result to one of the
// screen's handlers, as long as the screen still exists.
//
//   WatchRewardedVideo(*this, *m_skipRVBtn, &LosePopup::OnSkipRV);
//
// The placement the provider sees is "<screen object>/<button object>". Without an ad
// provider the handler gets Rewarded before the call returns.
#pragma once

#include <string>

#include "app/ads_management.h"
#include "app/application_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Zorvan::UI {

template <class Screen>
void WatchRewardedVideo(Screen& screen, const engine::Component& button,
                        void (Screen::*handler)(AdsManagement::RewardedVideoEvent)) {
    const std::string placement = screen.object().name() + "/" + button.object().name();
    ApplicationManager::ShowRewardedVideo(
        placement, [self = engine::Ref<Screen>(&screen), handler](AdsManagement::RewardedVideoEvent result) {
            if (Screen* s = self.get()) {
                (s->*handler)(result);
            }
        });
}

}  // namespace Zorvan::UI
