/*
 * Turns the program's arguments into a CommandLine, or into one error that names the option at
 * fault. ParseCommandLine reads the arguments from left to right, checks each value as it meets it
 * and stops at the first bad one; rules between options wait until all are read, so their order on
 * the command line does not matter. CheckOutputFiles is a separate step on the parsed result that
 * touches the disk, to find an unwritable screenshot or report path before the run.
 * CommandLineUsage holds the help text.
 */
#include "content/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>

namespace Zorvan::Content {

namespace {

// Accepts the text only when the whole of it is a number that fits Int and is at least min. "12x"
// stops at the x and fails, as do an empty text, a leading space or plus sign, and a number too
// large for the type. out is written only on success.
template <class Int>
bool ParseInt(const std::string& text, Int& out, Int min) {
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min) {
        return false;
    }
    out = value;
    return true;
}

// Floating-point from_chars is missing from the web build's standard library, so the
// number goes through a classic-locale stream, which must take the whole text.
bool ParseFloat(const std::string& text, float& out) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = 0.f;
    in >> std::noskipws >> value;
    // fail() must be asked before peek(), because peeking at a stream already at its end sets the
    // fail bit. The peek refuses leftovers: "12,5" reads 12 in the classic locale and leaves the
    // comma, so it fails.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Opens the file for appending, which creates it when missing and leaves an existing
// one as it is; a file made only for the probe is removed again.
std::optional<std::string> WhyNotWritable(const std::string& file) {
    namespace fs = std::filesystem;
    // The filesystem calls take an error code so that a path that cannot be examined gives a plain
    // false instead of an exception.
    std::error_code error;
    const fs::path path(file);
    if (fs::is_directory(path, error)) {
        return file + " is a folder";
    }
    // A bare name such as "shot.png" has an empty parent path, which stands for the current
    // folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, error)) {
        return "the folder " + folder.string() + " of " + file + " does not exist";
    }
    // Must be asked before the probe below, which creates a missing file; asked afterwards, the
    // answer would be yes for the probe's own file too.
    const bool existed = fs::exists(path, error);
    // The stream is a temporary that closes at the end of this condition, so the file is no longer
    // open when it is removed.
    if (!std::ofstream(path, std::ios::binary | std::ios::app)) {
        return file + " cannot be written";
    }
    if (!existed) {
        fs::remove(path, error);
    }
    return std::nullopt;
}

}  // namespace

// Returns the first problem found, with the screenshot tried before the report. An option that was
// not given is passed over.
std::optional<CommandLineError> CheckOutputFiles(const CommandLine& cl) {
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--screenshot", &cl.screenshot}, {"--report", &cl.report}};
    for (const auto& [flag, file] : outputs) {
        if (*file) {
            if (auto why = WhyNotWritable(**file)) {
                return CommandLineError{std::string(flag) + ": " + *why};
            }
        }
    }
    return std::nullopt;
}

// This text is written by hand beside ParseCommandLine, so an option added or a range changed
// there needs its line changed here. The defaults it quotes are not set by the parser, which
// leaves the fields of options not given as CommandLine starts them.
const char* CommandLineUsage() {
    return "usage: zorvan-drive [options]\n"
           "  --headless             no window; render offscreen (implies --fixed-dt)\n"
           "  --no-render            no graphics at all, for pure logic runs\n"
           "  --data-dir DIR         folder for the saved game and preferences\n"
           "  --seed N               seed of the random generator\n"
           "  --frames N             stop after N frames\n"
           "  --fixed-dt             advance exactly 1/60 s per frame\n"
           "  --level N              start from level index N\n"
           "  --scene NAME           start another registered scene\n"
           "  --autoplay[=N]         a bot plays N levels (default 1) through the screens\n"
           "  --autoplay-lose=K      the bot drives off the road once, at the K-th level it plays (0: the "
           "first)\n"
           "  --drive-only           the bot drives the levels without the screens\n"
           "  --ads=off|test         test: rewarded videos play as a labelled test card and pay (default "
           "off)\n"
           "  --ads-fail=N           with --ads=test: the N-th video fails\n"
           "  --autoplay-human[=N]   as --autoplay, driving with a person's limits:\n"
           "  --human-reaction=MS      acts on what the screen showed MS ago (default 250)\n"
           "  --human-rate=HZ          corrections per second (default 8)\n"
           "  --human-noise=DEG        aim error on the wheel angle, standard deviation (default 12)\n"
           "  --hands-off=start|full test: the bot presses Play and never touches the wheel; the lever\n"
           "                         stays as the level starts it, or is held at full speed\n"
           "  --screenshot PATH      write a PNG of frame --screenshot-frame (default: the last)\n"
           "  --screenshot-frame N   the frame to capture\n"
           "  --screenshot-screen S[@N][,...]  with --autoplay: capture N (default --screenshot-frame,\n"
           "                         else 60) frames after screen S comes up; \"{screen}\" in the\n"
           "                         --screenshot path becomes the screen's name\n"
           "  --report PATH          write a JSON report of the run\n"
           "  --size WxH             window size in pixels (default 540x960)\n"
           "  --low-end              draw at the low-end device tier's quality (config: "
           "lowEndOutlineQuality)\n"
           "  --check-content        validate every asset file and exit\n"
           "  --exit-after-first-frame  present the launch frame, print the monotonic clock (ns), exit\n"
           "  --help                 this text\n";
}

// A value option given twice keeps its last value, while --screenshot-screen adds to its list each
// time. On an error the partly filled CommandLine is dropped.
std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string humanFlag;  // the last of the player model's flags given
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only arguments that start with two dashes are split, and only at the first '=', so
        // "--report=a=b.json" gives the value "a=b.json".
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // The value of a flag: after '=' or as the next argument.
        const auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option. The next
            // argument is taken as it stands, even when it begins with dashes.
            out = args[++i];
            return true;
        };
        const auto bad = [&](const std::string& why) { return CommandLineError{arg + ": " + why}; };
        // Guards the options that take no value: "--headless=1" matches none of the branches and
        // ends as an unknown option.
        const auto noValue = [&]() { return !inlineValue.has_value(); };

        std::string v;
        if (arg == "--headless" && noValue()) {
            cl.headless = true;
        } else if (arg == "--no-render" && noValue()) {
            cl.noRender = true;
        } else if (arg == "--fixed-dt" && noValue()) {
            cl.fixedDt = true;
        } else if (arg == "--drive-only" && noValue()) {
            cl.driveOnly = true;
        } else if (arg == "--low-end" && noValue()) {
            cl.lowEnd = true;
        } else if (arg == "--check-content" && noValue()) {
            cl.checkContent = true;
        } else if (arg == "--exit-after-first-frame" && noValue()) {
            cl.exitAfterFirstFrame = true;
        } else if ((arg == "--help" || arg == "-h") && noValue()) {
            // Parsing goes on after this, so a bad option further along still gives an error
            // instead of the help flag.
            cl.help = true;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) {
                return bad("needs a folder");
            }
            cl.dataDir = v;
        } else if (arg == "--seed") {
            std::uint64_t n = 0;
            // For an unsigned type from_chars does not accept a minus sign, so "-1" is refused and
            // does not wrap round to a huge seed.
            if (!value(v) || !ParseInt<std::uint64_t>(v, n, 0)) {
                return bad("needs a whole number");
            }
            cl.seed = n;
        } else if (arg == "--frames" || arg == "--screenshot-frame") {
            // Both options share the range check, and the conditional below picks which field
            // receives the number.
            std::int64_t n = 0;
            if (!value(v) || !ParseInt<std::int64_t>(v, n, 1)) {
                return bad("needs a whole number of 1 or more");
            }
            (arg == "--frames" ? cl.frames : cl.screenshotFrame) = n;
        } else if (arg == "--autoplay-lose") {
            int n = 0;
            if (!value(v) || !ParseInt<int>(v, n, 0)) {
                return bad("needs a level place of 0 or more");
            }
            cl.autoplayLose = n;
        } else if (arg == "--ads") {
            if (!value(v) || (v != "off" && v != "test")) {
                return bad("needs off or test");
            }
            cl.testAds = v == "test";
        } else if (arg == "--ads-fail") {
            int n = 0;
            if (!value(v) || !ParseInt<int>(v, n, 1)) {
                return bad("needs a video number of 1 or more");
            }
            cl.adsFailCall = n;
        } else if (arg == "--level") {
            int n = 0;
            if (!value(v) || !ParseInt<int>(v, n, 0)) {
                return bad("needs a level index of 0 or more");
            }
            cl.level = n;
        } else if (arg == "--autoplay") {
            int n = 1;
            // The count is optional, so it is read only after '='. In "--autoplay 3" the 3 is left
            // for the next turn of the loop, which reports it as an unknown option.
            if (inlineValue && !ParseInt<int>(*inlineValue, n, 1)) {
                return bad("needs a number of levels of 1 or more");
            }
            cl.autoplay = n;
        } else if (arg == "--autoplay-human") {
            int n = 1;
            if (inlineValue && !ParseInt<int>(*inlineValue, n, 1)) {
                return bad("needs a number of levels of 1 or more");
            }
            // Sets the same count as --autoplay, so the rules below that need autoplay accept this
            // option as well. When both are given the later count holds, and human stays set in
            // either order.
            cl.autoplay = n;
            cl.human = true;
        } else if (arg == "--human-reaction" || arg == "--human-rate") {
            int n = 0;
            // A rate of 0 corrections per second is refused, while a reaction time of 0 ms is
            // allowed.
            const int least = arg == "--human-rate" ? 1 : 0;
            if (!value(v) || !ParseInt<int>(v, n, least) || n > 10000) {
                return bad(least == 1 ? "needs a whole number of 1 to 10000"
                                      : "needs a whole number of 0 to 10000");
            }
            (arg == "--human-rate" ? cl.humanRateHz : cl.humanReactionMs) = n;
            humanFlag = arg;
        } else if (arg == "--human-noise") {
            float deg = 0.f;
            if (!value(v) || !ParseFloat(v, deg) || deg < 0.f || deg > 360.f) {
                return bad("needs degrees from 0 to 360");
            }
            cl.humanNoiseDeg = deg;
            humanFlag = arg;
        } else if (arg == "--hands-off") {
            if (!value(v) || (v != "start" && v != "full")) {
                return bad("needs start or full");
            }
            cl.handsOff = v;
        } else if (arg == "--size") {
            int w = 0;
            int h = 0;
            // A missing value and a value without an 'x' both become npos and share one message.
            // "540x960" splits at 3 into 540 and 960; "540x960x2" fails because "960x2" is not a
            // whole number.
            const std::size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseInt<int>(v.substr(0, x), w, 64) ||
                !ParseInt<int>(v.substr(x + 1), h, 64) || w > 8192 || h > 8192) {
                return bad("needs a size such as 1080x1920 (64 to 8192 pixels a side)");
            }
            cl.size = std::pair{w, h};
        } else if (arg == "--scene") {
            if (!value(v) || v.empty()) {
                return bad("needs a scene name");
            }
            cl.scene = v;
        } else if (arg == "--screenshot-screen") {
            if (!value(v) || v.empty()) {
                return bad("needs screen class names");
            }
            // The test is <= so that an empty last item is still seen. For "A@5,B" start goes 0,
            // 4, 6 and the loop ends after two items; for "A," it goes 0, 2, and the empty item at
            // 2 is refused.
            for (std::size_t start = 0; start <= v.size();) {
                // Without a further comma find gives npos, which min brings back to the end of the
                // text.
                const std::size_t comma = std::min(v.find(',', start), v.size());
                const std::string item = v.substr(start, comma - start);
                const std::size_t at = item.find('@');
                // Without an '@' the position is npos and substr takes the whole item as the name.
                CommandLine::ScreenShot shot{item.substr(0, at), std::nullopt};
                std::int64_t frames = 0;
                if (shot.screen.empty() ||
                    (at != std::string::npos && !ParseInt<std::int64_t>(item.substr(at + 1), frames, 0))) {
                    return bad("needs NAME or NAME@FRAMES, separated by commas");
                }
                // frames stays empty when no count was given, which keeps "NAME" distinct from
                // "NAME@0".
                if (at != std::string::npos) {
                    shot.frames = frames;
                }
                cl.screenshotScreens.push_back(std::move(shot));
                start = comma + 1;
            }
        } else if (arg == "--screenshot" || arg == "--report") {
            if (!value(v) || v.empty()) {
                return bad("needs a file path");
            }
            (arg == "--screenshot" ? cl.screenshot : cl.report) = v;
        } else {
            // Uses the argument as typed, with any "=value", because arg has lost that part. No
            // branch has read a value by now, so i still points at it.
            return CommandLineError{"unknown option " + args[i]};
        }
    }
    // Applied after the loop, so it holds wherever --headless stood.
    if (cl.headless) {
        cl.fixedDt = true;
    }
    // When both options lack --autoplay, the message names --autoplay-lose.
    if ((cl.autoplayLose || !cl.screenshotScreens.empty()) && !cl.autoplay) {
        return CommandLineError{std::string(cl.autoplayLose ? "--autoplay-lose" : "--screenshot-screen") +
                                ": needs --autoplay"};
    }
    // The check looks at the final setting, so "--ads-fail=2 --ads=test" passes, while a later
    // --ads=off makes it fail.
    if (cl.adsFailCall && !cl.testAds) {
        return CommandLineError{"--ads-fail: needs --ads=test"};
    }
    // The message names the last such option given: "--human-rate 5 --human-noise 3" alone
    // complains about --human-noise.
    if (!humanFlag.empty() && !cl.human) {
        return CommandLineError{humanFlag + ": needs --autoplay-human"};
    }
    // Hands off replaces the bot's driving on the real screens, so it excludes both the player
    // model and the run without screens. It comes before the next check, so with all three options
    // given this message is the one returned.
    if (cl.handsOff && (!cl.autoplay || cl.human || cl.driveOnly)) {
        return CommandLineError{"--hands-off: needs --autoplay, without --autoplay-human or --drive-only"};
    }
    if (cl.human && cl.driveOnly) {
        return CommandLineError{"--drive-only: the player model plays through the screens"};
    }
    // The screen captures are written under the --screenshot path, so without one they would have
    // no file name.
    if (!cl.screenshotScreens.empty() && !cl.screenshot) {
        return CommandLineError{"--screenshot-screen: needs --screenshot"};
    }
    return cl;
}

}  // namespace Zorvan::Content
