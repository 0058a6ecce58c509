#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A small validating JSON reader for the hub's message records, which arrive by the hundred thousand: it
// checks a record completely (strings with their escapes and UTF-8, numbers, literals, nesting up to a
// limit, nothing after the value) and hands out the members of the top-level object as raw text, so that
// argument values pass on as the server wrote them without being built into a tree and written again.
class HubJsonReader {
public:
    static constexpr int MaxDepth = 200;

    struct Member {
        std::string_view name;   // raw, without quotes (escapes only when `escapedName`)
        std::string_view value;  // the value's raw JSON text
        bool escapedName = false;
    };

    // The members of a top-level object, in order; false (with the reason) for anything else.
    static bool ReadObject(std::string_view text, std::vector<Member>& members, std::string* problem = nullptr);
    // The elements of a valid JSON array's raw text, as raw texts.
    static bool ReadArray(std::string_view array, std::vector<std::string_view>& elements);
    // The value of a JSON string literal (raw, with its quotes); empty when `raw` is not one.
    static std::optional<std::string> StringValue(std::string_view raw);
    // A JSON integer literal (no fraction or exponent) that fits 64 bits.
    static std::optional<int64_t> IntegerValue(std::string_view raw);
    // A value handed over as text: a string as itself, null as empty, anything else as its JSON text.
    static std::optional<std::string> AsText(std::string_view raw);
};

}  // namespace Engine
