// The executable's flags: runtime modes for players, tests and tools. The game's
// tuning never comes from here, only from its assets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Zorvan::Content {

struct CommandLine {
    bool headless = false;
    bool noRender = false;
    bool fixedDt = false;
    bool checkContent = false;
    bool exitAfterFirstFrame = false;  // start-up measurement: stop once the launch frame is shown
    bool help = false;
    bool lowEnd = false;  // the low-end device tier: its quality settings from the configuration
    std::optional<std::string> dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<std::int64_t> frames;
    std::optional<int> level;
    std::optional<std::string> scene;
    std::optional<int> autoplay;      // levels to play; --autoplay alone means 1
    bool driveOnly = false;           // the bot drives without the screens
    std::optional<int> autoplayLose;  // play order index of a level the bot loses once
    bool testAds = false;             // --ads=test: rewarded videos play as test cards
    std::optional<int> adsFailCall;   // --ads-fail=N: the N-th test video fails
    // --autoplay-human: the bot drives with a person's limits (autoplay holds the levels).
    bool human = false;
    int humanReactionMs = 250;   // it acts on what the screen showed this long ago
    int humanRateHz = 8;         // corrections a second
    float humanNoiseDeg = 12.f;  // aim error on the wheel angle it wants
    // --hands-off=start|full (test): the bot never touches the wheel, leaves the lever as
    // the level starts it or holds it at full speed, and plays each level once.
    std::optional<std::string> handsOff;
    // Screens to capture, each --screenshot-frame frames (or its own "@N") after it comes on
    // top; the screenshot path's "{screen}" becomes the screen's name.
    struct ScreenShot {
        std::string screen;
        std::optional<std::int64_t> frames;
    };
    std::vector<ScreenShot> screenshotScreens;
    std::optional<std::string> screenshot;
    std::optional<std::int64_t> screenshotFrame;
    std::optional<std::string> report;
    // The window's (or the offscreen picture's) size in pixels: checks at other aspects.
    std::optional<std::pair<int, int>> size;
};

struct CommandLineError {
    std::string message;
};

// Returns the options, or the reason the arguments are not usable.
std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);

// The reason an output file named by the options (--screenshot, --report) cannot be
// written, found before the run rather than after it; nothing when all can be.
std::optional<CommandLineError> CheckOutputFiles(const CommandLine& commandLine);

const char* CommandLineUsage();

}  // namespace Zorvan::Content
