/*
 * Checks how a gauge turns the values of its markers and bands into places along a track. It needs
 * only a bare engine world: a gauge is instantiated under a canvas, objects are added to it from
 * templates, and after a value is set one frame is run before the ratio and the rect are read. The
 * later tests cover which objects a gauge holds and what happens when it has no container.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_builders.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "ui/gauge/ui_gauge.h"
#include "ui/gauge/ui_gauge_object.h"

namespace Zorvan::test {
namespace {

using UI::UIGauge;
using UI::UIGaugeMarker;
using UI::UIGaugeObject;
using UI::UIGaugeRect;

// Adds nothing; it exists to be a different type from its base when a gauge is cleared by type.
struct FlagMarker : UIGaugeMarker {};

struct GaugeTest : ::testing::Test {
    engine::World world;
    // Uses world in its initialiser, so it must stay declared after it.
    engine::RectTransform* canvas = &engine::RequireRectTransform(engine::CreateCanvas(world, "UI").object());

    // A 1000-unit horizontal track from 10, divided by 100.
    UIGauge& MakeGauge(bool withContainer = true) {
        engine::Template t{"Gauge", [withContainer](engine::Object& root) {
                               engine::RectTransform& rt = engine::RequireRectTransform(root);
                               rt.SetSizeDelta({1000.f, 40.f});
                               auto& gauge = root.AddComponent<UIGauge>();
                               gauge.m_container = withContainer ? &rt : nullptr;
                               gauge.min = 10.f;
                               gauge.max = 100.f;
                           }};
        return *world.Instantiate(t, &canvas->object()).GetComponent<UIGauge>();
    }
    // T is the component the gauge will find on the new object, and so the type its AddMarker
    // result may be cast to.
    template <class T>
    static engine::Template ObjectTemplate(const std::string& name) {
        return {name, [](engine::Object& root) {
                    engine::RequireRectTransform(root);
                    root.AddComponent<T>();
                }};
    }
    void Frame() { world.RunFrame(1.f / 60.f); }
};

TEST_F(GaugeTest, MarkersSitAtTheirValueClampedToTheTrack) {
    UIGauge& gauge = MakeGauge();
    EXPECT_EQ(gauge.size(), 1000.f);
    auto* marker = static_cast<UIGaugeMarker*>(gauge.AddMarker(ObjectTemplate<UIGaugeMarker>("Car")));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(gauge.objects().size(), 1u) << "registered once though it also joined when enabled";
    EXPECT_EQ(marker->rect()->anchorMin(), engine::Vec2(0.f, 0.5f));

    // (60 - 10) / 100 = 0.5, and half of the 1000-unit track is 500.
    marker->SetDistance(60.f);
    Frame();
    EXPECT_FLOAT_EQ(marker->ratio(), 0.5f);
    EXPECT_FLOAT_EQ(marker->rect()->anchoredPosition().x, 500.f);
    // The ratio keeps its true value, (5 - 10) / 100 = -0.05, while the position is held at the
    // start of the track.
    marker->SetDistance(5.f);
    Frame();
    EXPECT_FLOAT_EQ(marker->ratio(), -0.05f);
    EXPECT_FLOAT_EQ(marker->rect()->anchoredPosition().x, 0.f);

    // Inverting mirrors the ratio: 1 - (30 - 10) / 100 = 0.8.
    gauge.direction = UIGauge::EDirection::Invert;
    marker->SetDistance(30.f);
    Frame();
    EXPECT_FLOAT_EQ(marker->ratio(), 0.8f);
}

TEST_F(GaugeTest, ATrackedMarkerReadsItsTrackerAndRefusesAStoredValue) {
    UIGauge& gauge = MakeGauge();
    float carDistance = 35.f;
    // The tracker captures carDistance by reference, so a later change of the variable reaches the
    // marker without any call.
    auto* marker = static_cast<UIGaugeMarker*>(
        gauge.AddMarker(ObjectTemplate<UIGaugeMarker>("Rival"), -1, [&] { return carDistance; }));
    engine::LogCapture log;
    // The stored value is refused with a warning, and distance() goes on reading 35 from the
    // tracker.
    marker->SetDistance(80.f);
    EXPECT_EQ(log.texts(engine::LogLevel::Warning),
              std::vector<std::string>{"UIGaugeMarker - Trying to change 'distance' field of 'Rival' but "
                                       "this filed is marked as tracked"});
    EXPECT_EQ(marker->distance(), 35.f);
    carDistance = 110.f;
    Frame();
    EXPECT_FLOAT_EQ(marker->ratio(), 1.f);
}

TEST_F(GaugeTest, BandsStretchBetweenTheirValues) {
    UIGauge& gauge = MakeGauge();
    auto* band = static_cast<UIGaugeRect*>(gauge.AddMarker(ObjectTemplate<UIGaugeRect>("Zone")));
    EXPECT_EQ(band->min(), 10.f) << "a new band covers the gauge's range";
    EXPECT_EQ(band->max(), 100.f);
    // Bands are placed through their anchors: 30 and 50 become (30 - 10) / 100 = 0.2 and (50 - 10)
    // / 100 = 0.4.
    band->SetMin(30.f);
    band->SetMax(50.f);
    Frame();
    EXPECT_FLOAT_EQ(band->rect()->anchorMin().x, 0.2f);
    EXPECT_FLOAT_EQ(band->rect()->anchorMax().x, 0.4f);
    // Enabling the gauge again resets the band to the full range, so limits set earlier are lost.
    gauge.object().SetActive(false);
    gauge.object().SetActive(true);
    EXPECT_EQ(band->min(), 10.f) << "re-initialised with the gauge";
}

TEST_F(GaugeTest, RegistrationAndClearing) {
    UIGauge& gauge = MakeGauge();
    UIGauge& other = MakeGauge();
    gauge.AddMarker(ObjectTemplate<UIGaugeMarker>("Plain"));
    gauge.AddMarker(ObjectTemplate<FlagMarker>("Flag"));
    gauge.AddMarker(ObjectTemplate<UIGaugeRect>("Band"));
    UIGaugeObject* stranger = other.AddMarker(ObjectTemplate<UIGaugeMarker>("Stranger"));
    EXPECT_FALSE(gauge.Register(*stranger)) << "it belongs to the other gauge";
    EXPECT_EQ(gauge.objects().size(), 3u);

    // Clearing by type matches the exact type only, so Plain goes while Flag, derived from the
    // same class, stays and moves to the front.
    gauge.Clear(typeid(UIGaugeMarker));
    ASSERT_EQ(gauge.objects().size(), 2u) << "derived markers and bands stay";
    EXPECT_EQ(gauge.objects()[0]->object().name(), "Flag");
    gauge.Clear();
    EXPECT_TRUE(gauge.objects().empty());
    // A frame passes after the clears to show that the other gauge still keeps its own marker.
    Frame();
    EXPECT_EQ(other.objects().size(), 1u);
}

TEST_F(GaugeTest, WithoutAContainerNothingIsMeasured) {
    UIGauge& gauge = MakeGauge(/*withContainer=*/false);
    // -1 stands for a size that could not be measured, which a real track of length 0 could not be
    // confused with.
    EXPECT_EQ(gauge.size(), -1.f);
}

}  // namespace
}  // namespace Zorvan::test
