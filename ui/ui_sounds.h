// UISounds: the scene's interface sounds. One per scene, on an object with an
// AudioSource (added when missing) on the effects group; PlayClickSound() plays the
// click through it and does nothing when the scene has none. A second one created while
// the first lives destroys its own object.
//
//   world.CreateObject("UISounds").AddComponent<UISounds>();   // synthesises "click"
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Zorvan::UI {

class UISounds : public engine::Component {
  public:
    engine::ClipPtr m_clickSound;  // the synthesised "click" when left empty

    static UISounds* Instance() { return s_instance.get(); }
    static void PlayClickSound();

    void OnCreate() override;

  private:
    static inline engine::Ref<UISounds> s_instance;
    engine::Ref<engine::AudioSource> m_source;
};

}  // namespace Zorvan::UI
