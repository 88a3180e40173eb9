// A component that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
  public:
    Recorder(Journal& j, std::string l) : journal(&j), label(std::move(l)) {}
    Journal* journal;
    std::string label;

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override {
        if (recordFrames) {
            Note("frame");
        }
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    bool recordFrames = false;

  private:
    void Note(const char* what) { journal->push_back(label + ":" + what); }
};

inline Recorder& AddRecorder(Object& o, Journal& j, std::string label) {
    // Constructor arguments: on a live object the hooks run inside AddComponent.
    return o.AddComponent<Recorder>(j, std::move(label));
}

}  // namespace engine::test
