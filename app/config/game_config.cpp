/*
 * Completes the configuration once and releases whoever waits on it. Inititialize clears the flag
 * and calls OnRemoteSettingsUpdate directly, so later notifications from the subscription stop at
 * its guard.
 */
#include "app/config/game_config.h"

#include "engine/core/log.h"
#include "engine/platform/remote_settings.h"

namespace Zorvan {

void GameConfig::Inititialize(engine::RemoteSettings* remoteSettings) {
    isInitialized_ = false;
    OnRemoteSettingsUpdate();
    if (application.enableRemoteSettings && remoteSettings != nullptr) {
        // Dropped with the configuration, which is how the listener goes away.
        remoteSubscription_ = remoteSettings->updated.Subscribe([this] { OnRemoteSettingsUpdate(); });
    }
}

void GameConfig::OnRemoteSettingsUpdate() {
    if (isInitialized_) {
        return;
    }
    // Set before the callbacks run, so one that tests isInitialized() sees true and a nested call
    // returns early.
    isInitialized_ = true;
    application.levelArrayUse = application.cohortGameplayVersion == 1 ? 1 : 0;
    engine::Log::Info("GameConfig - OnRemoteSettingsUpdate()");
    onInitialized.InvokeAndClear();
}

}  // namespace Zorvan
