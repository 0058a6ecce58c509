#pragma once
#include <string>

namespace Engine {

// Opens a web address in the system's browser.
class IWebAddressOpener {
public:
    virtual ~IWebAddressOpener() = default;
    // True when the browser was asked to open it; false (and nothing opens) for anything else.
    virtual bool Open(const std::string& address) = 0;
};

}  // namespace Engine
