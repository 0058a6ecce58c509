/*
 * Holds one node of a value tree, with a kind that tells which of the other fields carry data. The
 * factories set the kind together with its fields, and there are no setters, so the two stay
 * matched. Readers should switch on the kind first: accessors do not check it and return empty
 * content for fields the kind does not use.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Delivery {

// An object graph for the developer dump: nothing, a text, a dictionary (keys in their own order), a list, or
// any other value given as its type name and its text.
class DebugValue {
public:
    enum class Kind { Null, String, Dictionary, List, Other };

    DebugValue() = default;
    static DebugValue Null() { return {}; }
    static DebugValue String(std::string text) {
        DebugValue v;
        v.kind = Kind::String;
        v.text = std::move(text);
        return v;
    }
    // Entries are a vector of pairs, so duplicate keys are kept as well as their order.
    static DebugValue Dictionary(std::vector<std::pair<std::string, DebugValue>> entries = {}) {
        DebugValue v;
        v.kind = Kind::Dictionary;
        v.entries = std::move(entries);
        return v;
    }
    static DebugValue List(std::vector<DebugValue> items = {}) {
        DebugValue v;
        v.kind = Kind::List;
        v.items = std::move(items);
        return v;
    }
    static DebugValue Other(std::string typeName, std::string text) {
        DebugValue v;
        v.kind = Kind::Other;
        v.typeName = std::move(typeName);
        v.text = std::move(text);
        return v;
    }
    // Numbers and booleans have no kind of their own: Int(5) is stored as type name "Int32" with
    // text "5".
    static DebugValue Int(long long value) { return Other("Int32", std::to_string(value)); }
    static DebugValue Bool(bool value) { return Other("Boolean", value ? "True" : "False"); }

    Kind GetKind() const { return kind; }
    const std::string& Text() const { return text; }
    const std::string& TypeName() const { return typeName; }
    const std::vector<std::pair<std::string, DebugValue>>& Entries() const { return entries; }
    const std::vector<DebugValue>& Items() const { return items; }

private:
    Kind kind = Kind::Null;
    std::string text;
    std::string typeName;
    std::vector<std::pair<std::string, DebugValue>> entries;
    // Children are held by value, so copying a node copies its whole subtree and a node cannot
    // contain itself.
    std::vector<DebugValue> items;
};

}  // namespace Korvane::Delivery
