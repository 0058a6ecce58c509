/*
 * Copies each log entry into a list from construction to destruction, for tests to search, count
 * or print.
 */
#include "tests/support/LogCapture.h"

namespace TestSupport {

LogCapture::LogCapture(bool silence) : silenced(silence) {
    subscription = Engine::Log::OnEntry().Subscribe([this](const Engine::LogEntry& e) { entries.push_back(e); });
    if (silence) Engine::Log::SetDiagnosticSinkEnabled(false);
}

LogCapture::~LogCapture() {
    // The subscribed lambda holds this object's address, so the subscription must end before
    // entries is destroyed.
    subscription.Dispose();
    if (silenced) Engine::Log::SetDiagnosticSinkEnabled(true);
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries) {
        if (e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

size_t LogCapture::Count(Engine::LogType type) const {
    size_t n = 0;
    for (auto& e : entries) n += e.type == type;
    return n;
}

std::string LogCapture::AllText() const {
    std::string out;
    // A stack, when present, follows its own text on the next line.
    for (auto& e : entries) out += e.text + "\n" + (e.stack.empty() ? "" : e.stack + "\n");
    return out;
}

}  // namespace TestSupport
