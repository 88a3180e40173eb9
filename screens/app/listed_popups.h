// The service popups of popups.list as types: ForEachListedPopup calls
// visit.template operator()<Class>(file) once per line, in the list's order, e.g.
//
//   ForEachListedPopup([&]<class Popup>(const char* file) { ui.OpenPopup<Popup>(); });
#pragma once

#include "screens/app/popup_headers.h"  // written by CMake: every listed popup's header

namespace Zorvan::Scene::MainScene::UI {

template <class Visit>
void ForEachListedPopup(Visit&& visit) {
#define ZORVAN_POPUP(file, Class) visit.template operator()<::Zorvan::Class>(#file);
#include "screens/app/popups.list"
#undef ZORVAN_POPUP
}

}  // namespace Zorvan::Scene::MainScene::UI
