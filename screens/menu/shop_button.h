// ShopButton: a plain purchase button for screens outside the shop. It carries an
// identifier, a cost and a level, and a click on its push button raises the static
// ShopButton::onClick with the identifier, for whichever screen sells that thing.
//
//   engine::Subscription s = ShopButton::onClick.Subscribe([](const std::string& id) { ... });
//
// The subscription to the push button is taken at start and released when the button
// is destroyed. Fields the template sets: the push button and the level text.
#pragma once

#include <cstdint>
#include <string>

#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/push_button.h"

namespace Zorvan::UI {

class ShopButton : public engine::Component {
  public:
    static inline engine::Event<const std::string&> onClick;

    engine::Ref<PushButton> button;
    engine::Ref<engine::Text> m_levelText;
    std::string id;
    std::uint64_t m_cost = 0;
    std::int32_t m_level = 0;

    // Once, before the first frame: listens to the push button's click.
    void OnStart() override;
    // Stops listening, so a click on a button that outlives this one raises nothing.
    void OnDestroy() override { m_click = {}; }

  private:
    void OnClickButton() { onClick.Invoke(id); }

    engine::Subscription m_click;
};

}  // namespace Zorvan::UI
