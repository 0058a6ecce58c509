#pragma once
#include <string>

namespace Korvane::Gateway {

// The device's share sheet: a subject and a text; what the user does with them is not reported.
class INativeShareSheet {
public:
    virtual ~INativeShareSheet() = default;
    virtual void Share(const std::string& subject, const std::string& text) = 0;
};

}  // namespace Korvane::Gateway
