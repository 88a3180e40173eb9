// Start-up: time from spawning a process to its first presented frame, for the game's
// render path (bench_first_frame_game: engine window, render host, the loading frame
// through the whole engine, then a level-like scene) against a bare SDL window with a GL
// context cleared once (bench_first_frame_bare). Each child prints the monotonic clock
// after its frames; the difference from the moment it was spawned is the measure. The
// goal is a ratio of at most 1.5 for the first presented frame; the first frame of the
// scene is reported beside it.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace {

std::filesystem::path Sibling(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Startup {
    double firstFrameMs = -1.0;  // from spawn to the first frame; -1 when the child failed
    double sceneFrameMs = -1.0;  // to the second stamp, when the child prints one
};

Startup TimeToFirstFrame(const std::filesystem::path& program) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const long long start = NowNs();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    std::string text;
    char buffer[64];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        return {};
    }
    Startup result;
    std::size_t end = 0;
    result.firstFrameMs = static_cast<double>(std::stoll(text, &end) - start) / 1e6;
    if (end < text.size() && text.find_first_of("0123456789", end) != std::string::npos) {
        result.sceneFrameMs = static_cast<double>(std::stoll(text.substr(end)) - start) / 1e6;
    }
    return result;
}

void Measure(benchmark::State& state, const char* program) {
    const std::filesystem::path path = Sibling(program);
    double total = 0.0;
    double scene = 0.0;
    for (auto _ : state) {
        const Startup s = TimeToFirstFrame(path);
        if (s.firstFrameMs < 0.0) {
            state.SkipWithError((std::string(program) + " failed").c_str());
            return;
        }
        state.SetIterationTime(s.firstFrameMs / 1000.0);
        total += s.firstFrameMs;
        scene += s.sceneFrameMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = total / n;
    if (scene > 0.0) {
        state.counters["scene_frame_ms"] = scene / n;
    }
}

void BM_FirstFrameBareSdl(benchmark::State& state) {
    Measure(state, "bench_first_frame_bare");
}
BENCHMARK(BM_FirstFrameBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstFrameGame(benchmark::State& state) {
    Measure(state, "bench_first_frame_game");
}
BENCHMARK(BM_FirstFrameGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Both in one run, alternating, so the ratio is taken under the same machine load.
void BM_FirstFrameRatio(benchmark::State& state) {
    const std::filesystem::path bare = Sibling("bench_first_frame_bare");
    const std::filesystem::path game = Sibling("bench_first_frame_game");
    double bareTotal = 0.0;
    double gameTotal = 0.0;
    double sceneTotal = 0.0;
    for (auto _ : state) {
        const Startup b = TimeToFirstFrame(bare);
        const Startup g = TimeToFirstFrame(game);
        if (b.firstFrameMs < 0.0 || g.firstFrameMs < 0.0) {
            state.SkipWithError("a child failed");
            return;
        }
        bareTotal += b.firstFrameMs;
        gameTotal += g.firstFrameMs;
        sceneTotal += g.sceneFrameMs;
        state.SetIterationTime((b.firstFrameMs + g.firstFrameMs) / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareTotal / n;
    state.counters["game_ms"] = gameTotal / n;
    state.counters["ratio"] = gameTotal / bareTotal;  // goal: <= 1.5
    state.counters["scene_ms"] = sceneTotal / n;
    state.counters["scene_ratio"] = sceneTotal / bareTotal;
}
BENCHMARK(BM_FirstFrameRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    // Both sides use SDL's offscreen driver, like the headless game.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
