#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Engine {

// The diagnostic log as one component sees it: every text it writes starts with the component's bracketed tag
// ("[Scene] ..."), so a reader of a long log can tell who wrote a line. The text then goes through the masking
// of the diagnostic log like any other entry. A component usually keeps one as a constant beside its code:
//     constexpr Engine::TaggedLog ClassLog{"Scene"};
// The tag is viewed, not copied: give a literal or a text that outlives the log object.
class TaggedLog {
public:
    explicit constexpr TaggedLog(std::string_view tag) : tag(tag) {}

    constexpr std::string_view Tag() const { return tag; }
    // The text as it reaches the log: "[" + tag + "] " + message; an empty tag leaves the message as it is.
    std::string Text(std::string_view message) const;

    void Info(std::string_view message) const;
    void Warning(std::string_view message) const;
    void Error(std::string_view message) const;
    void Assert(std::string_view message) const;
    void Exception(std::string_view message, std::string_view stack = {}) const;
    void Write(LogType type, std::string_view message, std::string_view stack = {}) const;

private:
    std::string_view tag;
};

}  // namespace Engine
