#pragma once

namespace Korvane::Delivery::Views {

// The drifting hand pictures behind the splash and the dashboard, shared by both screens.
class IShowBackgroundHands {
public:
    virtual ~IShowBackgroundHands() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace Korvane::Delivery::Views
