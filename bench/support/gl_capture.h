// The floor of the game's rendering: a frame's GL calls recorded as the game makes them,
// then issued again by a bare GL program.
//
// Install() swaps libepoxy's entry points for the calls the renderer makes with
// recorders that forward to the driver, so the game runs as it always does. Replay()
// then issues the frame once more: the same draws with the same index counts on the
// game's own meshes, the same buffer and texture uploads, binds and state changes, the
// same clears and targets, and one program for each program of the game (so the program
// switches match) that only transforms positions as the game's would and writes one flat
// colour. What it leaves out is the game's shading and all the engine does to decide what
// to draw: the difference between the two is what the engine's renderer costs.
//
// Deletions are held back until the replay is done, so the replay never binds a name the
// game has freed in the frame; the replay leaves the GL state as the game's frame left it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class GlCapture {
  public:
    struct Counts {
        std::uint64_t draws = 0;
        std::uint64_t indices = 0;  // vertices drawn, over all draws
        std::uint64_t programSwitches = 0;
        std::uint64_t textureBinds = 0;
        std::uint64_t stateChanges = 0;  // enables, blend, depth, masks, targets, viewports
        std::uint64_t uploadBytes = 0;
        std::uint64_t gameUniforms = 0;  // the game's uniform calls (the replay makes only its transforms')
    };

    // `es`: the context speaks OpenGL ES 3.0 (else GL 3.3 core), for the replay's shaders.
    explicit GlCapture(bool es);
    ~GlCapture();
    GlCapture(const GlCapture&) = delete;
    GlCapture& operator=(const GlCapture&) = delete;

    // With the context current and before the renderer makes its programs. One at a time.
    void Install();

    // Starts a new frame's recording.
    void BeginFrame();
    // Issues the recorded frame the bare way, then frees what the game deleted in it.
    void Replay();
    const Counts& frameCounts() const { return counts_; }

    enum class Op : std::uint8_t;
    struct Command;

  private:
    enum class Kind { World, Screen, Clip };
    struct Program;

    void Add(Op op, std::initializer_list<std::int64_t> args, const void* data = nullptr,
             std::size_t bytes = 0);
    Program& FloorProgram(std::uint32_t gameProgram);
    void FlushDeletions();

    friend struct Hooks;

    bool es_;
    std::vector<Command> commands_;
    std::vector<std::uint8_t> bytes_;
    std::vector<float> floats_;
    Counts counts_;
    std::map<std::pair<std::uint32_t, std::int32_t>, std::string> uniformNames_;
    std::map<std::uint32_t, Program> programs_;
    std::uint32_t gameProgram_ = 0;  // the game's current program
    std::int32_t unpackAlignment_ = 4;
    std::vector<std::pair<Op, std::uint32_t>> deletions_;
};

}  // namespace bench
