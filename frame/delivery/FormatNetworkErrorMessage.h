#pragma once
#include <string>

namespace Korvane::Delivery {

// The fixed texts of the connection-error dialog, shared by the toast, the connection watch, the recovery after
// a reconnection and the entry screens.
class FormatNetworkErrorMessage {
public:
    static constexpr const char* Title = "Connection error";
    static constexpr const char* Retry = "Try again";
    static constexpr const char* Ok = "Ok";

    // "Unable to connect.\nCheck your internet connection\n"
    static std::string Format();
    // The same, followed by "\nError code: " and the code in decimal.
    static std::string Format(int internalErrorCode);
};

}  // namespace Korvane::Delivery
