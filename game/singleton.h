// The single-instance component base: `class GameManager : public Singleton<GameManager>`.
//
// At creation the first instance registers itself as Instance(); a later one destroys
// its own scene object (so a scene that is loaded twice keeps the first manager). The
// registration is a weak reference: once the instance is destroyed Instance() reads as
// null and the next instance created takes its place (each test world gets its own).
// A derived class that overrides OnCreate must call Singleton<T>::OnCreate() first and
// stop when isDuplicate() is true.
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace Zorvan {

template <class T>
class Singleton : public engine::Component {
  public:
    static T* Instance() { return s_instance.get(); }

    void OnCreate() override {
        if (s_instance) {
            isDuplicate_ = true;
            world().Destroy(object());
            return;
        }
        s_instance = engine::Ref<T>(static_cast<T*>(this));
    }

  protected:
    bool isDuplicate() const { return isDuplicate_; }

  private:
    static inline engine::Ref<T> s_instance;
    bool isDuplicate_ = false;
};

}  // namespace Zorvan
