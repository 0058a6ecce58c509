/*
 * Puts the component's tag before each message and hands the result to Log::Write. The level
 * methods all pass through Write, so the tag is added in one place.
 */
#include "engine/core/TaggedLog.h"

namespace Engine {

std::string TaggedLog::Text(std::string_view message) const {
    if (tag.empty()) return std::string(message);
    std::string text;
    // The three extra characters are the brackets and the space: "[Scene] hi" needs 5 + 3 + 2 =
    // 10.
    text.reserve(tag.size() + 3 + message.size());
    text += '[';
    text += tag;
    text += "] ";
    text += message;
    return text;
}

void TaggedLog::Info(std::string_view message) const { Write(LogType::Log, message); }
void TaggedLog::Warning(std::string_view message) const { Write(LogType::Warning, message); }
void TaggedLog::Error(std::string_view message) const { Write(LogType::Error, message); }
void TaggedLog::Assert(std::string_view message) const { Write(LogType::Assert, message); }
void TaggedLog::Exception(std::string_view message, std::string_view stack) const {
    Write(LogType::Exception, message, stack);
}

void TaggedLog::Write(LogType type, std::string_view message, std::string_view stack) const {
    Log::Write(type, Text(message), stack);
}

}  // namespace Engine
