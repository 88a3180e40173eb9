// AppState: what level play needs of the application, and no more: the configuration,
// the catalog's assets, the saved data with its "write now", and the main camera.
//
// The application manager provides it to its world when it is created; the game's
// components reach it through their world, never through the manager's statics, so a
// level runs against whatever state it is given (a test gives its own):
//
//   const GameSettings& s = AppStateOf(world()).config().game;
//   if (AppState* app = TryAppStateOf(world())) { ... }   // where none is fine
#pragma once

#include <stdexcept>

#include "app/config/game_assets.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "engine/core/world.h"

namespace Zorvan {

class AppState {
  public:
    virtual ~AppState() = default;

    virtual GameConfig& config() = 0;
    virtual GameAssets& assets() = 0;
    virtual GameDatas& datas() = 0;
    // Writes the saved data at once instead of at the next batched save.
    virtual void SaveGameDatasNow() = 0;
    // The camera object the game's effects shake and fit; may be null.
    virtual engine::Object* mainCamera() = 0;
};

// The world's link to its application state: set by whoever provides the state, cleared
// when it goes.
class AppStateLink : public engine::WorldService {
  public:
    explicit AppStateLink(engine::World&) {}

    AppState* state = nullptr;
};

inline AppState* TryAppStateOf(engine::World& world) {
    const AppStateLink* link = world.TryGet<AppStateLink>();
    return link != nullptr ? link->state : nullptr;
}

// Throws std::logic_error when the world has no application state.
inline AppState& AppStateOf(engine::World& world) {
    if (AppState* state = TryAppStateOf(world)) {
        return *state;
    }
    throw std::logic_error("no application state in this world: create the ApplicationManager first");
}

}  // namespace Zorvan
