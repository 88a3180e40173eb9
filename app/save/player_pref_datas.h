// The settings kept in the preference store under fixed keys.
#pragma once

namespace engine {
class Preferences;
}

namespace Zorvan {

struct PlayerPrefKey {
    static constexpr const char* SoundActive = "muM46mbgv4674mblh353";
    static constexpr const char* VibrationActive = "kb457hfj343jbj3535l2";
    static constexpr const char* SfxVolume = "35ljnmh3546754jkbj078jh";
    static constexpr const char* MusicVolume = "387649jvukg3563jv2gvhjkh";
    static constexpr const char* EnableOENotifications = "mihsd5fg74df2gh1df5g7h";
    static constexpr const char* FirstTimeOEPopup = "sfg57d3g496z8edf32g1sdhs";
    static constexpr const char* Language = "lhzgr8762lkhgL254386hkkdf";
};

struct PlayerPrefDatas {
    bool soundActive = true;
    bool vibrationActive = true;
    float sfxVolume = 1.0f;
    float musicVolume = 1.0f;
    bool enableOENotifications = false;
    bool firstTimeOEPopup = true;

    // A volume within 0..1; NaN gives `fallback`.
    static float ClampVolume(float volume, float fallback);

    // Absent keys keep the new values; integer keys read true when non-zero; volumes
    // are brought within 0..1 (a NaN one keeps the new value).
    static PlayerPrefDatas LoadDatas(const engine::Preferences& store);
    // Writes all six keys and persists the store (throws if the store refuses).
    void SaveDatas(engine::Preferences& store) const;
};

}  // namespace Zorvan
