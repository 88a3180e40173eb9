// NoAdsPurchasedPopup: confirms that a purchase went through (no-ads or VIP).
#pragma once

#include "screens/app/info_popup.h"

namespace Zorvan {

class NoAdsPurchasedPopup final : public AInfoPopup {};

}  // namespace Zorvan
