#pragma once

namespace Korvane::Delivery::Views {

// What the splash asks of the push-permission screen: whether it is due after this sign-in, and the count of
// sign-ins left before it is.
class IPushPermissionScreen {
public:
    virtual ~IPushPermissionScreen() = default;
    virtual bool ShouldShowView() = 0;
    virtual void CountdownLogins(int logins) = 0;
};

}  // namespace Korvane::Delivery::Views
