// UIGauge: a one-dimensional track on which UI objects are placed by value.
//
//   gauge.min = 0.f;  gauge.max = 100.f;            // value v sits at (v - min) / max
//   auto* marker = gauge.AddMarker(markerTemplate, -1, [&] { return car.distance(); });
//
// Objects (markers at one value, bands between two values; ui_gauge_object.h) join the
// gauge when they are enabled and leave it when destroyed. Note that the value range's
// divisor is `max` itself, not max - min. The track's length along the axis is measured,
// and every registered object re-initialised, each time the gauge is enabled. Fields the
// template sets: m_container, axis, direction, min, max.
#pragma once

#include <functional>
#include <typeindex>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace Zorvan::UI {

class UIGaugeObject;

// A tracked object's value, read every frame.
using UICompassObjectTracker = std::function<float()>;

class UIGauge : public engine::Component {
  public:
    enum class EAxis : std::int32_t { Horizontal = 0, vertical = 1 };
    enum class EDirection : std::int32_t { Default = 0, Invert = 1 };

    engine::Ref<engine::RectTransform> m_container;
    EAxis axis = EAxis::Horizontal;
    EDirection direction = EDirection::Default;
    float min = 0.f;
    float max = 1.f;

    // The track's length along the axis; -1 until initialised.
    float size() const { return m_size; }
    const std::vector<engine::Ref<UIGaugeObject>>& objects() const { return m_objects; }

    void OnEnable() override { Init(); }
    virtual void Init();
    // Instantiates `marker` on the track and sets it up; the new object, or null when the
    // template holds no gauge object.
    virtual UIGaugeObject* AddMarker(const engine::Template& marker, int order = -1,
                                     UICompassObjectTracker getter = {});
    // Accepts an object of this gauge not yet registered.
    virtual bool Register(UIGaugeObject& object);
    // Destroys a registered object and drops it.
    virtual void Remove(UIGaugeObject& object);
    // Drops a registered object without destroying it.
    virtual void Unregister(UIGaugeObject& object);
    // Destroys the objects of exactly this class (not of classes derived from it).
    virtual void Clear(std::type_index objectType);
    virtual void Clear();

    bool IsRegistered(const UIGaugeObject& object) const;
    // The share of the track a value stands at, unclamped, with the direction applied.
    float RatioOf(float value) const;

  private:
    float m_size = -1.f;
    std::vector<engine::Ref<UIGaugeObject>> m_objects;
};

}  // namespace Zorvan::UI
