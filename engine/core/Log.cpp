/*
 * Sends each log entry through one path: the level functions call Write, which masks secrets,
 * passes diagnostic entries to standard error and the extra sink, then streams the entry to
 * subscribers. The sinks, the stream and the nesting depth sit in one process-wide state.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Redaction.h"
#include "engine/core/Subject.h"

namespace Engine {
namespace {

struct LogState {
    Subject<LogEntry> entries;
    bool sinkEnabled = true;
    std::function<void(const LogEntry&)> extraSink;
    int depth = 0;  // a subscriber that logs must not recurse forever
};

// Built on first use, so logging from another file's static initialiser works too.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogType::Log, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }
void Log::Assert(std::string_view text) { Write(LogType::Assert, text); }
void Log::Exception(std::string_view text, std::string_view stack) { Write(LogType::Exception, text, stack); }

void Log::Write(LogType type, std::string_view text, std::string_view stack) {
    auto& s = State();
    // Masking comes before any output, so sinks and subscribers only receive the masked copies.
    LogEntry entry{Redaction::MaskSecrets(text), Redaction::MaskSecrets(stack), type};
    if (IsDiagnostic(type)) {
        if (s.sinkEnabled) {
            std::fprintf(stderr, "[%s] %s\n", Prefix(type), entry.text.c_str());
            if (!entry.stack.empty()) std::fprintf(stderr, "%s\n", entry.stack.c_str());
        }
        if (s.extraSink) s.extraSink(entry);
    }
    // A subscriber that logs re-enters Write. Five nested deliveries are allowed; a deeper entry
    // still reaches the sinks above but is not streamed.
    if (s.depth > 4) return;
    ++s.depth;
    s.entries.OnNext(entry);
    --s.depth;
}

const Observable<LogEntry>& Log::OnEntry() { return State().entries; }
void Log::SetDiagnosticSinkEnabled(bool enabled) { State().sinkEnabled = enabled; }
void Log::SetExtraSink(std::function<void(const LogEntry&)> sink) { State().extraSink = std::move(sink); }

void LogEscapedException(const char* where, std::exception_ptr error) noexcept {
    try {
        std::string text = std::string("Exception in ") + where + ": ";
        try {
            // Rethrowing is how the message is reached, as an exception_ptr gives no direct access
            // to its object. A null pointer adds no description.
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            text += e.what();
        } catch (...) {
            text += "unknown exception";
        }
        Log::Exception(text);
    } catch (...) {
        // Logging itself failed (out of memory); nothing sensible is left to do.
    }
}

}  // namespace Engine
