/*
 * Places objects along a gauge's track by turning their values into ratios each frame. Enabling
 * runs Init, which finds the gauge and the rectangle and registers; the derived versions call the
 * base one first, then prepare their anchors or range. OnFrame asks the gauge for ratios and
 * writes them to the rectangle, doing nothing while either reference is null. Destruction ends the
 * registration.
 */
#include "ui/gauge/ui_gauge_object.h"

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/math/mathf.h"

namespace Zorvan::UI {

namespace {
int AxisIndex(const UIGauge& gauge) {
    return gauge.axis == UIGauge::EAxis::Horizontal ? 0 : 1;
}
}  // namespace

// ---- UIGaugeObject ----------------------------------------------------------------------

void UIGaugeObject::OnDestroy() {
    if (UIGauge* gauge = m_compass.get()) {
        gauge->Unregister(*this);
    }
}

void UIGaugeObject::Init() {
    // References already set are kept, so repeated enabling does not search again or replace what
    // a template chose.
    if (!m_compass) {
        m_compass = object().GetComponentInParent<UIGauge>();
    }
    if (!m_rect) {
        m_rect = GetComponent<engine::RectTransform>();
    }
    // The sibling index is read only once the gauge has accepted the object; otherwise m_order
    // keeps its earlier value.
    if (m_compass && m_rect && m_compass->Register(*this)) {
        m_order = object().siblingIndex();
    }
}

void UIGaugeObject::Setup(int sibilingIndex, UICompassObjectTracker getter) {
    SetOrder(sibilingIndex);
    // Leaving out the getter stores an empty one, which ends tracking and makes a marker use its
    // stored distance again.
    m_getter = std::move(getter);
}

void UIGaugeObject::SetOrder(int order) {
    if (order == m_order) {
        return;
    }
    // The index is clamped to the siblings there are, so the largest one means "last".
    object().SetSiblingIndex(order == -1 ? std::numeric_limits<int>::max() : order);
    // Keeps the requested value, not the resulting index: after -1 it holds -1, so asking for -1
    // again returns early.
    m_order = order;
}

// ---- UIGaugeMarker ----------------------------------------------------------------------

float UIGaugeMarker::distance() const {
    return m_getter ? m_getter() : m_distance;
}

void UIGaugeMarker::SetDistance(float distance) {
    if (m_getter) {
        engine::Log::Warning("UIGaugeMarker - Trying to change 'distance' field of '" + object().name() +
                             "' but this filed is marked as tracked");
        return;
    }
    m_distance = distance;
}

void UIGaugeMarker::Init() {
    // Must run first, since it fills the two references read below.
    UIGaugeObject::Init();
    UIGauge* gauge = m_compass.get();
    engine::RectTransform* rect = m_rect.get();
    if (gauge == nullptr || rect == nullptr) {
        return;
    }
    // Anchored at the start of the track on the gauge's axis; the other axis keeps its anchor.
    engine::Vec2 anchor = rect->anchorMax();
    anchor[AxisIndex(*gauge)] = 0.f;
    rect->SetAnchors(anchor, anchor);
}

void UIGaugeMarker::OnFrame() {
    UIGauge* gauge = m_compass.get();
    engine::RectTransform* rect = m_rect.get();
    if (gauge == nullptr || rect == nullptr) {
        return;
    }
    m_ratio = gauge->RatioOf(distance());
    engine::Vec2 position = rect->anchoredPosition();
    // Only the position is clamped: with a size of 400 and a ratio of 1.25 the marker stops at 400
    // while ratio() still gives 1.25.
    position[AxisIndex(*gauge)] = gauge->size() * engine::Clamp01(m_ratio);
    rect->SetAnchoredPosition(position);
}

// ---- UIGaugeRect ------------------------------------------------------------------------

void UIGaugeRect::Init() {
    UIGaugeObject::Init();
    UIGauge* gauge = m_compass.get();
    engine::RectTransform* rect = m_rect.get();
    if (gauge == nullptr || rect == nullptr) {
        return;
    }
    m_min = gauge->min;
    m_max = gauge->max;
    rect->SetAnchoredPosition(engine::Vec2(0.f));
    rect->SetPivot(engine::Vec2(0.5f));
}

void UIGaugeRect::OnFrame() {
    UIGauge* gauge = m_compass.get();
    engine::RectTransform* rect = m_rect.get();
    if (gauge == nullptr || rect == nullptr) {
        return;
    }
    // Both anchors are read back first so that the component on the other axis is written
    // unchanged.
    engine::Vec2 anchorMin = rect->anchorMin();
    engine::Vec2 anchorMax = rect->anchorMax();
    m_minRatio = gauge->RatioOf(m_min);
    m_ratio = gauge->RatioOf(m_max);
    const int axis = AxisIndex(*gauge);
    anchorMin[axis] = engine::Clamp01(m_minRatio);
    anchorMax[axis] = engine::Clamp01(m_ratio);
    rect->SetAnchors(anchorMin, anchorMax);
}

}  // namespace Zorvan::UI
