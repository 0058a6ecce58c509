/*
 * Reads JSON leniently and writes numbers as text without regard to the locale. The parsers turn
 * off the library's exceptions and give an empty optional for malformed text. The typed readers
 * all find their member through Member, which ends in the shared template FindMember, and then
 * convert by the stored type. ReadFlatTextObject builds on Parse and shares NumberText with
 * String, so a fraction reads the same through both.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/AsciiText.h"

namespace Engine {
namespace {
bool IEquals(std::string_view a, std::string_view b) { return AsciiText::EqualsIgnoreCase(a, b); }

// One template serves both json types, which differ in how they order members.
template <class J>
const J* FindMember(const J& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    auto exact = object.find(std::string(name));
    if (exact != object.end()) return &*exact;
    // Without an exact match, the first one in iteration order wins: sorted by key for json, as
    // inserted for ordered_json. Looking for "id" in a json object with "Id" and "ID" finds "ID",
    // which sorts first.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (IEquals(it.key(), name)) return &it.value();
    }
    return nullptr;
}

std::optional<int64_t> ParseInt(std::string_view s) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "5 " and "5x" fail. from_chars also refuses an empty
    // text, a leading space and a plus sign.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseDouble(std::string_view s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars accepts "inf" and "nan", so finiteness needs its own test.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string* error) {
    // The last argument turns exceptions off; a syntax error then gives a discarded value, which
    // is tested next.
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        if (error) *error = "malformed JSON";
        return std::nullopt;
    }
    return value;
}

std::optional<nlohmann::ordered_json> Json::ParseOrdered(std::string_view text, std::string* error) {
    auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        if (error) *error = "malformed JSON";
        return std::nullopt;
    }
    return value;
}

const nlohmann::json* Json::Member(const nlohmann::json& object, std::string_view name) {
    return FindMember(object, name);
}

const nlohmann::ordered_json* Json::Member(const nlohmann::ordered_json& object, std::string_view name) {
    return FindMember(object, name);
}

std::optional<std::string> Json::String(const nlohmann::json& object, std::string_view name) {
    const auto* m = Member(object, name);
    if (!m) return std::nullopt;
    if (m->is_string()) return m->get<std::string>();
    if (m->is_number_integer()) return std::to_string(m->get<int64_t>());
    if (m->is_number_float()) return NumberText(m->get<double>());
    if (m->is_boolean()) return m->get<bool>() ? "true" : "false";
    return std::nullopt;
}

std::optional<int64_t> Json::Int(const nlohmann::json& object, std::string_view name) {
    const auto* m = Member(object, name);
    if (!m) return std::nullopt;
    if (m->is_number_integer()) return m->get<int64_t>();
    if (m->is_number_float()) {
        double d = m->get<double>();
        // A float counts as an integer only when it is whole: 5.0 gives 5, 5.5 gives none. The
        // bound of 9e18 lies below 2^63, about 9.22e18, so the cast cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e18) return static_cast<int64_t>(d);
        return std::nullopt;
    }
    if (m->is_string()) return ParseInt(m->get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<double> Json::Double(const nlohmann::json& object, std::string_view name) {
    const auto* m = Member(object, name);
    if (!m) return std::nullopt;
    // Covers integers as well as floats, so 5 reads as 5.0.
    if (m->is_number()) return m->get<double>();
    if (m->is_string()) return ParseDouble(m->get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<bool> Json::Bool(const nlohmann::json& object, std::string_view name) {
    const auto* m = Member(object, name);
    if (!m) return std::nullopt;
    if (m->is_boolean()) return m->get<bool>();
    if (m->is_string()) {
        const auto& s = m->get_ref<const std::string&>();
        // The words match in any case, so "True" counts; the numbers 0 and 1 are not taken as
        // booleans.
        if (IEquals(s, "true")) return true;
        if (IEquals(s, "false")) return false;
    }
    return std::nullopt;
}

std::optional<std::map<std::string, std::string>> Json::ReadFlatTextObject(std::string_view text, std::string* error) {
    // Parse fills in the error itself when the text is malformed.
    auto value = Parse(text, error);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (auto it = value->begin(); it != value->end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else if (v.is_number_integer()) {
            // Integers above the signed 64-bit maximum are stored as unsigned and must be read
            // that way: 18446744073709551615 would otherwise come out as -1.
            out[it.key()] = v.is_number_unsigned() ? std::to_string(v.get<uint64_t>()) : std::to_string(v.get<int64_t>());
        } else if (v.is_number_float()) {
            out[it.key()] = NumberText(v.get<double>());
        } else if (v.is_boolean()) {
            out[it.key()] = v.get<bool>() ? "true" : "false";
        } else if (v.is_null()) {
            out[it.key()] = "";
        } else {
            // One nested value fails the whole object; the members gathered so far are dropped.
            if (error) *error = "member \"" + it.key() + "\" is not a flat value";
            return std::nullopt;
        }
    }
    return out;
}

std::string Json::NumberText(double value) {
    // JSON has no infinity or NaN, so such values become "0".
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double.
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, p);
}

std::string Json::FloatText(float value) {
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    // The float overload matters: 0.1f gives "0.1", but widened to double it would give
    // "0.10000000149011612".
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, p);
}

}  // namespace Engine
