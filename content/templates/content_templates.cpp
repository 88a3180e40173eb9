/*
 * Fills a template library with the builders for cars, pickups, decor and signs, each under its
 * own name. Builders that need only the root are passed directly, while a lambda supplies the
 * model or icon to those that take one and drops the controller BuildCar returns.
 */
#include "content/templates/content_templates.h"

#include <string>

#include "content/templates/car_template.h"
#include "content/templates/decor_templates.h"
#include "content/templates/model_names.h"
#include "content/templates/pickup_templates.h"
#include "content/templates/police_car_template.h"

namespace Zorvan::Content {

void RegisterContentTemplates(engine::TemplateLibrary& library) {
    library.Register(engine::MakeTemplate("Car", [](engine::Object& root) { BuildCar(root); }));
    library.Register(engine::MakeTemplate("PoliceCar", &BuildPoliceCar));
    library.Register(engine::MakeTemplate("Coin", &BuildCoin));
    library.Register(engine::MakeTemplate("Key", &BuildKey));
    for (const engine::TemplateRef& tree : TreeTemplates()) {
        library.Register(tree);
    }
    library.Register(engine::MakeTemplate("Rock", [](engine::Object& root) { BuildDecor(root, "rock"); }));
    library.Register(engine::MakeTemplate("House", [](engine::Object& root) { BuildDecor(root, "house"); }));
    for (std::string_view icon : kSignIcons) {
        // The lambda keeps only a view of the icon's name, so that text has to outlive the
        // template.
        library.Register(engine::MakeTemplate("Sign/" + std::string(icon),
                                              [icon](engine::Object& root) { BuildSign(root, icon); }));
    }
}

}  // namespace Zorvan::Content
