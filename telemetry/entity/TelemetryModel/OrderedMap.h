#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::Entity::TelemetryModel {

// A map that keeps its entries in insertion order, as they are written to JSON; setting an existing key
// replaces its value in place.
template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    void Set(std::string key, V value) {
        for (auto& [k, v] : entries) {
            if (k == key) {
                v = std::move(value);
                return;
            }
        }
        entries.emplace_back(std::move(key), std::move(value));
    }
    const V* Find(std::string_view key) const {
        for (const auto& [k, v] : entries) {
            if (k == key) return &v;
        }
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return entries; }
    std::vector<Entry>& Entries() { return entries; }
    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> entries;
};

// Texts by name; an absent value is written as null.
using TextMap = OrderedMap<std::optional<std::string>>;
// Numbers by name (measurements, metrics).
using NumberMap = OrderedMap<double>;

}  // namespace Korvane::Entity::TelemetryModel
