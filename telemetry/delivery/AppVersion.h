#pragma once
#include <string>

namespace Korvane {

// The installed version text (the text resource "AppVersion"; empty when there is none).
class AppVersion {
public:
    static std::string Text();
};

}  // namespace Korvane
