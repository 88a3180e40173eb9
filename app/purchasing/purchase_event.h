// PurchaseEvent: the store's answer to one purchase request.
#pragma once

#include <string>

namespace PurchasingManagement {

class PurchaseEvent {
  public:
    enum class Status { Success = 0, Fail = 1 };

    PurchaseEvent(Status type, std::string productId) : type_(type), productId_(std::move(productId)) {}

    Status type() const { return type_; }
    const std::string& productId() const { return productId_; }

  private:
    Status type_;
    std::string productId_;
};

}  // namespace PurchasingManagement
