#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Observable.h"

namespace Engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
    std::string text;
    std::string stack;
    LogType type = LogType::Log;
};

// The diagnostic log. Texts carry their component's bracketed tag ("[Telemetry] ..."). Every text is passed
// through the secret masking before it is stored, streamed or written. The diagnostic sink (standard error)
// writes warnings and more severe entries only; every entry reaches OnEntry subscribers.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Assert(std::string_view text);
    static void Exception(std::string_view text, std::string_view stack = {});
    static void Write(LogType type, std::string_view text, std::string_view stack = {});

    static const Observable<LogEntry>& OnEntry();
    // Tests and headless runs can silence the standard-error sink; entries still stream.
    static void SetDiagnosticSinkEnabled(bool enabled);
    // An extra sink for every entry at warning level and above, e.g. a file; pass nullptr to remove it.
    static void SetExtraSink(std::function<void(const LogEntry&)> sink);

    static bool IsDiagnostic(LogType type) { return type != LogType::Log; }
};

}  // namespace Engine
