#pragma once

namespace Korvane::Interactor {

// A control that shows a state kept elsewhere: Refresh re-reads it and sets the control, sending nothing.
class IRefreshable {
public:
    virtual ~IRefreshable() = default;
    virtual void Refresh() = 0;
};

}  // namespace Korvane::Interactor
