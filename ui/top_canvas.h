// AUITopCanvas: an always-on-top overlay (the money bar, the options bar) that the UI
// manager shows and hides by class. The base only stores the flag; subclasses give
// visibility its meaning by overriding SetVisible (and call the base to store it).
#pragma once

#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Zorvan::UI {

class AUIManager;

class AUITopCanvas : public engine::Component {
  public:
    virtual bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    // The class the manager registers this overlay under.
    virtual std::type_index GetType() const { return typeid(*this); }

    AUIManager* UIManager() const { return m_uiManager.get(); }
    void SetUIManager(AUIManager* manager);

  protected:
    bool m_visible = false;

  private:
    engine::Ref<AUIManager> m_uiManager;
};

}  // namespace Zorvan::UI
