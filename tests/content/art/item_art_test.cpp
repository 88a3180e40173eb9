/*
 * Checks that the item catalog, the item art and the car outfit agree. The first test walks the
 * shipped catalog and asks for a look, a picture mesh and an icon for every item, with no world
 * involved. The outfit test dresses one car from a plain list read through a callback: it changes
 * the list, runs frames and then examines the car's meshes and child objects. The last test starts
 * an effect from its template and waits for it to disappear.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/config/config_loader.h"
#include "content/art/art_materials.h"
#include "content/art/car_look.h"
#include "content/art/car_outfit.h"
#include "content/art/item_art.h"
#include "content/art/item_looks.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/trail_renderer.h"

namespace Zorvan::Content::Art {
namespace {

using Kind = ItemLookKind;

TEST(ItemArt, EveryShippedItemHasAModelOfItsCategoryAndAnIconOfItsOwn) {
    const auto assets = LoadGameAssets("assets/catalog.json");
    // Indexed by the category's place in the catalog, so the order here must match it; only
    // category 1 may also hold accessories.
    const Kind kinds[] = {Kind::Paint, Kind::Wheels, Kind::Effect};
    std::size_t items = 0;
    engine::SpriteAtlas atlas(1024, 2048);
    PaintItemIcons(atlas, *assets);
    // Equal pictures collapse into one entry, so the set ends as large as the item count only if
    // no two icons have the same texels.
    std::set<std::vector<std::uint8_t>> pictures;
    for (std::size_t c = 0; c < assets->unlockableContentInfoArray.size(); ++c) {
        for (const auto& item : assets->unlockableContentInfoArray[c]->unlockableContentArray) {
            ++items;
            const ItemLook* look = FindItemLook(item->contentToLoad);
            ASSERT_NE(look, nullptr) << item->contentToLoad;
            const bool accessory = c == 1 && look->kind == Kind::Accessory;
            EXPECT_TRUE(look->kind == kinds[c] || accessory) << item->contentToLoad;
            EXPECT_FALSE(ItemPictureMesh(*look).empty()) << item->contentToLoad;
            ASSERT_NE(atlas.Find(item->icon), nullptr) << item->icon;
            const engine::SpriteRect at = atlas.placement(item->icon);
            std::vector<std::uint8_t> texels;
            for (int y = at.y; y < at.y + at.height; ++y) {
                // Four bytes per texel, rows one after another: in the 1024 wide atlas, x = 10 and
                // y = 2 begin at byte (2 * 1024 + 10) * 4 = 8232.
                const auto row =
                    atlas.pixels().begin() + (static_cast<std::ptrdiff_t>(y) * atlas.width() + at.x) * 4;
                texels.insert(texels.end(), row, row + at.width * 4);
            }
            pictures.insert(texels);
        }
    }
    EXPECT_GE(items, 30u);
    EXPECT_EQ(pictures.size(), items) << "every icon is a picture of its own";
}

// A car of the game's look with the outfit on it, on the manual clock.
struct OutfitTest : ::testing::Test {
    engine::World world;
    engine::Object& car = world.CreateObject("Car");
    CarOutfit* outfit = nullptr;
    std::vector<std::string> equipped;

    OutfitTest() {
        AddCarLook(car);
        outfit = &car.AddComponent<CarOutfit>();
        // Reads the test's vector each time it is called, so assigning equipped changes what the
        // outfit sees without touching the component.
        outfit->equipped = [this] { return equipped; };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(1.f / 60.f);
        }
    }
    engine::MeshRenderer& Body() { return *car.Find("Body Look")->GetComponent<engine::MeshRenderer>(); }
    std::size_t Count(const engine::Vec4& colour) {
        std::size_t n = 0;
        for (const auto& c : Body().mesh->colors) {
            n += c == colour ? 1 : 0;
        }
        return n;
    }
};

TEST_F(OutfitTest, DressesTheCarAndUndressesItForStockItems) {
    // Holds on to the first mesh, so the later comparison can show that this very object is put
    // back and not a repainted copy.
    const auto stock = Body().mesh;
    equipped = {"SkinSunset", "WheelOffroad", "FxRainbow"};
    Frames(2);
    const ItemLook& sunset = *FindItemLook("SkinSunset");
    EXPECT_GT(Count(sunset.primary.vec()), 0u) << "the paint is the job's";
    EXPECT_EQ(Count(kStockPaint.vec()), 0u) << "nothing of the stock paint is left";
    EXPECT_NE(car.Find("ItemDecal"), nullptr) << "the flames";
    int wheels = 0;
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        engine::Object* wheel = car.Find(name);
        ASSERT_NE(wheel, nullptr);
        wheels += wheel->Find("ItemWheel") != nullptr ? 1 : 0;
        EXPECT_FALSE(wheel->Find("Tyre")->GetComponent<engine::MeshRenderer>()->enabled())
            << "stock tyre hidden";
    }
    EXPECT_EQ(wheels, 4);
    ASSERT_NE(car.Find("ItemEffect"), nullptr);
    EXPECT_EQ(car.Find("ItemEffect")->GetComponentsInChildren<engine::TrailRenderer>(true).size(), 5u);

    // Parked, the effect stays quiet; moving, the bands trail the car.
    auto* trail = car.Find("ItemEffect")->GetComponentsInChildren<engine::TrailRenderer>(true).front();
    EXPECT_FALSE(trail->emitting());
    for (int i = 0; i < 10; ++i) {
        // 0.3 m a frame is 18 m/s at 60 frames a second; the first step leaves the car where it
        // was.
        car.transform().SetPosition({0.f, 0.f, 0.3f * static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_TRUE(trail->emitting());

    equipped = {"SkinClassic", "AccSpoiler", "FxNone"};
    // The car is already dressed by now, so the outfit is told to read the list again. The effect
    // goes away with its trails, so the trail pointer above must not be used after this.
    outfit->Refresh();
    Frames(2);
    EXPECT_EQ(Body().mesh, stock) << "the car's own paint again";
    EXPECT_EQ(car.Find("ItemDecal"), nullptr);
    EXPECT_EQ(car.Find("ItemEffect"), nullptr);
    EXPECT_NE(car.Find("ItemAccessory"), nullptr);
    EXPECT_TRUE(car.Find("WheelFL")->Find("Tyre")->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(car.Find("WheelFL")->Find("ItemWheel"), nullptr);
}

TEST(ItemTemplates, AnEffectShowEndsByItself) {
    engine::World world;
    RegisterItemTemplates(world.templates());
    engine::Object& show = world.Instantiate(*world.templates().Get("FxConfetti"));
    // A Ref turns false once its object is destroyed, which a plain pointer could not show; the
    // 240 frames below give the show 4 seconds to end.
    engine::Ref<engine::Object> effect(show.Find("ItemEffect"));
    ASSERT_TRUE(effect);
    for (int i = 0; i < 60 * 4; ++i) {
        world.RunFrame(1.f / 60.f);
    }
    EXPECT_FALSE(effect) << "gone after its show";
    EXPECT_NE(world.templates().Get("AccDuck"), nullptr);
}

}  // namespace
}  // namespace Zorvan::Content::Art
