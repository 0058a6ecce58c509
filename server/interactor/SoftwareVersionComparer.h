#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Interactor {

// Compares dotted versions of two to four non-negative numbers (major.minor[.build[.revision]]) component by
// component; a component that a version lacks counts as lower than any present one, so 1.2 is behind 1.2.0.
// A text that does not read as such a version never says "behind": an unreadable version must not lock the
// player out of the app.
class SoftwareVersionComparer {
public:
    SoftwareVersionComparer(std::string_view globalVersionString, std::string_view localVersionString);

    bool IsLocalVersionBehind() const { return localVersionIsBehind; }
    // False when either text was not a dotted version (the answer is then "not behind").
    bool BothReadable() const { return readable; }

    // -1 marks an absent component.
    using Version = std::array<long long, 4>;
    static std::optional<Version> Parse(std::string_view text);

private:
    bool localVersionIsBehind = false;
    bool readable = false;
};

}  // namespace Korvane::Interactor
