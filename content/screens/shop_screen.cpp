// The shop: the 3D preview on top (a preview camera draws the rig into the panel's
// image; a drag turns it), the category tabs and the VIP tab under it, the rows of
// rewarded-video and VIP items, the grid of classic items with its page dots and arrows,
// and the random-unlock and free-coins buttons at the bottom.
#include "content/screens/shop_screen.h"

#include <string>

#include "app/application_manager.h"
#include "content/art/art_materials.h"
#include "content/art/car_outfit.h"
#include "content/art/item_looks.h"
#include "content/art/mesh_kit.h"
#include "content/screens/reward_looks.h"
#include "content/screens/screen_host.h"
#include "engine/canvas/grid_layout_group.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/linear_layout_group.h"
#include "engine/canvas/raw_image.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/render_system.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content::Screens {

namespace {

using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using namespace Zorvan::UI;
using Zorvan::Scene::MainScene::UI::ShopPanel;

// Used as a bit index in the preview camera's mask (1u << 15), so it must stay within 0 to 31. The
// rig's objects, the mask and the panel's m_previewLayer have to agree on it, or the camera misses
// what is shown.
constexpr int kShopLayer = 15;
// The render target is square like the 640x640 preview image, so the picture is not stretched and
// the camera sees as far across as it does up and down.
constexpr int kPreviewPixels = 512;
// Five tabs fit the row: the categories, the VIP tab and the placeholder.
constexpr Vec2 kTabSize{176.f, 130.f};
constexpr Vec3 kRigPosition{0.f, -400.f, 0.f};  // far below any level, out of the main camera's view

Kit::ButtonLook Look(engine::ButtonKind kind, std::string label, std::string icon, Vec2 size) {
    return {.kind = kind, .label = std::move(label), .icon = std::move(icon), .size = size};
}

// The size a layout group gives the template's root.
void Sized(engine::Object& root, Vec2 size) {
    // The layout element carries the size to a parent layout group. The callers also set the
    // rect's own size, which counts where a group does not control it, so the two must be kept
    // equal.
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredWidth = size.x;
    element.preferredHeight = size.y;
}

// Places a square picture relative to the parent's centre. The aspect is preserved, so a sprite
// that is not square shrinks inside the box. It returns the object rather than the image, because
// the callers store markers to switch on and off.
engine::Object& Overlay(RectTransform& parent, const char* name, const char* sprite, engine::Color tint,
                        Vec2 at, float size) {
    engine::UiImage& image = Kit::MakeDecor(parent, name, sprite, tint);
    image.preserveAspect = true;
    image.rectTransform().Place({0.5f, 0.5f}, at, {size, size});
    return image.object();
}

// One item of a page: the picture on a card, the equipped ring, and an overlay or
// marker per state.
engine::TemplateRef SkinButtonTemplate() {
    // The parts are added from back to front: card, picture, ring, state veils, corner markers,
    // glow. They hang under the button's animated transform, so a press moves them together; a
    // part added to the root instead would stay still.
    return engine::MakeTemplate("ShopSkinBtn", [](engine::Object& root) {
        RectTransform& rt = engine::RequireRectTransform(root);
        rt.SetSizeDelta({180.f, 180.f});
        Sized(root, {180.f, 180.f});
        const engine::UiPalette& p = Kit::Style(rt).palette;
        PushButton& button =
            Kit::MakePushButton(rt, "Button", Look(engine::ButtonKind::Secondary, "", "", {180.f, 180.f}));
        button.rectTransform().StretchToParent();
        // The button's own face is hidden because the card below takes its place; the button stays
        // for its touches and its press animation.
        HideButtonFace(button);
        RectTransform& anim = *button.m_animationTransform;
        Kit::MakeDecor(anim, "Card", "panel", p.panel).rectTransform().StretchToParent();
        engine::UiImage& picture = Kit::MakeDecor(anim, "Item", "white", engine::Color::White());
        picture.preserveAspect = true;
        picture.rectTransform().StretchToParent(engine::Vec4(12.f));
        // The button was made with an empty icon name, so the picture is added to its icons by
        // hand.
        button.m_icons.emplace_back(&picture);
        auto& skin = root.AddComponent<SkinBtn>();
        skin.m_pushBtn = &button;
        skin.rectTransform = &rt;
        engine::UiImage& ring = Kit::MakeDecor(anim, "Selector", "panel-outline", p.primary);
        // Insets are per side, and a negative one grows the rect: the ring is 180 + 2 * 6 = 192
        // wide and frames the card from outside, while the picture's inset of 12 leaves it 156.
        ring.rectTransform().StretchToParent(engine::Vec4(-6.f));
        skin.m_selector = &ring.object();
        // A veil covers the whole card for one state and carries that state's symbol as a child,
        // so switching the veil's object switches both.
        const auto veil = [&](const char* name, engine::Color color) -> RectTransform& {
            engine::UiImage& v = Kit::MakeDecor(anim, name, "panel", color);
            v.rectTransform().StretchToParent();
            return v.rectTransform();
        };
        const engine::Color dim(0.05f, 0.07f, 0.18f, 0.55f);
        RectTransform& lock = veil("Lock", dim);
        Overlay(lock, "Coin", "coin", p.coin, {0.f, 0.f}, 70.f);
        skin.m_lockContainer = &lock.object();
        // Takes the rewarded colour but sets its own alpha of 0.6, so the item stays visible under
        // the tint.
        RectTransform& rv = veil("RV", engine::Color(p.rewarded.r, p.rewarded.g, p.rewarded.b, 0.6f));
        Overlay(rv, "Video", "icon-video", p.textLight, {0.f, 0.f}, 70.f);
        skin.m_rvCache = &rv.object();
        RectTransform& trophy = veil("Trophy", dim);
        Overlay(trophy, "Flag", "icon-flag-checkered", p.textLight, {0.f, 0.f}, 70.f);
        skin.m_trophyCache = &trophy.object();
        RectTransform& mission = veil("Mission", dim);
        Overlay(mission, "Target", "icon-bullseye", p.accent, {0.f, 0.f}, 70.f);
        skin.m_missionContainer = &mission.object();
        // The markers start hidden: the VIP row itself says what its items are.
        skin.m_premiumContainer = &Overlay(anim, "Premium", "icon-diamond", p.gem, {58.f, 58.f}, 44.f);
        // Shares its corner with the premium marker, so the two would overlap if both were shown.
        // At 58 from the centre with a half size of 22 it ends at 80, inside the card's 90.
        skin.m_VIPContainer = &Overlay(anim, "VIP", "icon-certificate", p.vip, {58.f, 58.f}, 44.f);
        skin.m_premiumContainer->SetActive(false);
        skin.m_VIPContainer->SetActive(false);
        // This marker, the ring and the four veils are left active here, unlike the two markers
        // above and the glow, so the item's state has to be applied to each new copy.
        skin.m_infoContainer = &Overlay(anim, "Owned", "icon-check", p.primary, {-58.f, 58.f}, 36.f);
        engine::UiImage& glow = Kit::MakeDecor(anim, "UnlockGlow", "glow", p.coin);
        glow.rectTransform().StretchToParent(engine::Vec4(-40.f));
        glow.object().SetActive(false);
        skin.m_unlockFx = &glow.object();
        // The burst hangs on the root, not on the animated transform, so the press animation does
        // not scale or move its particles.
        skin.m_unlockPS = &Kit::MakeBurst(rt, "UnlockFX", {.count = 24, .color = p.coin});
    });
}

engine::TemplateRef TabTemplate(bool vip) {
    // The flag is captured by value because the template keeps the builder and may run it after
    // this function has returned.
    return engine::MakeTemplate(vip ? "ShopTabVIP" : "ShopTab", [vip](engine::Object& root) {
        RectTransform& rt = engine::RequireRectTransform(root);
        rt.SetSizeDelta(kTabSize);
        Sized(root, kTabSize);
        PushButton& button =
            Kit::MakePushButton(rt, "Button",
                                Look(vip ? engine::ButtonKind::Vip : engine::ButtonKind::Secondary, "",
                                     vip ? "certificate" : "car", kTabSize));
        button.rectTransform().StretchToParent();
        auto& tab = root.AddComponent<ShopTabBtn>();
        tab.m_pushBtn = &button;
        // The tab gets its own list of the button's icons, so this has to come after the button is
        // made.
        for (const auto& icon : button.m_icons) {
            tab.m_imgArray.push_back(icon);
        }
    });
}

// The placeholder after the real tabs: a greyed tab with an hourglass and "SOON", which
// takes no touches. It starts hidden; the shop shows it when it lays out its tabs.
engine::Object& ComingSoonTab(RectTransform& tabs) {
    const engine::UiPalette& p = Kit::Style(tabs).palette;
    RectTransform& rt = engine::CreateUiObject(tabs, "ComingSoonTab");
    rt.SetSizeDelta(kTabSize);
    Sized(rt.object(), kTabSize);
    Kit::MakeDecor(rt, "Face", "pill", p.disabled).rectTransform().StretchToParent();
    Kit::MakeIcon(rt, "Hourglass", "hourglass", p.textLight)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -14.f}, {50.f, 50.f});
    // The label's 40 plus its margin of 14 and the hourglass's 50 plus 14 take 118 of the tab's
    // 130, so the two do not touch.
    Kit::MakeLabel(rt, "Label", "SOON", 30.f, p.textLight)
        .rectTransform()
        .Place({0.5f, 0.f}, {0.f, 14.f}, {kTabSize.x - 30.f, 40.f});
    rt.object().SetActive(false);
    return rt.object();
}

engine::TemplateRef PagePointTemplate() {
    return engine::MakeTemplate("ShopPagePoint", [](engine::Object& root) {
        RectTransform& rt = engine::RequireRectTransform(root);
        rt.SetSizeDelta({34.f, 34.f});
        Sized(root, {34.f, 34.f});
        const engine::UiPalette& p = Kit::Style(rt).palette;
        Kit::MakeDecor(rt, "Ring", "ring", p.textLight).rectTransform().StretchToParent();
        // The inner dot is inset by 6 on each side, 34 - 12 = 22 wide, and has its own rect in
        // PagePoint so it can change while the ring around it stays.
        engine::UiImage& inner = Kit::MakeDecor(rt, "Inner", "circle", p.coin);
        inner.rectTransform().StretchToParent(engine::Vec4(6.f));
        auto& point = root.AddComponent<PagePoint>();
        point.m_rectTransform = &rt;
        point.m_inner = &inner.rectTransform();
    });
}

// Makes a rig object at a position local to its parent and puts it on the shop layer. Rig parts
// should be made through it: an object left on another layer is not drawn by the preview camera.
engine::Object& Node(engine::Object& parent, const std::string& name, Vec3 at) {
    engine::Object& o = parent.world().CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    o.SetLayer(kShopLayer);
    return o;
}

// The rig: the car on its turntable at the origin, a stand per other category beside
// it, the preview camera and one camera pose per category.
ShopPreviewContainer& BuildPreviewRig(engine::World& world, std::size_t categories, engine::RawImage& image) {
    // The rig is a root object of the world, not a child of the panel, so hiding the panel does
    // not by itself switch the rig off.
    engine::Object& rigObject = world.CreateObject("ShopPreview");
    rigObject.transform().SetPosition(kRigPosition);
    rigObject.SetLayer(kShopLayer);
    auto& rig = rigObject.AddComponent<ShopPreviewContainer>();
    const Art::ArtMaterials& materials = world.Get<Art::ArtMaterials>();

    engine::Object& turntable = Node(rigObject, "CarTurntable", Vec3(0.f));
    rig.charaPreviewRotTfm = &turntable;
    engine::Object& car = Node(turntable, "Car", Vec3(0.f));
    Art::kit::AddRenderer(car, Art::kit::Share(Art::ShowroomCarMesh()), materials.lit())
        .object()
        .SetLayer(kShopLayer);
    car.AddComponent<Art::CarOutfit>();
    // The mesh is static and const, so it is built once and shared by every rig made later.
    static const std::shared_ptr<const engine::MeshData> plinth =
        Art::kit::Share(engine::meshes::cylinder(2.6f, 0.12f, 32, Art::kit::C(engine::Color::Hex(0xE9ECF2))));
    // Lowered by half its height of 0.12, so its top is level with the car's origin. It hangs on
    // the rig and not on the turntable, so it stays still while the car turns.
    Art::kit::AddRenderer(Node(rigObject, "Plinth", {0.f, -0.06f, 0.f}), plinth, materials.lit());

    engine::Object& cameraObject = Node(rigObject, "PreviewCamera", Vec3(0.f));
    auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
    camera.fieldOfView = 32.f;
    camera.clearFlags = engine::ClearFlags::SolidColor;
    camera.backgroundColor = engine::Color::Hex(0x3E56A8);
    // Only the shop layer is drawn, so nothing of the level can appear in the preview, whatever
    // the distance.
    camera.cullingMask = 1u << kShopLayer;
    camera.depth = 10.f;
    camera.followBrainLens = false;
    // Without a render system or a device, no target is made and the image gets no texture, but
    // the rest of the rig is still built, so the panel can rely on it.
    if (engine::RenderSystem* render = world.TryGet<engine::RenderSystem>(); render && render->device()) {
        camera.targetTexture = render->device()->CreateRenderTarget({kPreviewPixels, kPreviewPixels, true});
        // The panel's image shows the target's colour texture directly, so each frame the camera
        // draws appears without a copy.
        if (const auto info = render->device()->renderTargetInfo(camera.targetTexture)) {
            image.texture = info->color;
        }
    }
    rig.previewCameraTfm = &cameraObject;
    rig.camTweenDuration = 0.45f;
    // Each pass adds one entry to the three arrays, so the stand, the turning node and the camera
    // pose of a category share its index. Skipping a push for one category would shift the others.
    for (std::size_t i = 0; i < categories; ++i) {
        // Stands are 9 units apart: 0, 9, 18 for three categories. Stand 0 falls on the car
        // itself.
        const Vec3 stand(9.f * static_cast<float>(i), 0.f, 0.f);
        engine::Object& parent = Node(rigObject, "Stand" + std::to_string(i), stand);
        engine::Object& turn = Node(parent, "Turn", Vec3(0.f, 0.6f, 0.f));
        turn.transform().SetLocalScale(Vec3(1.6f));
        rig.notOnCharacterItemPreviewParentArray.emplace_back(&parent);
        rig.notOnCharacterItemPreviewRotTfmArray.emplace_back(&turn);
        // Stands start inactive, but the camera poses are children of the rig and not of the
        // stands, so they stay usable.
        parent.SetActive(false);
        // Paint jobs are framed whole; the others close up on their stand.
        const bool car = i == 0;
        // For the car the camera is about 9.5 units from its look point, where a 32 degree view
        // spans some 5.4 units; for the others it is about 4.4 away and spans 2.5.
        engine::Object& pose = Node(rigObject, "CameraPose" + std::to_string(i),
                                    stand + (car ? Vec3(5.6f, 3.4f, 7.2f) : Vec3(2.4f, 2.2f, 3.4f)));
        const Vec3 look = stand + Vec3(0.f, car ? 0.8f : 0.9f, 0.f);
        // Both points are in the rig's local space, so the local position must be used: the world
        // one would add the rig's offset of -400 in y. The result serves as a world rotation
        // because the rig itself is not rotated. Stand 1 has its pose at (11.4, 2.2, 3.4) and
        // looks at (9, 0.9, 0), so the direction is (-2.4, -1.3, -3.4).
        pose.transform().SetRotation(engine::LookRotation(look - pose.transform().localPosition()));
        rig.camTargetTfmArray.emplace_back(&pose);
    }
    // The whole rig, camera included, starts inactive, so the preview costs no drawing until it is
    // switched on.
    rigObject.SetActive(false);
    return rig;
}

}  // namespace

// Builds the panel and fills in the fields ShopPanel works with, then returns it unregistered.
// Within a parent, later parts are drawn over earlier ones, so the order of the calls matters.
ShopPanel& BuildShopScreen(RectTransform& panels) {
    engine::LayerMask::SetLayerName(kShopLayer, "Shop");
    const engine::UiPalette& p = Kit::Style(panels).palette;
    auto& shop = Kit::MakePanel<ShopPanel>(panels, "ShopPanel");
    // Added first and to the panel itself rather than the safe area, so it lies behind everything
    // and also fills the screen's edges outside the safe area.
    Kit::MakeDecor(engine::RequireRectTransform(shop.object()), "Backdrop", "gradient", p.background)
        .rectTransform()
        .StretchToParent();
    RectTransform& safe = Kit::SafeArea(shop);
    RectTransform& body = Kit::AddContainer(shop, safe, "Body", {0.f, -300.f});
    body.StretchToParent();

    // The preview and its drag area.
    engine::RawImage& image =
        engine::CreateUiObject(body, "Preview").object().AddComponent<engine::RawImage>();
    image.rectTransform().Place({0.5f, 1.f}, {0.f, -150.f}, {640.f, 640.f});
    // The image takes no touches itself; they go to the touch area made on top of it.
    image.raycastTarget = false;
    shop.m_rawImgTfm = &image.rectTransform();
    auto& drag = Kit::MakeTouchArea(image.rectTransform(), "PreviewArea");
    // Only sideways movement counts. The preview is 640 of the reference height of 1920, so a drag
    // across it is about 3.3 slide units, or some 300 degrees at the sensitivity of 90 set below.
    drag.area().horizontalOnly = true;
    shop.m_slideAreaPreview = &drag;
    shop.m_previewRotationSpeed = {0.f, 35.f, 0.f};
    // The drag comes in the slide area's units, 10 to the screen's height: a drag across
    // the whole preview turns the car most of the way round.
    shop.m_previewRotSensitivity = 90.f;
    shop.m_equipPS = &Kit::MakeBurst(image.rectTransform(), "EquipFX", {.count = 30, .color = p.coin});
    PushButton& home = Kit::MakeIconButton(body, "HomeBtn", "arrow-left", p.secondary, 130.f);
    home.rectTransform().Place({0.f, 1.f}, {40.f, -40.f}, {130.f, 130.f});
    shop.m_homeBtn = &home;
    Kit::MakeLabel(body, "Title", "SHOP", 84.f, p.coin)
        .rectTransform()
        .Place({0.f, 1.f}, {190.f, -50.f}, {360.f, 110.f});

    // Tabs.
    RectTransform& tabs = engine::CreateUiObject(body, "Tabs");
    // The blocks are stacked from the top with gaps of 20: the preview ends at 150 + 640 = 790,
    // the tabs run from 810 to 940 and the items start at 960. A change in one height moves those
    // below it. Five tabs take 5 * 176 + 4 * 18 = 952 of the row's 1000.
    tabs.Place({0.5f, 1.f}, {0.f, -810.f}, {1000.f, 130.f});
    auto& row = tabs.object().AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 18.f;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    row.childForceExpandWidth = false;
    shop.m_horizontalLayoutGroup = &row;
    shop.m_tabBtnParent = &tabs;
    shop.m_shopTabBtnPrefab = TabTemplate(false);
    shop.m_shopTabVIPBtnPrefab = TabTemplate(true);
    shop.m_comingSoonTab = &ComingSoonTab(tabs);
    shop.m_showComingSoonTab = true;  // more categories are on the way

    // The two rows of big items, then the grid.
    // Stacked in a column, so the grid moves up when the page has neither big row.
    RectTransform& pageItems = engine::CreateUiObject(body, "PageItems");
    pageItems.Place({0.5f, 1.f}, {0.f, -960.f}, {1000.f, 600.f});
    auto& column = pageItems.object().AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 20.f;
    column.childAlignment = engine::TextAnchor::UpperCenter;
    // The column only positions its children and leaves their sizes alone. Both parts fill it
    // exactly: 190 + 20 + 390 = 600. With the big rows inactive, the grid moves up by 210.
    column.childControlWidth = column.childControlHeight = false;
    column.childForceExpandWidth = column.childForceExpandHeight = false;
    RectTransform& big = engine::CreateUiObject(pageItems, "BigRows");
    big.Place({0.5f, 1.f}, {0.f, 0.f}, {1000.f, 190.f});
    Sized(big.object(), {1000.f, 190.f});
    shop.m_bigSkinBtnLineContainer = &big.object();
    const auto rowOf = [&](const char* name, float x) -> RectTransform& {
        RectTransform& r = engine::CreateUiObject(big, name);
        // The rows span -450 to -50 and 50 to 450. Each has room for two items, 2 * 180 + 16 = 376
        // of 400; a third would spill over.
        r.Place({0.5f, 0.5f}, {x, 0.f}, {400.f, 190.f});
        auto& layout = r.object().AddComponent<engine::HorizontalLayoutGroup>();
        layout.spacing = 16.f;
        layout.childAlignment = engine::TextAnchor::MiddleCenter;
        layout.childForceExpandWidth = false;
        return r;
    };
    shop.m_RVSkinBtnParent = &rowOf("RVRow", -250.f);
    shop.m_VIPSkinBtnParent = &rowOf("VIPRow", 250.f);
    RectTransform& grid = engine::CreateUiObject(pageItems, "Grid");
    grid.Place({0.5f, 1.f}, {0.f, 0.f}, {1000.f, 390.f});
    Sized(grid.object(), {1000.f, 390.f});
    auto& cells = grid.object().AddComponent<engine::GridLayoutGroup>();
    cells.cellSize = {180.f, 180.f};
    cells.spacing = {16.f, 20.f};
    cells.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Five columns take 5 * 180 + 4 * 16 = 964 of the width of 1000, and two rows take 2 * 180 +
    // 20 = 380 of the height of 390. The page size of 10 set below is these five columns times two
    // rows, so change them together.
    cells.constraintCount = 5;
    cells.childAlignment = engine::TextAnchor::UpperCenter;
    shop.m_gridSkinBtnParent = &grid;
    shop.m_skinBtnPrefab = SkinButtonTemplate();
    shop.m_btnCountPerPage = 10;

    RectTransform& dots = engine::CreateUiObject(body, "PageDots");
    dots.Place({0.5f, 0.f}, {0.f, 330.f}, {400.f, 40.f});
    auto& dotRow = dots.object().AddComponent<engine::HorizontalLayoutGroup>();
    // With dots of 34, eight take 8 * 34 + 7 * 14 = 370 of the 400; a ninth would go past the
    // row's ends.
    dotRow.spacing = 14.f;
    dotRow.childAlignment = engine::TextAnchor::MiddleCenter;
    dotRow.childForceExpandWidth = false;
    auto& pages = dots.object().AddComponent<PagePointManager>();
    pages.m_pointPrefab = PagePointTemplate();
    shop.m_pagePointManager = &pages;
    PushButton& left = Kit::MakeIconButton(body, "LeftArrowBtn", "chevron-left", p.secondary, 100.f);
    left.rectTransform().Place({0.5f, 0.f}, {-280.f, 300.f}, {100.f, 100.f});
    shop.m_leftArrowBtn = &left;
    PushButton& right = Kit::MakeIconButton(body, "RightArrowBtn", "chevron-right", p.secondary, 100.f);
    right.rectTransform().Place({0.5f, 0.f}, {280.f, 300.f}, {100.f, 100.f});
    shop.m_rightArrowBtn = &right;

    PushButton& buy = Kit::MakePushButton(body, "Shop_UnlockRndBtn",
                                          Look(engine::ButtonKind::Primary, "0", "money", {460.f, 160.f}));
    buy.rectTransform().Place({0.5f, 0.f}, {-250.f, 110.f}, {460.f, 160.f});
    shop.m_randomBuyBtn = &buy;
    PushButton& free = Kit::MakePushButton(body, "FreeMoneyRVBtn",
                                           Look(engine::ButtonKind::Rewarded, "0", "video", {460.f, 160.f}));
    free.rectTransform().Place({0.5f, 0.f}, {250.f, 110.f}, {460.f, 160.f});
    free.m_adButton = true;  // greyed while no video can be watched
    shop.m_freeMoneyRVBtn = &free;

    // The assets are read only once the application manager exists; without it the rig gets three
    // stands. The count is taken at build time, so categories added later would have no stand or
    // camera pose.
    const std::size_t categories = ApplicationManager::isInitialized()
                                       ? ApplicationManager::assets().unlockableContentInfoArray.size()
                                       : 3;
    shop.m_shopPreviewContainer = &BuildPreviewRig(panels.world(), categories, image);
    // The panel gets the same layer as the camera's mask, so items it puts on the stands can be
    // made visible to the preview.
    shop.m_previewLayer = kShopLayer;
    return shop;
}

}  // namespace Zorvan::Content::Screens

namespace Zorvan::Content {

// Registering comes after the whole layout is built, because it puts the click blocker over the
// panel's content.
void BuildShopPanel(ScreenHost& host) {
    host.Register(Screens::BuildShopScreen(host.panels()));
}

}  // namespace Zorvan::Content
