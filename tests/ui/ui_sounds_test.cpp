/*
 * Checks that the first UISounds component stays the shared instance, that an object bringing a
 * second one is destroyed, and that playing a click is harmless without an instance.
 */
#include "ui/ui_sounds.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace Zorvan::UI {
namespace {

TEST(UISounds, TheFirstIsKeptAndALaterOneRemovesItself) {
    UISounds::PlayClickSound();  // none yet: nothing happens
    engine::World world;
    engine::Object& first = world.CreateObject("Sounds");
    UISounds& sounds = first.AddComponent<UISounds>();
    world.RunFrame(1.f / 60.f);
    ASSERT_EQ(UISounds::Instance(), &sounds);

    // A Ref, because it turns false once its object is gone.
    engine::Ref<engine::Object> second(&world.CreateObject("MoreSounds"));
    second->AddComponent<UISounds>();
    world.RunFrame(1.f / 60.f);
    EXPECT_FALSE(second);
    EXPECT_EQ(UISounds::Instance(), &sounds);
    UISounds::PlayClickSound();
}

}  // namespace
}  // namespace Zorvan::UI
