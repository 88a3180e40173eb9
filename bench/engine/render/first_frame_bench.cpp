// Start-up: time from spawning a process to its first presented frame, for the game
// itself (zorvan-drive --headless --exit-after-first-frame: its launch frame) against a
// bare SDL window with a GL context cleared once (bench_first_frame_bare). Each child
// prints the monotonic clock once its frame is presented; the difference from the moment
// it was spawned is the measure, exec and the loading of libraries included. The goal is
// a ratio of at most 1.5.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// Spawns `argv` and returns the milliseconds from the spawn to the monotonic stamp the
// child prints once its first frame is presented; -1 when the child failed.
double TimeToFirstFrame(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) {
        return -1.0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long start = NowNs();
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The two alternate, bare then game, so each pair's ratio is taken under the same load;
// the figures are the medians over the pairs.
void BM_FirstFrame(benchmark::State& state) {
    const std::vector<std::string> bare = {Sibling("bench_first_frame_bare").string()};
    const std::vector<std::string> game = {(Sibling("..") / "zorvan-drive").lexically_normal().string(),
                                           "--headless", "--exit-after-first-frame"};
    std::vector<double> bareMs, gameMs, ratios;
    for (auto _ : state) {
        const double b = TimeToFirstFrame(bare);
        const double g = TimeToFirstFrame(game);
        if (b < 0.0 || g < 0.0) {
            state.SkipWithError(b < 0.0 ? "bench_first_frame_bare failed" : "zorvan-drive failed");
            return;
        }
        bareMs.push_back(b);
        gameMs.push_back(g);
        ratios.push_back(g / b);
        state.SetIterationTime((b + g) / 1000.0);
    }
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["game_ms"] = Median(gameMs);
    state.counters["ratio"] = Median(ratios);  // goal: at most 1.5
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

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
