#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Korvane {

// The tester's file log: entries of the chosen log types, four lines each (type, message, stack, "------"),
// appended to <data folder>/Logs/<seconds since 1970 at first use>.log, a file only its user can read. Each
// entry opens, writes and closes the file. Texts arrive masked, as every log entry does.
class Logger final : public Engine::Component {
public:
    std::vector<Engine::LogType> logTypes;  // layout data; empty: nothing is written

    // Logs the file's path (making the "Logs" folder) and starts listening to the log.
    void Awake() override;
    void OnDestroy() override;

    void WriteLog(const std::string& condition, const std::string& stackTrace, Engine::LogType type);
    // The file's text, cut to its last `trimCharacters` bytes when that is not 0 and smaller than the length.
    std::string ReadLog(size_t trimCharacters);
    std::filesystem::path FilePath();

    static const char* TypeName(Engine::LogType type);

private:
    std::string sessionId;
    Engine::Subscription subscription;
};

}  // namespace Korvane
