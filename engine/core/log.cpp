/*
 * Keeps one process-wide list of sinks and a console switch. A written line goes to standard error
 * if the switch is on, then to the sinks in the order they were added. LogCapture works on the
 * same state: it silences the console, records through its own sink, and undoes both when
 * destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
};

LogState& State() {
    // Built on first use, so logging from another file's static initialiser still finds it ready.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

bool consoleEnabledFlag() {
    return State().console;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (consoleEnabledFlag()) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
    }
    // Copy so a sink may remove itself while being called.
    auto sinks = State().sinks;
    // A sink added during this loop first sees the next line, and one removed during it can still
    // receive this one.
    for (auto& [id, sink] : sinks) {
        sink(line);
    }
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Ids are not reused, so removing an old id twice cannot take out a newer sink.
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

LogCapture::LogCapture() {
    consoleWasEnabled_ = State().console;
    Log::SetConsoleEnabled(false);
    sinkId_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
    // Restores the saved setting, not true, so an inner capture ending leaves the console quiet
    // for the outer one.
    Log::SetConsoleEnabled(consoleWasEnabled_);
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        if (line.level == level) {
            out.push_back(line.text);
        }
    }
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_) {
        // Matches the whole text at any level; a substring does not count.
        if (line.text == text) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
