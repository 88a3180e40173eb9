// Zorvan::PurchasingManager: the facade the game calls to buy and restore products.
//
//   PurchasingManager::PurchaseProduct(productId, [this](const PurchaseEvent& e) { OnPurchased(e); });
//
// It remembers the game's callbacks and hands the store (PurchasingManagement, see
// store_service.h) its own relays, so the store never holds a screen's handler. Only the
// latest purchase request's callback is remembered: a request made while another is
// pending takes over the answer. Queries and restores are forwarded unchanged.
#pragma once

#include <string>

#include "app/purchasing/store_service.h"

namespace Zorvan {

class PurchasingManager {
  public:
    PurchasingManager() = delete;

    static inline PurchasingManagement::OnProductBoughtDelegate onProductBoughtCallback;
    static inline PurchasingManagement::OnPurchaseEventDelegate onPurchaseCallBack;

    static void Initialize(PurchasingManagement::OnInitializationDoneDelegate onInitDone,
                           PurchasingManagement::OnProductBoughtDelegate onProductBought);
    static void PurchaseProduct(const std::string& productID,
                                PurchasingManagement::OnPurchaseEventDelegate onPurchase);
    static void RestorePurchases(PurchasingManagement::OnRestoreCompleteDelegate onComplete);

    static std::string getProductName(const std::string& productID);
    static std::string getProductPriceString(const std::string& productID);
    static double getProductPrice(const std::string& productID);
    static bool isSubscriptionActive(const std::string& productID);
    static bool havePurchasingAgent();
    static bool isInitialized();

    // The relays the store calls.
    static void OnProductBought(const std::string& productId);
    static void OnPurchaseEvent(const PurchasingManagement::PurchaseEvent& IAPEvent);
};

}  // namespace Zorvan
