/*
 * Keeps the list of objects on a track and turns values into shares of its length. Objects enter
 * the list through Register or AddMarker, and each is held once. Remove and Clear destroy what
 * they drop, while Unregister only forgets it.
 */
#include "ui/gauge/ui_gauge.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "ui/gauge/ui_gauge_object.h"

namespace Zorvan::UI {

void UIGauge::Init() {
    engine::RectTransform* container = m_container.get();
    // Without a container there is no length to measure, so the objects are not initialised
    // either.
    if (container == nullptr) {
        return;
    }
    const engine::Vec2 size = container->size();
    m_size = axis == EAxis::Horizontal ? size.x : size.y;
    // A copy: an object's initialisation may register or drop others.
    const std::vector<engine::Ref<UIGaugeObject>> objects = m_objects;
    for (const engine::Ref<UIGaugeObject>& o : objects) {
        if (UIGaugeObject* object = o.get()) {
            object->Init();
        }
    }
}

UIGaugeObject* UIGauge::AddMarker(const engine::Template& marker, int order, UICompassObjectTracker getter) {
    engine::Object* parent = m_container ? &m_container->object() : nullptr;
    engine::Object& instance = world().Instantiate(marker, parent);
    UIGaugeObject* object = instance.GetComponent<UIGaugeObject>();
    if (object == nullptr) {
        return nullptr;
    }
    object->Setup(order, std::move(getter));
    // The object may have registered itself already when it was enabled; a second entry would
    // initialise it twice.
    if (!IsRegistered(*object)) {
        m_objects.emplace_back(object);
    }
    return object;
}

bool UIGauge::IsRegistered(const UIGaugeObject& object) const {
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [&](const engine::Ref<UIGaugeObject>& o) { return o.get() == &object; });
}

bool UIGauge::Register(UIGaugeObject& object) {
    if (object.compass() != this || IsRegistered(object)) {
        return false;
    }
    m_objects.emplace_back(&object);
    return true;
}

void UIGauge::Remove(UIGaugeObject& object) {
    if (!IsRegistered(object)) {
        return;
    }
    world().Destroy(object.object());
    Unregister(object);
}

void UIGauge::Unregister(UIGaugeObject& object) {
    std::erase_if(m_objects, [&](const engine::Ref<UIGaugeObject>& o) { return o.get() == &object; });
}

void UIGauge::Clear(std::type_index objectType) {
    // Runs from the back, so erasing an entry does not shift those still to be visited.
    for (std::size_t i = m_objects.size(); i-- > 0;) {
        UIGaugeObject* object = m_objects[i].get();
        if (object != nullptr && std::type_index(typeid(*object)) == objectType) {
            world().Destroy(object->object());
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void UIGauge::Clear() {
    for (std::size_t i = m_objects.size(); i-- > 0;) {
        if (UIGaugeObject* object = m_objects[i].get()) {
            world().Destroy(object->object());
        }
        // Outside the test, so that references whose object is gone are dropped too.
        m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// With min 0 and max 200, the value 50 gives 0.25, or 0.75 inverted, and 250 gives 1.25, past the
// end of the track.
float UIGauge::RatioOf(float value) const {
    const float ratio = (value - min) / max;
    return direction == EDirection::Invert ? 1.f - ratio : ratio;
}

}  // namespace Zorvan::UI
