/*
 * Copies the player's settings between a plain struct and the preference store: loading lays
 * stored values over the struct's defaults, and saving writes them back under the same keys, with
 * booleans held as the integers 0 and 1.
 */
#include "app/save/player_pref_datas.h"

#include "engine/platform/preferences.h"

#include <algorithm>
#include <cmath>

namespace Zorvan {

float PlayerPrefDatas::ClampVolume(float volume, float fallback) {
    return std::isnan(volume) ? fallback : std::clamp(volume, 0.f, 1.f);
}

PlayerPrefDatas PlayerPrefDatas::LoadDatas(const engine::Preferences& store) {
    PlayerPrefDatas d;
    const auto flag = [&](const char* key, bool& out) {
        if (store.HasKey(key)) {
            out = store.GetInt(key, out ? 1 : 0) != 0;
        }
    };
    // `out` still holds the default here, so it also replaces a stored NaN.
    const auto volume = [&](const char* key, float& out) {
        if (store.HasKey(key)) {
            out = ClampVolume(store.GetFloat(key, out), out);
        }
    };
    flag(PlayerPrefKey::SoundActive, d.soundActive);
    flag(PlayerPrefKey::VibrationActive, d.vibrationActive);
    volume(PlayerPrefKey::SfxVolume, d.sfxVolume);
    volume(PlayerPrefKey::MusicVolume, d.musicVolume);
    flag(PlayerPrefKey::EnableOENotifications, d.enableOENotifications);
    flag(PlayerPrefKey::FirstTimeOEPopup, d.firstTimeOEPopup);
    return d;
}

void PlayerPrefDatas::SaveDatas(engine::Preferences& store) const {
    store.SetInt(PlayerPrefKey::SoundActive, soundActive ? 1 : 0);
    store.SetInt(PlayerPrefKey::VibrationActive, vibrationActive ? 1 : 0);
    store.SetFloat(PlayerPrefKey::SfxVolume, sfxVolume);
    store.SetFloat(PlayerPrefKey::MusicVolume, musicVolume);
    store.SetInt(PlayerPrefKey::EnableOENotifications, enableOENotifications ? 1 : 0);
    store.SetInt(PlayerPrefKey::FirstTimeOEPopup, firstTimeOEPopup ? 1 : 0);
    // One Save after the setters persists all six values together.
    store.Save();
}

}  // namespace Zorvan
