/*
 * Stores the overlay's manager here, where AUIManager is a complete type.
 */
#include "ui/top_canvas.h"

#include "ui/ui_manager.h"

namespace Zorvan::UI {

void AUITopCanvas::SetUIManager(AUIManager* manager) {
    m_uiManager = manager;
}

}  // namespace Zorvan::UI
