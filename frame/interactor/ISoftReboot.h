#pragma once

namespace Korvane::Interactor {

// The soft reboot as the toolkit's views ask for it (the toast's "Try again"); the server module's
// RebootApp implements it and the composition root binds it.
class ISoftReboot {
public:
    virtual ~ISoftReboot() = default;
    virtual void Reboot() = 0;
};

}  // namespace Korvane::Interactor
