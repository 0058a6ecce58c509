#pragma once
#include <optional>
#include <random>
#include <vector>

#include "engine/core/TaggedLog.h"

namespace Korvane::Entity {

// A value with its share of a random draw.
template <class T>
struct ProportionValue {
    double Proportion = 0;
    T Value{};
};

// Creation and the weighted draw.
class ProportionValues {
public:
    template <class T>
    static ProportionValue<T> Create(double proportion, T value) {
        return ProportionValue<T>{proportion, std::move(value)};
    }

    // Draws r in [0, 1) and walks the entries in order, subtracting each proportion until r falls inside one.
    // When the entries run out, logs "The proportions in the collection do not add up to 1." and gives none.
    template <class T>
    static std::optional<T> ChooseByRandom(const std::vector<ProportionValue<T>>& collection) {
        static std::mt19937 generator{std::random_device{}()};
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        return ChooseWith(collection, draw(generator));
    }
    // The same walk for a given draw.
    template <class T>
    static std::optional<T> ChooseWith(const std::vector<ProportionValue<T>>& collection, double r) {
        for (const auto& entry : collection) {
            if (r < entry.Proportion) return entry.Value;
            r -= entry.Proportion;
        }
        Engine::TaggedLog("ProportionValue").Error("The proportions in the collection do not add up to 1.");
        return std::nullopt;
    }
};

}  // namespace Korvane::Entity
