// Start-up: time from spawning a process to its first presented frame, for the game's
// render path (bench_first_frame_game: engine window, render host, a level-like scene)
// against a bare SDL window with a GL context cleared once (bench_first_frame_bare).
// Each child prints the monotonic clock after its first frame; the difference from the
// moment it was spawned is the measure. The goal is a ratio of at most 1.5.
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

// Milliseconds from spawn to the child's first frame, or -1 when it failed.
double TimeToFirstFrame(const std::filesystem::path& program) {
    int out[2];
    if (pipe(out) != 0) {
        return -1.0;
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
        return -1.0;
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
        return -1.0;
    }
    return static_cast<double>(std::stoll(text) - start) / 1e6;
}

void Measure(benchmark::State& state, const char* program) {
    const std::filesystem::path path = Sibling(program);
    double total = 0.0;
    for (auto _ : state) {
        const double ms = TimeToFirstFrame(path);
        if (ms < 0.0) {
            state.SkipWithError((std::string(program) + " failed").c_str());
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    state.counters["first_frame_ms"] = total / static_cast<double>(state.iterations());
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
    for (auto _ : state) {
        const double b = TimeToFirstFrame(bare);
        const double g = TimeToFirstFrame(game);
        if (b < 0.0 || g < 0.0) {
            state.SkipWithError("a child failed");
            return;
        }
        bareTotal += b;
        gameTotal += g;
        state.SetIterationTime((b + g) / 1000.0);
    }
    state.counters["bare_ms"] = bareTotal / static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameTotal / static_cast<double>(state.iterations());
    state.counters["ratio"] = gameTotal / bareTotal;  // goal: <= 1.5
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
