#pragma once
#include <map>
#include <string>

namespace Korvane::Gateway {

// The engine's own analytics service: custom events with a name and parameters. The desktop build binds none;
// callers then send nothing.
class IEngineAnalytics {
public:
    virtual ~IEngineAnalytics() = default;
    virtual void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace Korvane::Gateway
