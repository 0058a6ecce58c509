#pragma once
#include <algorithm>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "frame/entity/ExtensionMethods.h"

namespace Korvane::Entity {

// Entries with double weights; picks among the three heaviest.
template <class T>
class PrioritySorter {
public:
    void AddEntry(T entry, double weight) { entries.emplace_back(std::move(entry), weight); }
    // Removes the first entry equal to `entry`, when there is one.
    void RemoveEntry(const T& entry) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == entry; });
        if (it != entries.end()) entries.erase(it);
    }
    size_t Count() const { return entries.size(); }

    // Of the three heaviest (equal weights in insertion order): the first when one or two are kept, else one of
    // the first two at random; `pop` also removes it. None when there are no entries.
    std::optional<T> GetFromTop3(bool pop) { return GetFromTop3(pop, ExtensionMethods::Generator()); }
    template <class Random>
    std::optional<T> GetFromTop3(bool pop, Random& random) {
        if (entries.empty()) return std::nullopt;
        std::vector<size_t> order(entries.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return entries[a].second > entries[b].second; });
        if (order.size() > 3) order.resize(3);
        size_t chosen = order[0];
        if (order.size() == 3) {
            std::uniform_int_distribution<int> coin(0, 1);
            chosen = order[static_cast<size_t>(coin(random))];
        }
        T value = entries[chosen].first;
        if (pop) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(chosen));
        return value;
    }

private:
    std::vector<std::pair<T, double>> entries;
};

}  // namespace Korvane::Entity
