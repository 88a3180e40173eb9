/*
 * Owns the one installed store, created as the inert service on first use and never left null, so
 * service() can dereference it without a check.
 */
#include "app/purchasing/store_service.h"

namespace PurchasingManagement {

namespace {
std::unique_ptr<StoreService>& Installed() {
    static std::unique_ptr<StoreService> service = std::make_unique<InertStoreService>();
    return service;
}
}  // namespace

void PurchasingManager::SetService(std::unique_ptr<StoreService> service) {
    Installed() = service ? std::move(service) : std::make_unique<InertStoreService>();
}

// The reference dies at the next SetService, so don't keep it.
StoreService& PurchasingManager::service() {
    return *Installed();
}

}  // namespace PurchasingManagement
