/*
 * Keeps volumes in decibels and turns them into linear gains, telling listeners when a stored
 * value changes.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioMixer::DbToGain(float db) {
    if (!(db > kSilentDb)) {
        return 0.f;  // also NaN
    }
    return std::pow(10.f, std::min(db, kMaxDb) / 20.f);
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
    float* slot = Find(*this, name);
    if (slot == nullptr) {
        return false;
    }
    // NaN is caught first: clamp would let it through, and as it never equals itself, each call
    // would notify.
    const float clamped = std::isnan(db) ? kSilentDb : std::clamp(db, kSilentDb, kMaxDb);
    if (*slot != clamped) {
        *slot = clamped;
        onChanged.Invoke();
    }
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
    const float* slot = Find(*this, name);
    if (slot == nullptr) {
        return false;
    }
    db = *slot;
    return true;
}

// Decibels add as gains multiply: -20 and -20 give 0.1 × 0.1 = 0.01.
float AudioMixer::GroupGain(AudioGroup group) const {
    const float groupDb = group == AudioGroup::Music ? musicDb_ : sfxDb_;
    return DbToGain(groupDb) * DbToGain(masterDb_);
}

}  // namespace engine
