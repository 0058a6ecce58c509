#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// Helpers over nlohmann::json used again and again by the codecs. None of them throws: malformed input is an
// empty optional (with the reason in `error` when asked for).
class Json {
public:
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);
    static std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, std::string* error = nullptr);

    // The member of an object whose name equals `name` without regard to case (an exact match wins).
    static const nlohmann::json* Member(const nlohmann::json& object, std::string_view name);
    static const nlohmann::ordered_json* Member(const nlohmann::ordered_json& object, std::string_view name);

    // Typed member readers, case-insensitive. Numbers sent as text and text sent as numbers are accepted where
    // the meaning is plain ("5" for an integer, 5 for a text); anything else is empty.
    static std::optional<std::string> String(const nlohmann::json& object, std::string_view name);
    static std::optional<int64_t> Int(const nlohmann::json& object, std::string_view name);
    static std::optional<double> Double(const nlohmann::json& object, std::string_view name);
    static std::optional<bool> Bool(const nlohmann::json& object, std::string_view name);

    // A flat JSON object of texts: numbers and booleans are read as their text, null as empty; a nested
    // object or array, or anything but an object, fails.
    static std::optional<std::map<std::string, std::string>> ReadFlatTextObject(std::string_view text,
                                                                                 std::string* error = nullptr);

    // Locale-independent number text ("1.5", never "1,5").
    static std::string NumberText(double value);
    // The same for a single-precision value: its shortest text ("0.5", "0.016666668").
    static std::string FloatText(float value);
};

}  // namespace Engine
