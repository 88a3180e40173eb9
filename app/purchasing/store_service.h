// The store-service layer: the game's view of the platform's in-app purchase store.
//
//   PurchasingManagement::PurchasingManager::Initialize(onInitDone, onProductBought);
//   PurchasingManagement::PurchasingManager::PurchaseProduct("id", onPurchase);
//
// PurchasingManager is a static front over one StoreService. The service installed by
// default is InertStoreService, connected to no store: its queries return neutral
// values ("none", 0, false) and it never calls back. A build with a real store, or a
// test with a scripted one, installs its own with SetService. The callback contract a
// service honours: Initialize answers onInitDone once, successfully or not; every
// product the player owns (bought now or restored) is reported through onProductBought,
// the only way ownership reaches the game; each purchase request is answered once
// through its onPurchase; RestorePurchases answers onComplete once. Callbacks arrive on
// the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/purchasing/purchase_event.h"

namespace PurchasingManagement {

using OnInitializationDoneDelegate = std::function<void(bool isInitialized)>;
using OnProductBoughtDelegate = std::function<void(const std::string& productId)>;
using OnPurchaseEventDelegate = std::function<void(const PurchaseEvent& IAPEvent)>;
using OnRestoreCompleteDelegate = std::function<void(bool restored)>;

class StoreService {
  public:
    virtual ~StoreService() = default;

    virtual bool havePurchasingAgent() const = 0;
    virtual bool isInitialized() const = 0;
    virtual std::string getProductName(const std::string& productID) const = 0;
    // The price as the store shows it to the player, in their currency.
    virtual std::string getProductPriceString(const std::string& productID) const = 0;
    virtual double getProductPrice(const std::string& productID) const = 0;
    virtual bool isSubscriptionActive(const std::string& productID) const = 0;

    virtual void Initialize(OnInitializationDoneDelegate onInitDone,
                            OnProductBoughtDelegate onProductBought) = 0;
    virtual void PurchaseProduct(const std::string& productID, OnPurchaseEventDelegate onPurchase) = 0;
    virtual void RestorePurchases(OnRestoreCompleteDelegate onComplete) = 0;
};

// Connected to no store: neutral answers, no callbacks.
class InertStoreService final : public StoreService {
  public:
    bool havePurchasingAgent() const override { return false; }
    bool isInitialized() const override { return false; }
    std::string getProductName(const std::string&) const override { return "none"; }
    std::string getProductPriceString(const std::string&) const override { return "none"; }
    double getProductPrice(const std::string&) const override { return 0.0; }
    bool isSubscriptionActive(const std::string&) const override { return false; }
    void Initialize(OnInitializationDoneDelegate, OnProductBoughtDelegate) override {}
    void PurchaseProduct(const std::string&, OnPurchaseEventDelegate) override {}
    void RestorePurchases(OnRestoreCompleteDelegate) override {}
};

class PurchasingManager {
  public:
    using OnInitializationDoneDelegate = PurchasingManagement::OnInitializationDoneDelegate;
    using OnProductBoughtDelegate = PurchasingManagement::OnProductBoughtDelegate;
    using OnPurchaseEventDelegate = PurchasingManagement::OnPurchaseEventDelegate;

    PurchasingManager() = delete;

    // Replaces the store; nullptr puts the inert one back.
    static void SetService(std::unique_ptr<StoreService> service);
    static StoreService& service();

    static bool havePurchasingAgent() { return service().havePurchasingAgent(); }
    static bool isInitialized() { return service().isInitialized(); }
    static std::string getProductName(const std::string& productID) {
        return service().getProductName(productID);
    }
    static std::string getProductPriceString(const std::string& productID) {
        return service().getProductPriceString(productID);
    }
    static double getProductPrice(const std::string& productID) {
        return service().getProductPrice(productID);
    }
    static bool isSubscriptionActive(const std::string& productID) {
        return service().isSubscriptionActive(productID);
    }
    static void Initialize(OnInitializationDoneDelegate onInitDone, OnProductBoughtDelegate onProductBought) {
        service().Initialize(std::move(onInitDone), std::move(onProductBought));
    }
    static void PurchaseProduct(const std::string& productID, OnPurchaseEventDelegate onPurchase) {
        service().PurchaseProduct(productID, std::move(onPurchase));
    }
    static void RestorePurchases(OnRestoreCompleteDelegate onComplete) {
        service().RestorePurchases(std::move(onComplete));
    }
};

}  // namespace PurchasingManagement
