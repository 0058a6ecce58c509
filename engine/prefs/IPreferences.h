#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The platform's key-value preferences: text and integer values. A value that was set is durable at once
// (it survives the process being killed); Save is kept for callers that save explicitly. A change returns
// whether it reached durable storage; a store that cannot write says so and never reads back a value the disk
// did not take, unless it announced at opening that it keeps values for this run only.
class IPreferences {
public:
    virtual ~IPreferences() = default;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual bool SetInt(std::string_view key, int64_t value) = 0;
    virtual int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    virtual void Save() = 0;
};

}  // namespace Engine
