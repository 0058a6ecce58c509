#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Color.h"

namespace Korvane::Entity {

// Text and list helpers.
class ExtensionMethods {
public:
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
    }
    // The empty text for an absent or empty text; else the first character upper-cased.
    static std::string UppercaseFirst(const std::optional<std::string>& s);
    // Removes every backslash, then the first and the last character: a quoted, escaped JSON string value
    // becomes its plain content. Fewer than two characters left give the empty text.
    static std::string RemoveEscapeCharacters(std::string_view s);
    // Digit groups of three separated by commas, no decimals: 1234567 -> "1,234,567".
    static std::string ToStringCommasFormatted(int64_t value);
    // "<color=#RRGGBBAA>message</color>", each channel x 255 rounded and limited to 0..255.
    static std::string Colored(std::string_view message, Engine::Color color);
    static std::string Colored(std::string_view message, std::string_view hexColor);

    // A forward Fisher-Yates shuffle: every order equally likely.
    template <class T, class Random>
    static void Shuffle(std::vector<T>& list, Random& random) {
        if (list.size() < 2) return;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            std::uniform_int_distribution<size_t> pick(i, list.size() - 1);
            std::swap(list[i], list[pick(random)]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, Generator());
    }

    // The shared random generator of the helpers.
    static std::mt19937& Generator();
};

// A for-each over any sequence, in its order.
class Extensions {
public:
    template <class Sequence, class Action>
    static void ForEach(Sequence&& items, Action&& action) {
        for (auto&& item : items) action(item);
    }
};

}  // namespace Korvane::Entity
