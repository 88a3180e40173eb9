/*
 * Turns the table of item looks into things the shop can show: templates that build a model or an
 * effect when instantiated, and square icons rendered from the same meshes. Items are tied to
 * looks by their content name, and items without a known look are passed over. Icons can be
 * painted straight into an atlas or handed to the canvas as callbacks that paint later. Templates
 * and callbacks both refer to entries of the static look table, so they may outlive the call that
 * made them.
 */
#include "content/art/item_art.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/art_materials.h"
#include "content/art/item_looks.h"
#include "content/art/mesh_kit.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/mesh_picture.h"
#include "engine/core/object.h"

namespace Zorvan::Content::Art {

namespace {

// The model of a look, centred on its own bounds above the origin so a preview stand
// shows accessories and wheels where a car would be.
engine::MeshData DisplayMesh(const ItemLook& look) {
    engine::MeshData mesh = ItemPictureMesh(look);
    if (look.kind == ItemLookKind::Accessory || look.kind == ItemLookKind::Wheels) {
        const engine::Bounds b = mesh.bounds();
        // Accessories are built in car space, so a roof item starts well above the ground, and a
        // wheel is centred on its axle. Subtracting min.y puts the lowest point at 0: a wheel of
        // radius 0.36 moves up by 0.36.
        const engine::Vec3 shift(-b.center().x, -b.min.y, -b.center().z);
        engine::MeshData centred;
        engine::AppendMesh(centred, mesh, glm::translate(glm::mat4(1.f), shift));
        return centred;
    }
    return mesh;
}

engine::MeshPictureView ViewFor(const ItemLook& look) {
    engine::MeshPictureView view;
    // Wheels need no yaw because ItemPictureMesh has already turned them by 60 degrees, and effect
    // pictures are laid out in the XY plane, so they are viewed straight on.
    switch (look.kind) {
        case ItemLookKind::Paint:
            view.yaw = 40.f;
            view.pitch = 24.f;
            view.margin = 0.04f;
            break;
        case ItemLookKind::Wheels:
            view.yaw = 0.f;
            view.pitch = 10.f;
            break;
        case ItemLookKind::Accessory:
            view.yaw = 35.f;
            view.pitch = 25.f;
            break;
        case ItemLookKind::Effect:
            view.yaw = 0.f;
            view.pitch = 0.f;
            view.lightDirection = {-0.3f, -0.6f, 1.f};
            break;
    }
    return view;
}

}  // namespace

void RegisterItemTemplates(engine::TemplateLibrary& library) {
    for (const ItemLook& look : ItemLooks()) {
        // Capturing by reference is sound only because `look` is an element of the static table.
        // The mesh is built anew at each instantiation.
        library.Register(engine::MakeTemplate(std::string(look.name), [&look](engine::Object& root) {
            if (look.kind == ItemLookKind::Effect) {
                AddEffectLook(root, look, EffectMode::Show);
                return;
            }
            engine::Object& model = kit::Child(root, "Model");
            kit::AddRenderer(model, kit::Share(DisplayMesh(look)), root.world().Get<ArtMaterials>().lit());
        }));
    }
}

void PaintItemIcons(engine::SpriteAtlas& atlas, const GameAssets& assets) {
    for (const auto& info : assets.unlockableContentInfoArray) {
        for (const auto& item : info->unlockableContentArray) {
            const ItemLook* look = FindItemLook(item->contentToLoad);
            if (look == nullptr || item->icon.empty() || atlas.Find(item->icon) != nullptr) {
                continue;
            }
            atlas.Add(item->icon, engine::PaintMeshPicture(ItemPictureMesh(*look), kItemIconSize,
                                                           kItemIconSize, ViewFor(*look)));
        }
    }
}

void InstallItemArt(engine::World& world, const GameAssets& assets) {
    RegisterItemTemplates(world.templates());
    // Each icon is painted when a screen first shows it, or in spare frames after the
    // first screens are up: painting them all took most of the start-up.
    engine::CanvasSystem& canvas = world.Get<engine::CanvasSystem>();
    for (const auto& info : assets.unlockableContentInfoArray) {
        for (const auto& item : info->unlockableContentArray) {
            const ItemLook* look = FindItemLook(item->contentToLoad);
            if (look == nullptr || item->icon.empty()) {
                continue;
            }
            // The pointer is copied into the callback and leads to the static table, so painting
            // later needs nothing from `assets`.
            canvas.AddLazySprite(item->icon, [look] {
                return engine::PaintMeshPicture(ItemPictureMesh(*look), kItemIconSize, kItemIconSize,
                                                ViewFor(*look));
            });
        }
    }
}

}  // namespace Zorvan::Content::Art
