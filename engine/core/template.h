// Templates: named factories that build an object tree.
//
// World::Instantiate creates the root object, calls `build` on it, and only then runs
// OnCreate/OnEnable of everything built, so a template may set component fields freely.
// A template whose first build is costly may also give `prepare`: it starts that work
// ahead (off the main thread where there are threads) and says whether it is done, so a
// loader can start it early and instantiate only once it answers true.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fwd.h"

namespace engine {

struct Template {
    std::string name;
    std::function<void(Object& root)> build;
    std::function<bool()> prepare = {};  // optional; cheap to call again once started
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(Object& root)> build,
                                std::function<bool()> prepare = {}) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build), std::move(prepare)});
}

// True when `t` has nothing to prepare or its preparation is done; starts it otherwise.
inline bool TemplatePrepared(const Template& t) {
    return !t.prepare || t.prepare();
}

class TemplateLibrary {
  public:
    // Registering a name twice replaces the earlier template.
    void Register(TemplateRef t);
    TemplateRef Find(std::string_view name) const;
    // Throws std::out_of_range naming the template when it is unknown.
    TemplateRef Get(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, TemplateRef, std::less<>> templates_;
};

}  // namespace engine
