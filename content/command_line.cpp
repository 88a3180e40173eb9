#include "content/command_line.h"

#include <charconv>
#include <limits>

namespace Zorvan::Content {

namespace {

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

}  // namespace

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
           "  --screenshot PATH      write a PNG of frame --screenshot-frame (default: the last)\n"
           "  --screenshot-frame N   the frame to capture\n"
           "  --screenshot-screen S  capture --screenshot-frame frames (default 60) after screen S comes up\n"
           "  --report PATH          write a JSON report of the run\n"
           "  --check-content        validate every asset file and exit\n"
           "  --help                 this text\n";
}

std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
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
            out = args[++i];
            return true;
        };
        const auto bad = [&](const std::string& why) { return CommandLineError{arg + ": " + why}; };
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
        } else if (arg == "--check-content" && noValue()) {
            cl.checkContent = true;
        } else if ((arg == "--help" || arg == "-h") && noValue()) {
            cl.help = true;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) {
                return bad("needs a folder");
            }
            cl.dataDir = v;
        } else if (arg == "--seed") {
            std::uint64_t n = 0;
            if (!value(v) || !ParseInt<std::uint64_t>(v, n, 0)) {
                return bad("needs a whole number");
            }
            cl.seed = n;
        } else if (arg == "--frames" || arg == "--screenshot-frame") {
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
        } else if (arg == "--level") {
            int n = 0;
            if (!value(v) || !ParseInt<int>(v, n, 0)) {
                return bad("needs a level index of 0 or more");
            }
            cl.level = n;
        } else if (arg == "--autoplay") {
            int n = 1;
            if (inlineValue && !ParseInt<int>(*inlineValue, n, 1)) {
                return bad("needs a number of levels of 1 or more");
            }
            cl.autoplay = n;
        } else if (arg == "--scene" || arg == "--screenshot-screen") {
            if (!value(v) || v.empty()) {
                return bad(arg == "--scene" ? "needs a scene name" : "needs a screen class name");
            }
            (arg == "--scene" ? cl.scene : cl.screenshotScreen) = v;
        } else if (arg == "--screenshot" || arg == "--report") {
            if (!value(v) || v.empty()) {
                return bad("needs a file path");
            }
            (arg == "--screenshot" ? cl.screenshot : cl.report) = v;
        } else {
            return CommandLineError{"unknown option " + args[i]};
        }
    }
    if (cl.headless) {
        cl.fixedDt = true;
    }
    if ((cl.autoplayLose || cl.screenshotScreen) && !cl.autoplay) {
        return CommandLineError{std::string(cl.autoplayLose ? "--autoplay-lose" : "--screenshot-screen") +
                                ": needs --autoplay"};
    }
    if (cl.screenshotScreen && !cl.screenshot) {
        return CommandLineError{"--screenshot-screen: needs --screenshot"};
    }
    return cl;
}

}  // namespace Zorvan::Content
