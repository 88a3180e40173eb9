/*
 * Plays the interface click through one shared source. OnCreate claims the static instance and
 * prepares clip and source, so callers of PlayClickSound need no reference to the component.
 */
#include "ui/ui_sounds.h"

#include "engine/audio/clip_synth.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Zorvan::UI {

void UISounds::OnCreate() {
    // One click source per scene: a later one removes itself.
    if (s_instance && s_instance.get() != this) {
        world().Destroy(object());
        // Leaves before touching s_instance, so the first one stays in use.
        return;
    }
    if (!m_clickSound) {
        m_clickSound = engine::ClipSynth::Make("click");
    }
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = &object().AddComponent<engine::AudioSource>();
        // Set just on a source added here; one already on the object keeps its own setting.
        source->playOnEnable = false;
    }
    source->SetGroup(engine::AudioGroup::Sfx);
    m_source = source;
    s_instance = this;
}

void UISounds::PlayClickSound() {
    UISounds* sounds = Instance();
    if (sounds == nullptr || !sounds->m_clickSound) {
        return;
    }
    if (engine::AudioSource* source = sounds->m_source.get()) {
        source->PlayOneShot(sounds->m_clickSound);
    }
}

}  // namespace Zorvan::UI
