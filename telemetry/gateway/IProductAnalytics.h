#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Korvane::Gateway {

// The product-analytics library: a project token, named events with or without properties, and the
// identity (alias, identify, reset to a new anonymous one). It queues and sends on its own; nothing comes back.
class IProductAnalytics {
public:
    // A property value: a text, an integer or a floating-point number.
    using Value = std::variant<std::monostate, std::string, int64_t, double>;  // monostate: null
    struct Property {
        std::string name;
        Value value;
    };

    virtual ~IProductAnalytics() = default;
    virtual void SetToken(const std::string& projectToken) = 0;
    virtual void Track(const std::optional<std::string>& eventName) = 0;
    virtual void Track(const std::optional<std::string>& eventName, const std::vector<Property>& properties) = 0;
    virtual void Alias(const std::optional<std::string>& alias) = 0;
    virtual void Identify(const std::optional<std::string>& userId) = 0;
    virtual void Reset() = 0;
};

}  // namespace Korvane::Gateway
