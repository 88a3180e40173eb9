// The short name of a class ("MainPanel" for Zorvan::Scene::MainScene::UI::MainPanel), as
// the UI manager's messages print it.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Zorvan::UI {

std::string ShortTypeName(const std::type_info& type);
std::string ShortTypeName(std::type_index type);

}  // namespace Zorvan::UI
