// Remote settings: integer values pushed by a settings service, with an "updated"
// notification. The desktop build has no service; values can be applied locally
// (tests, tools), which raises the notification like a real update would.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {

class RemoteSettings {
  public:
    Event<> updated;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const {
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void Apply(std::map<std::string, std::int32_t, std::less<>> values) {
        values_ = std::move(values);
        updated.Invoke();
    }

  private:
    std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace engine
