#pragma once
#include <exception>
#include <string_view>

namespace Korvane::Interactor {

// Reports a caught exception: its full text becomes one error entry of the log, which the crash hook sends on.
class ExceptionReporter {
public:
    static void LogException(const std::exception& exception);
    static void LogException(std::exception_ptr exception);
    // For code that only has the exception's text (its type and message).
    static void LogException(std::string_view typeName, std::string_view message);
};

}  // namespace Korvane::Interactor
