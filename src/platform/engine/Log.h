#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log: ordinary lines, warnings and error lines, written to standard error and, when
// capturing is on (tests, the automation runner), kept in memory in the order they came.
class Log {
public:
    static void Info(std::string_view line);
    // Something was changed to keep the game going (content cut down to a safe size).
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    static void SetEcho(bool echo);
    static void SetCapture(bool capture);
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    // True when a captured line (of any level) contains `text`.
    static bool Contains(std::string_view text);
    static int Count(std::string_view text);
};

}  // namespace engine
