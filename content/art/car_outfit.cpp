/*
 * Turns the names of the equipped items into changes on a built car, and can undo them. Equip
 * events and Refresh only set dirty_; OnLateFrame then runs Apply, which looks the names up and
 * passes one look per category to ApplyPaint, ApplyWheels and ApplyEffect. Each of these first
 * takes back or replaces its earlier result, so applying repeatedly does not pile up. Undoing
 * rests on stored state: the original meshes in painted_, the disabled renderers in hiddenWheels_
 * and references to the added parts.
 */
#include "content/art/car_outfit.h"

#include <array>
#include <string_view>

#include "app/application_manager.h"
#include "app/config/game_assets.h"
#include "app/save/game_datas.h"
#include "content/art/art_materials.h"
#include "content/art/car_look.h"
#include "content/art/mesh_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/view/model_renderer.h"

namespace Zorvan::Content::Art {

namespace {

// IsOutfitPart knows added parts by these names alone. A part added under another name would be
// taken for the car's own and repainted or hidden.
constexpr std::array<std::string_view, 4> kPartNames = {"ItemDecal", "ItemWheel", "ItemAccessory",
                                                        "ItemEffect"};
// Must match the names of the car's wheel objects, such as those AddCarLook creates; a wheel that
// is not found is skipped.
constexpr std::array<std::string_view, 4> kWheelNames = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
constexpr float kDefaultWheelRadius = 0.36f;
constexpr int kBodyRetries = 10;

// True for objects the outfit added itself (or anything under them), up to `root`.
bool IsOutfitPart(const engine::Object& o, const engine::Object& root) {
    // The root itself is not tested, so the car's own name has no effect.
    for (const engine::Object* at = &o; at != nullptr && at != &root; at = at->parent()) {
        for (std::string_view name : kPartNames) {
            if (at->name() == name) {
                return true;
            }
        }
    }
    return false;
}

// Searches depth first and returns the first match below the root, or null. The root's own name is
// not compared.
engine::Object* FindDescendant(engine::Object& root, std::string_view name) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        engine::Object& child = root.child(i);
        if (child.name() == name) {
            return &child;
        }
        if (engine::Object* found = FindDescendant(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void CarOutfit::OnEnable() {
    dirty_ = true;
    // The callback only sets the flag, so several equips in one frame cost one Apply. It captures
    // this, so the subscription must not outlive the component.
    equipSub_ =
        GameDatas::onEquipUnlockableContent.Subscribe([this](const UnlockableContent&) { dirty_ = true; });
}

// Only the subscription is dropped: paint and parts stay on the car, and painted_ and retries_
// keep their values for the next enable.
void CarOutfit::OnDisable() {
    equipSub_ = {};
}

std::vector<std::string> CarOutfit::EquippedNames() const {
    if (equipped) {
        return equipped();
    }
    std::vector<std::string> names;
    // With no source and no running application the list is empty, which Apply treats as an
    // all-stock car.
    if (!ApplicationManager::isInitialized()) {
        return names;
    }
    const GameDatas& datas = ApplicationManager::datas();
    for (const auto& info : ApplicationManager::assets().unlockableContentInfoArray) {
        names.push_back(datas.GetCurrentUnlockableContent(info->unlockableContentType).contentToLoad);
    }
    return names;
}

void CarOutfit::OnLateFrame() {
    // A car whose body is drawn through the view bridge gets its renderer in the frame's
    // layout pass, after this hook: until the painted body is found (and measured, which
    // places the decal and the accessory) the outfit is applied again for a few frames.
    const bool waitingForBody = painted_.empty() && retries_ < kBodyRetries;
    if (dirty_ || waitingForBody) {
        retries_ += waitingForBody ? 1 : 0;
        // Cleared before Apply, so a request raised while applying is kept for the next frame.
        // Once the retries run out, dirty_ alone still triggers an Apply.
        dirty_ = false;
        Apply();
    }
}

void CarOutfit::Apply() {
    // Null means stock, unknown or not equipped, and the Apply methods then restore the built car.
    // If two names share a kind, the later one wins.
    const ItemLook* paint = nullptr;
    const ItemLook* wheels = nullptr;
    const ItemLook* accessory = nullptr;
    const ItemLook* effect = nullptr;
    for (const std::string& name : EquippedNames()) {
        const ItemLook* look = FindItemLook(name);
        if (look == nullptr || look->stock) {
            continue;
        }
        switch (look->kind) {
            case ItemLookKind::Paint:
                paint = look;
                break;
            case ItemLookKind::Wheels:
                wheels = look;
                break;
            case ItemLookKind::Accessory:
                accessory = look;
                break;
            case ItemLookKind::Effect:
                effect = look;
                break;
        }
    }
    // Paint must come first: it measures the car into surfaces_, which ApplyWheels uses to place
    // the accessory.
    ApplyPaint(paint);
    ApplyWheels(wheels, accessory);
    // Unlike the other parts, a running effect is left alone when nothing changed, so a refresh
    // does not restart it. If its object is gone or could not be made, it is tried again.
    if (effect != effect_ || (effect != nullptr && !effectObject_)) {
        ApplyEffect(effect);
    }
}

void CarOutfit::ApplyPaint(const ItemLook* paint) {
    engine::Object& car = object();
    // Track every renderer of the car's own paint once, with its unpainted mesh.
    for (engine::MeshRenderer* renderer : car.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (IsOutfitPart(renderer->object(), car) || !renderer->mesh) {
            continue;
        }
        // A renderer must be recorded only once. On a later pass its mesh may already be
        // repainted, and recording that would lose the original.
        bool known = false;
        for (const Painted& p : painted_) {
            known = known || p.renderer.get() == renderer;
        }
        if (!known && HasStockPaint(*renderer->mesh)) {
            painted_.push_back({engine::Ref<engine::Component>(renderer), renderer->mesh});
            // Only the first painted renderer is measured, while its mesh is still unpainted;
            // decal and accessory are placed by it.
            if (painted_.size() == 1) {
                surfaces_ = MeasureCar(*renderer->mesh);
            }
        }
    }
    for (const Painted& p : painted_) {
        // The reference gives null once the renderer is gone. Repainting starts from the original
        // each time, so colours do not build up, and null paint puts the original mesh back.
        if (auto* renderer = static_cast<engine::MeshRenderer*>(p.renderer.get())) {
            renderer->mesh = paint != nullptr ? kit::Share(RepaintMesh(*p.original, *paint)) : p.original;
        }
    }
    RemovePart(decal_);
    if (paint != nullptr && paint->decal != Decal::None) {
        engine::Object& decal = AddPart("ItemDecal", car);
        kit::AddRenderer(decal, kit::Share(DecalMesh(*paint, surfaces_)), world().Get<ArtMaterials>().lit());
        decal_ = engine::Ref<engine::Object>(&decal);
    }
    paint_ = paint;
}

void CarOutfit::ApplyWheels(const ItemLook* wheels, const ItemLook* accessory) {
    engine::Object& car = object();
    for (auto& part : itemWheels_) {
        RemovePart(part);
    }
    itemWheels_.clear();
    // The stock wheels are switched back on before the search below, which counts only enabled
    // renderers. Otherwise changing from one wheel set to another would find none and fall back to
    // the default radius.
    for (const auto& hidden : hiddenWheels_) {
        if (engine::Component* c = hidden.get()) {
            c->SetEnabled(true);
        }
    }
    hiddenWheels_.clear();
    if (wheels != nullptr) {
        for (std::string_view name : kWheelNames) {
            engine::Object* wheel = FindDescendant(car, name);
            if (wheel == nullptr) {
                continue;
            }
            float radius = kDefaultWheelRadius;
            for (engine::MeshRenderer* r : wheel->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                // Parts removed above exist until the end of the frame, so they must be filtered
                // out here. Renderers already disabled by others are not recorded, so they are not
                // switched on later.
                if (!IsOutfitPart(r->object(), car) && r->enabled()) {
                    if (r->mesh && !r->mesh->empty()) {
                        // Half the mesh's height is the radius: a wheel 0.72 high gives 0.36. This
                        // is in mesh space, so object scale is not counted.
                        radius = r->mesh->bounds().extents().y;
                    }
                    r->SetEnabled(false);
                    hiddenWheels_.emplace_back(r);
                }
            }
            for (ModelRenderer* m : wheel->GetComponentsInChildren<ModelRenderer>(true)) {
                if (m->enabled()) {
                    m->SetEnabled(false);
                    hiddenWheels_.emplace_back(m);
                }
            }
            // Being a child of the wheel, the new part follows its steering, and its spinner rolls
            // along the wheel's forward.
            engine::Object& item = AddPart("ItemWheel", *wheel);
            kit::AddRenderer(item, kit::Share(WheelMesh(*wheels, radius)), world().Get<ArtMaterials>().lit());
            item.AddComponent<WheelSpinner>().radius = radius;
            itemWheels_.emplace_back(&item);
        }
    }
    wheels_ = wheels;
    RemovePart(accessory_);
    if (accessory != nullptr) {
        engine::Object& part = AddPart("ItemAccessory", car);
        kit::AddRenderer(part, kit::Share(AccessoryMesh(*accessory, surfaces_)),
                         world().Get<ArtMaterials>().lit());
        accessory_ = engine::Ref<engine::Object>(&part);
    }
}

void CarOutfit::ApplyEffect(const ItemLook* effect) {
    RemovePart(effectObject_);
    effect_ = effect;
    if (effect != nullptr) {
        if (engine::Object* root = AddEffectLook(object(), *effect, EffectMode::FollowCar)) {
            // An effect may have children of its own, so the whole tree gets the car's layer,
            // where AddPart sets a single object.
            root->SetLayerRecursively(object().layer());
            effectObject_ = engine::Ref<engine::Object>(root);
        }
    }
}

// The name must be one of kPartNames.
engine::Object& CarOutfit::AddPart(const std::string& name, engine::Object& parent) {
    engine::Object& part = kit::Child(parent, name);
    part.SetLayer(object().layer());
    return part;
}

// Clears the caller's reference as well; an empty or dead one is fine.
void CarOutfit::RemovePart(engine::Ref<engine::Object>& part) {
    if (engine::Object* o = part.get()) {
        // Hidden at once; the object itself goes at the end of the frame.
        o->SetActive(false);
        world().Destroy(*o);
    }
    part = {};
}

}  // namespace Zorvan::Content::Art
