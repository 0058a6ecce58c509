#pragma once

namespace Korvane::Interactor {

// The player's friend invitation: announces that it was shared and opens the share sheet with the fixed
// invitation text. Implemented by the player home's use case; the share component reaches it through here.
class IShareFriendCode {
public:
    virtual ~IShareFriendCode() = default;
    virtual void Share() = 0;
};

}  // namespace Korvane::Interactor
