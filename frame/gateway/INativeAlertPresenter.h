#pragma once
#include <string>

namespace Korvane::Gateway {

// What draws the desktop build's stand-in for the phone's alert (a panel of the persistent root).
class INativeAlertPresenter {
public:
    virtual ~INativeAlertPresenter() = default;
    virtual void Present(const std::string& title, const std::string& message, const std::string& positiveButton,
                         const std::string& negativeButton) = 0;
};

}  // namespace Korvane::Gateway
