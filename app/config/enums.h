// Enumerations of the catalog and the configuration (32-bit values, as stored).
#pragma once

#include <cstdint>

namespace Zorvan {

enum class ClaimType : std::int32_t {
    Shop = 0,
    RV = 1,
    Tournament = 2,
    Mission = 3,
    Premium = 4,
    VIP = 5,
    COUNT = 6
};

enum class UnlockableContentType : std::int32_t { TYPE1 = 0, TYPE2 = 1, TYPE3 = 2 };

enum class UnlockableContentInstantiationType : std::int32_t { ON_CHARACTER = 0, FREE_ITEM = 1, FX = 2 };

}  // namespace Zorvan
