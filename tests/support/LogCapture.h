#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"

namespace TestSupport {

// Collects log entries during a test and silences the standard-error sink while it lives.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;
    size_t Count(Engine::LogType type) const;
    // Every text, one per line, for scanning.
    std::string AllText() const;

    std::vector<Engine::LogEntry> entries;

private:
    Engine::Subscription subscription;
    bool silenced;
};

}  // namespace TestSupport
