#pragma once
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsciiText.h"

namespace Engine {

// An ordered list of HTTP header lines. Names compare without case; the order of first appearance is kept,
// both for what we send and for what a server answered.
class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    // Replaces every earlier value of the name (keeping the position of the first one), or appends.
    void Set(std::string_view name, std::string_view value) {
        bool placed = false;
        std::vector<Entry> kept;
        kept.reserve(entries.size() + 1);
        for (auto& e : entries) {
            if (!NameEquals(e.first, name)) {
                kept.push_back(std::move(e));
            } else if (!placed) {
                kept.emplace_back(std::string(name), std::string(value));
                placed = true;
            }
        }
        if (!placed) kept.emplace_back(std::string(name), std::string(value));
        entries = std::move(kept);
    }
    // Appends another line with the same name.
    void Add(std::string_view name, std::string_view value) { entries.emplace_back(std::string(name), std::string(value)); }
    void Remove(std::string_view name) {
        std::erase_if(entries, [&](const Entry& e) { return NameEquals(e.first, name); });
    }
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    // The first value of the name.
    std::optional<std::string> Get(std::string_view name) const {
        for (auto& e : entries) {
            if (NameEquals(e.first, name)) return e.second;
        }
        return std::nullopt;
    }
    std::vector<std::string> GetAll(std::string_view name) const {
        std::vector<std::string> out;
        for (auto& e : entries) {
            if (NameEquals(e.first, name)) out.push_back(e.second);
        }
        return out;
    }
    // Each name once, in order of first appearance, with all its values.
    std::vector<std::pair<std::string, std::vector<std::string>>> Grouped() const {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (auto& e : entries) {
            auto it = out.begin();
            while (it != out.end() && !NameEquals(it->first, e.first)) ++it;
            if (it == out.end()) {
                out.push_back({e.first, {e.second}});
            } else {
                it->second.push_back(e.second);
            }
        }
        return out;
    }

    const std::vector<Entry>& Entries() const { return entries; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    void Clear() { entries.clear(); }

    static bool NameEquals(std::string_view a, std::string_view b) { return AsciiText::EqualsIgnoreCase(a, b); }

private:
    std::vector<Entry> entries;
};

}  // namespace Engine
