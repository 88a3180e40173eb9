/*
 * Builds roadside scenery and road signs out of a few primitive parts. Fixed shapes are made on
 * first use, kept in function statics and shared by the objects that show them, while a sign's
 * icon shape is made for each sign. Scenery is either a single model or a swapper given the tree
 * templates to choose from; both routes use the same shapes and model names, so a tree looks the
 * same either way. A sign is a post with a turned plate whose layers are handed to its RoadSign
 * component.
 */
#include "content/templates/decor_templates.h"

#include <memory>
#include <string>

#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "game/objects/random_mesh_swapper.h"
#include "game/objects/road_sign.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// The result points to a const shape, so its many users cannot alter it for one another.
std::shared_ptr<const ModelShape> Shape(std::vector<ShapePart> parts) {
    auto s = std::make_shared<ModelShape>();
    s->parts = std::move(parts);
    return s;
}

// The trunk spans heights 0 to 2 and the large crown, 2.6 across and centred at 3, starts at 1.7,
// so the two overlap and leave no gap.
const std::shared_ptr<const ModelShape>& TreeShape() {
    static const std::shared_ptr<const ModelShape> shape =
        Shape({Part(ShapeKind::Cylinder, {0.4f, 2.f, 0.4f}, {0.f, 1.f, 0.f}, Palette::kTrunk),
               Part(ShapeKind::Sphere, {2.6f, 2.6f, 2.6f}, {0.f, 3.f, 0.f}, Palette::kLeaf),
               Part(ShapeKind::Sphere, {1.6f, 1.6f, 1.6f}, {0.6f, 3.9f, 0.3f}, Palette::kLeaf)});
    return shape;
}

const std::shared_ptr<const ModelShape>& PineShape() {
    static const std::shared_ptr<const ModelShape> shape =
        Shape({Part(ShapeKind::Cylinder, {0.35f, 1.4f, 0.35f}, {0.f, 0.7f, 0.f}, Palette::kTrunk),
               Part(ShapeKind::Cone, {2.6f, 2.4f, 2.6f}, {0.f, 1.2f, 0.f}, Palette::kLeafDark),
               Part(ShapeKind::Cone, {1.9f, 2.f, 1.9f}, {0.f, 2.6f, 0.f}, Palette::kLeafDark)});
    return shape;
}

// Both spheres dip slightly below the ground, the larger to 0.5 - 0.6 = -0.1, so the bush does not
// seem to hover.
const std::shared_ptr<const ModelShape>& BushShape() {
    static const std::shared_ptr<const ModelShape> shape =
        Shape({Part(ShapeKind::Sphere, {1.4f, 1.2f, 1.4f}, {0.f, 0.5f, 0.f}, Palette::kLeaf),
               Part(ShapeKind::Sphere, {1.f, 0.9f, 1.f}, {0.7f, 0.4f, 0.2f}, Palette::kLeaf)});
    return shape;
}

const std::shared_ptr<const ModelShape>& RockShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        ShapePart rock = Part(ShapeKind::RoundedBox, {1.8f, 1.1f, 1.5f}, {0.f, 0.5f, 0.f}, Palette::kStone,
                              {8.f, 25.f, 5.f});
        rock.radius = 0.3f;
        return Shape({rock});
    }();
    return shape;
}

// The walls' front face is at z = 1.7; the door and window are centred at 1.71 and 0.06 thick, so
// they stand 0.04 proud of it and do not share its plane. Each roof slab reaches 1.15 * cos 35 =
// 0.94 either side of its centre at 0.85, so the two cross at the ridge by about 0.09 and overhang
// the walls by as much.
const std::shared_ptr<const ModelShape>& HouseShape() {
    static const std::shared_ptr<const ModelShape> shape = Shape(
        {Part(ShapeKind::Box, {4.f, 2.6f, 3.4f}, {0.f, 1.3f, 0.f}, Palette::kWall),
         Part(ShapeKind::Box, {4.4f, 0.25f, 2.3f}, {0.f, 3.1f, -0.85f}, Palette::kRoof, {-35.f, 0.f, 0.f}),
         Part(ShapeKind::Box, {4.4f, 0.25f, 2.3f}, {0.f, 3.1f, 0.85f}, Palette::kRoof, {35.f, 0.f, 0.f}),
         Part(ShapeKind::Box, {0.8f, 1.5f, 0.06f}, {0.6f, 0.75f, 1.71f}, Palette::kWoodDark),
         Part(ShapeKind::Box, {0.7f, 0.6f, 0.06f}, {-1.f, 1.5f, 1.71f}, Palette::kGlass)});
    return shape;
}

// Arrow heads and symbols drawn on the sign's plate (the plate faces +Z).
std::vector<ShapePart> IconParts(std::string_view icon) {
    const engine::Color c = Palette::kCarDark;
    if (icon == "arrowLeft" || icon == "arrowRight") {
        // The plate is turned to face the oncoming driver, so its +X is on the driver's
        // left: the arrow for "right" points to -X.
        const float s = icon == "arrowRight" ? -1.f : 1.f;
        // With s = 1 each head stroke ends 0.18 * cos 40 = 0.14 beyond its centre, at x = 0.32,
        // and 0.12 nearer the middle, at y close to 0, so the two meet in a tip. Flipping s
        // mirrors both the positions and the angles.
        return {
            Part(ShapeKind::Box, {0.6f, 0.16f, 0.04f}, {-0.1f * s, 0.f, 0.f}, c),
            Part(ShapeKind::Box, {0.36f, 0.14f, 0.04f}, {0.18f * s, 0.11f, 0.f}, c, {0.f, 0.f, -40.f * s}),
            Part(ShapeKind::Box, {0.36f, 0.14f, 0.04f}, {0.18f * s, -0.11f, 0.f}, c, {0.f, 0.f, 40.f * s})};
    }
    if (icon == "warning") {
        return {Part(ShapeKind::Box, {0.14f, 0.4f, 0.04f}, {0.f, 0.08f, 0.f}, c),
                Part(ShapeKind::Box, {0.14f, 0.12f, 0.04f}, {0.f, -0.25f, 0.f}, c)};
    }
    if (icon == "jump") {
        return {Part(ShapeKind::Ramp, {0.6f, 0.3f, 0.04f}, {0.f, -0.2f, 0.f}, c, {0.f, 0.f, 0.f}),
                Part(ShapeKind::Box, {0.2f, 0.12f, 0.04f}, {0.15f, 0.2f, 0.f}, c)};
    }
    // Reached by any icon name not matched above, so a misspelt one shows these blocks and raises
    // no error.
    return {Part(ShapeKind::Box, {0.5f, 0.2f, 0.04f}, {0.f, 0.f, 0.f}, Palette::kPoliceBlue),
            Part(ShapeKind::Box, {0.25f, 0.2f, 0.04f}, {-0.13f, 0.18f, 0.f}, Palette::kLampRed)};
}

// Takes the shape's function and not the shape, so the geometry is made only when the template is
// first built. `model` is captured as a bare pointer and must outlive the template, as string
// literals do.
engine::TemplateRef Template(const char* name, const char* model,
                             const std::shared_ptr<const ModelShape>& (*shape)()) {
    return engine::MakeTemplate(
        name, [model, shape](engine::Object& root) { AddModel(root, "Model", model, shape()); });
}

}  // namespace

const std::vector<engine::TemplateRef>& TreeTemplates() {
    static const std::vector<engine::TemplateRef> trees = {Template("Tree", "decor/tree", &TreeShape),
                                                           Template("Pine", "decor/pine", &PineShape),
                                                           Template("Bush", "decor/bush", &BushShape)};
    return trees;
}

void BuildDecor(engine::Object& root, std::string_view model) {
    if (model == "randomTree") {
        // An empty object that serves as the swapper's current mesh until it has picked one.
        engine::Object& placeholder = root.world().CreateObject("Placeholder", &root);
        auto& swapper = root.AddComponent<RandomMeshSwapper>();
        swapper.m_currentMesh = &placeholder;
        swapper.m_meshPrefabArray = TreeTemplates();
        return;
    }
    if (model == "tree") {
        AddModel(root, "Model", "decor/tree", TreeShape());
    } else if (model == "pine") {
        AddModel(root, "Model", "decor/pine", PineShape());
    } else if (model == "bush") {
        AddModel(root, "Model", "decor/bush", BushShape());
    } else if (model == "rock") {
        AddModel(root, "Model", "decor/rock", RockShape());
    } else {
        // Any name not listed above ends up as a house.
        AddModel(root, "Model", "decor/house", HouseShape());
    }
}

void BuildSign(engine::Object& root, std::string_view icon) {
    static const auto post =
        Shape({Part(ShapeKind::Cylinder, {0.12f, 2.2f, 0.12f}, {0.f, 1.1f, 0.f}, Palette::kSignPost)});
    static const auto back =
        Shape({Part(ShapeKind::RoundedBox, {1.2f, 1.f, 0.08f}, {0.f, 0.f, 0.f}, Palette::kSignYellow)});
    // 0.1 wider and taller than the yellow plate and set behind it, so it shows as a border 0.05
    // wide all round.
    static const auto stroke =
        Shape({Part(ShapeKind::Box, {1.3f, 1.1f, 0.05f}, {0.f, 0.f, -0.05f}, Palette::kCarDark)});

    engine::World& world = root.world();
    AddModel(root, "Post", "sign/post", post);
    engine::Object& plate = world.CreateObject("Plate", &root);
    // The plate is 1 high, so its lower edge is at 1.9, below the post's top at 2.2, and the two
    // join.
    plate.transform().SetLocalPosition({0.f, 2.4f, 0.f});
    // The plate faces the oncoming car, which drives along +Z towards it.
    plate.transform().SetLocalRotation(engine::AngleAxis(180.f, engine::kUp));
    auto& sign = root.AddComponent<RoadSign>();
    sign.m_backSpriteRdr = &AddModel(plate, "Back", "sign/back", back);
    sign.m_strokeSpriteRdr = &AddModel(plate, "Stroke", "sign/stroke", stroke);
    // Signs with the same icon share this name. The icon must not be called "post", "back" or
    // "stroke", whose names the other models use.
    const std::string iconModel = "sign/" + std::string(icon);
    auto& iconRenderer = AddModel(plate, "Icon", iconModel, Shape(IconParts(icon)));
    // The icon is 0.04 thick, so at 0.06 its rear face just meets the plate's front at 0.04 and
    // the whole symbol stands in front.
    iconRenderer.object().transform().SetLocalPosition({0.f, 0.f, 0.06f});
    sign.m_iconSpriteRdr = &iconRenderer;
}

}  // namespace Zorvan::Content
