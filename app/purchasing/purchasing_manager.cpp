/*
 * Passes the game's purchase calls on to the installed store and routes the answers back through
 * two static callbacks. Initialize keeps the product handler and PurchaseProduct keeps the
 * purchase handler, while the store receives small lambdas that call the relays at the end. A
 * relay looks its callback up when the answer arrives, so it reaches the handler stored at that
 * moment.
 */
#include "app/purchasing/purchasing_manager.h"

namespace Zorvan {

using Store = PurchasingManagement::PurchasingManager;

void PurchasingManager::Initialize(PurchasingManagement::OnInitializationDoneDelegate onInitDone,
                                   PurchasingManagement::OnProductBoughtDelegate onProductBought) {
    onProductBoughtCallback = std::move(onProductBought);
    Store::Initialize(std::move(onInitDone), [](const std::string& id) { OnProductBought(id); });
}

void PurchasingManager::PurchaseProduct(const std::string& productID,
                                        PurchasingManagement::OnPurchaseEventDelegate onPurchase) {
    // Stored before the store is asked, because a service may answer inside PurchaseProduct and
    // the relay would then find the previous request's handler.
    onPurchaseCallBack = std::move(onPurchase);
    Store::PurchaseProduct(productID,
                           [](const PurchasingManagement::PurchaseEvent& e) { OnPurchaseEvent(e); });
}

void PurchasingManager::RestorePurchases(PurchasingManagement::OnRestoreCompleteDelegate onComplete) {
    Store::RestorePurchases(std::move(onComplete));
}

std::string PurchasingManager::getProductName(const std::string& productID) {
    return Store::getProductName(productID);
}
std::string PurchasingManager::getProductPriceString(const std::string& productID) {
    return Store::getProductPriceString(productID);
}
double PurchasingManager::getProductPrice(const std::string& productID) {
    return Store::getProductPrice(productID);
}
bool PurchasingManager::isSubscriptionActive(const std::string& productID) {
    return Store::isSubscriptionActive(productID);
}
bool PurchasingManager::havePurchasingAgent() {
    return Store::havePurchasingAgent();
}
bool PurchasingManager::isInitialized() {
    return Store::isInitialized();
}

void PurchasingManager::OnProductBought(const std::string& productId) {
    // A copy: the handler may replace the callback while it runs.
    if (auto callback = onProductBoughtCallback) {
        callback(productId);
    }
}

void PurchasingManager::OnPurchaseEvent(const PurchasingManagement::PurchaseEvent& IAPEvent) {
    // Copied for the same reason as in OnProductBought: the handler may start another purchase. An
    // empty callback drops the event.
    if (auto callback = onPurchaseCallBack) {
        callback(IAPEvent);
    }
}

}  // namespace Zorvan
