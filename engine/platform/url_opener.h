// Opening an address in the player's browser (the privacy policy, a store page).
//
//   platform.urlOpener.Open("https://example.org/privacy");
//
// Every request is recorded (tests read them). The desktop build hands requests to the
// system through SDL (SetHandler(&UrlOpener::OpenWithSdl)); without a handler nothing
// opens and Open returns false.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
  public:
    using Handler = std::function<bool(const std::string& url)>;

    bool Open(const std::string& url) {
        requests_.push_back(url);
        return handler_ ? handler_(url) : false;
    }
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    const std::vector<std::string>& requests() const { return requests_; }

    // The system's own handler of the address (SDL_OpenURL: no shell is involved).
    static bool OpenWithSdl(const std::string& url);

  private:
    Handler handler_;
    std::vector<std::string> requests_;
};

}  // namespace engine
