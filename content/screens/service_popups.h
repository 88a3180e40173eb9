// The layouts of the service popups. Each popup of screens/app/popups.list has its
// layout in content/screens/<file>_layout.cpp, a specialisation of BuildPopupLayout that
// makes the popup under `popups` (the host's popup layer) and returns it for
// registration. The consent popup is not one of the manager's popups: it is a plain
// component and starts hidden.
#pragma once

#include "engine/canvas/rect_transform.h"

namespace Zorvan::UI {
class GDPRPopup;
}

namespace Zorvan::Content {

class ScreenHost;

// Builds and registers every listed popup in the list's order, then the consent popup.
void BuildServicePopups(ScreenHost& host);

template <class Popup>
Popup& BuildPopupLayout(engine::RectTransform& popups);

UI::GDPRPopup& BuildGdprPopup(engine::RectTransform& popups);

}  // namespace Zorvan::Content
