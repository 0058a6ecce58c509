/*
 * Copies chosen log entries into a file per session and reads that file back on request. Awake
 * prepares the folder and subscribes to the log, each entry then passes through WriteLog, and
 * OnDestroy ends the subscription. FilePath ties writing and reading together by fixing the
 * session's name on first use.
 */
#include "telemetry/delivery/Logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/DataFolder.h"
#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"

namespace Korvane {
namespace {
constexpr Engine::TaggedLog ClassLog{"Logger"};
}  // namespace

const char* Logger::TypeName(Engine::LogType type) {
    switch (type) {
        case Engine::LogType::Error: return "Error";
        case Engine::LogType::Assert: return "Assert";
        case Engine::LogType::Warning: return "Warning";
        case Engine::LogType::Log: return "Log";
        case Engine::LogType::Exception: return "Exception";
    }
    return "Log";
}

std::filesystem::path Logger::FilePath() {
    // The name is made once; taking the time at each call would scatter a session over several
    // files.
    if (sessionId.empty()) {
        auto* loop = Engine::MainLoop::CurrentOrNull();
        auto now = loop ? loop->Clock().UtcNow() : std::chrono::system_clock::now();
        sessionId = std::to_string(std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count());
    }
    return Engine::DataFolder::Path() / "Logs" / (sessionId + ".log");
}

void Logger::Awake() {
    auto path = FilePath();
    // With an error code these calls don't throw; if the folder can't be made, opening the file
    // fails later and entries are dropped.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    // Logged before subscribing, so this line doesn't reach the file through this subscription.
    ClassLog.Info("Log file: " + path.string());
    subscription = Engine::Log::OnEntry().Subscribe(
        [this](const Engine::LogEntry& entry) { WriteLog(entry.text, entry.stack, entry.type); });
}

void Logger::OnDestroy() { subscription.Dispose(); }

void Logger::WriteLog(const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
    if (std::find(logTypes.begin(), logTypes.end(), type) == logTypes.end()) return;
    auto path = FilePath();
    // O_NOFOLLOW refuses a symbolic link in the file's place. The mode given here counts only when
    // the file is created, so fchmod also sets it on an existing one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;  // no log line: it would come straight back here
    ::fchmod(fd, 0600);
    // Joined into one string so that a single appending write carries the whole entry.
    std::string entry = std::string(TypeName(type)) + "\n" + condition + "\n" + stackTrace + "\n------\n";
    [[maybe_unused]] auto written = ::write(fd, entry.data(), entry.size());
    ::close(fd);
}

std::string Logger::ReadLog(size_t trimCharacters) {
    // A file that can't be opened gives an empty text.
    std::ifstream in(FilePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    if (trimCharacters != 0 && trimCharacters < all.size()) return all.substr(all.size() - trimCharacters);
    return all;
}

}  // namespace Korvane
