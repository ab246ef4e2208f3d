/*
 * Sends each line through Write, which prints it, stores it, or both, by two independent switches.
 * The switches and the stored lines share one static state, so they hold for the whole process
 * until changed or cleared.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    bool echo = true;
    bool capture = false;
    std::vector<LogLine> lines;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (s.echo) {
        const char* mark = level == LogLevel::Error     ? "[error] "
                           : level == LogLevel::Warning ? "[warning] "
                                                        : "";
        // A string_view need not end in a zero byte, so the length is passed.
        std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(line.size()), line.data());
    }
    if (s.capture) s.lines.push_back({level, std::string(line)});
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::SetCapture(bool capture) {
    State().capture = capture;
}
const std::vector<LogLine>& Log::Captured() {
    return State().lines;
}
void Log::ClearCaptured() {
    State().lines.clear();
}

bool Log::Contains(std::string_view text) {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line "a a" adds one for "a". Empty text matches each stored
// line.
int Log::Count(std::string_view text) {
    int n = 0;
    for (const LogLine& l : State().lines) {
        if (l.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine
