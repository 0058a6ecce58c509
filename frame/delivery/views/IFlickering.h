#pragma once

namespace Korvane::Delivery::Views {

// A decoration that wanders and flickers: animated views start it when they animate in and stop it when they
// have segued away.
class IFlickering {
public:
    virtual ~IFlickering() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

}  // namespace Korvane::Delivery::Views
