// Objects placed on a UIGauge: UIGaugeObject (the base), UIGaugeMarker (a point at one
// value, stored or read every frame from a tracker) and UIGaugeRect (a band stretched
// between two values).
//
// An object finds its gauge (the nearest UIGauge at or above it unless m_compass is set)
// and its own rectangle when it is enabled, and registers then. Every frame it places
// itself by its value: a marker moves its anchored position along the gauge's axis, a
// band sets its anchors on that axis; both clamp to the track but keep the unclamped
// ratio. Fields the template may set: m_compass, m_rect; markers m_distance; bands
// m_min and m_max (reset to the gauge's range at each initialisation).
#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "ui/gauge/ui_gauge.h"

namespace Zorvan::UI {

class UIGaugeObject : public engine::Component {
  public:
    engine::Ref<UIGauge> m_compass;
    engine::Ref<engine::RectTransform> m_rect;

    UIGauge* compass() const { return m_compass.get(); }
    engine::RectTransform* rect() const { return m_rect.get(); }
    float ratio() const { return m_ratio; }
    bool isTracked() const { return static_cast<bool>(m_getter); }
    int order() const { return m_order; }
    // Moves the object to that sibling index (-1: last) when the value changes.
    void SetOrder(int order);

    void OnEnable() override { Init(); }
    void OnDestroy() override;
    virtual void Init();
    virtual void Setup(int sibilingIndex = -1, UICompassObjectTracker getter = {});
    void OnFrame() override {}
    void OnLateFrame() override {}

  protected:
    float m_ratio = 0.f;
    int m_order = 0;
    UICompassObjectTracker m_getter;
};

class UIGaugeMarker : public UIGaugeObject {
  public:
    float m_distance = 0.f;

    // The tracker's value when tracked, else the stored one.
    float distance() const;
    // Refused with a warning while tracked.
    void SetDistance(float distance);

    void Init() override;
    void OnFrame() override;
};

class UIGaugeRect : public UIGaugeObject {
  public:
    float m_min = 0.f;
    float m_max = 0.f;

    float min() const { return m_min; }
    void SetMin(float v) { m_min = v; }
    float max() const { return m_max; }
    void SetMax(float v) { m_max = v; }
    float minRatio() const { return m_minRatio; }
    float maxRatio() const { return m_ratio; }
    void SetMaxRatio(float v) { m_ratio = v; }

    void Init() override;
    void OnFrame() override;

  private:
    float m_minRatio = 0.f;
};

}  // namespace Zorvan::UI
