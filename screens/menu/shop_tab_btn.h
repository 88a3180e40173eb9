// ShopTabBtn: one tab of the shop, for a content type (its icon is the type's tab icon)
// or, with index -1, the VIP tab. A click raises onClick with the index.
#pragma once

#include <vector>

#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/push_button.h"

namespace Zorvan {

class ShopTabBtn : public engine::Component {
  public:
    engine::Event<int> onClick;
    engine::Ref<UI::PushButton> m_pushBtn;
    std::vector<engine::Ref<engine::UiImage>> m_imgArray;
    int m_typeIndex = -1;

    void OnCreate() override;
    void OnDestroy() override { m_click = {}; }

    void Init(int typeIndex);
    void OnClickTabBtn() { onClick.Invoke(m_typeIndex); }
    bool IsInteractable() const { return m_pushBtn && m_pushBtn->isInteractable(); }
    void SetIsInteractable(bool value);

  private:
    engine::Subscription m_click;
};

}  // namespace Zorvan
