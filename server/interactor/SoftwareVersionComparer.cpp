/*
 * Decides whether the local version is older than the global one. The constructor parses both
 * texts into arrays of four numbers and keeps the outcome in two flags; Parse trims, splits at
 * dots and answers nullopt for irregular text, which leaves both flags false.
 */
#include "server/interactor/SoftwareVersionComparer.h"

#include <charconv>

#include "engine/core/TaggedLog.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"Version"};
}  // namespace

SoftwareVersionComparer::SoftwareVersionComparer(std::string_view globalVersionString,
                                                 std::string_view localVersionString) {
    auto global = Parse(globalVersionString);
    auto local = Parse(localVersionString);
    if (!global || !local) {
        ClassLog.Warning("Cannot compare the app version \"" + std::string(localVersionString) +
                         "\" with the allowed version \"" + std::string(globalVersionString) +
                         "\"; no update is asked for");
        return;
    }
    readable = true;
    // Global 1.10 and local 1.9 become {1,10,-1,-1} and {1,9,-1,-1}; 9 is below 10, so local is
    // behind, where comparing the texts would say the opposite.
    localVersionIsBehind = *local < *global;  // lexicographic; -1 (absent) is below every present value
}

std::optional<SoftwareVersionComparer::Version> SoftwareVersionComparer::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    Version version{-1, -1, -1, -1};
    size_t count = 0;
    size_t start = 0;
    while (true) {
        // Stops a fifth component, as in 1.2.3.4.5, before it would be written past the array's
        // end.
        if (count == version.size()) return std::nullopt;
        size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // At most nine digits keep a value within 999999999, so from_chars can't overflow. The
        // empty test rejects 1..2 and a trailing dot.
        if (part.empty() || part.size() > 9) return std::nullopt;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        long long value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        version[count++] = value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) return std::nullopt;
    return version;
}

}  // namespace Korvane::Interactor
