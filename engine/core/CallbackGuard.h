#pragma once
#include <exception>
#include <utility>

namespace Engine {

// Logs an exception that escaped a callback (type Exception) so that it never leaves a frame, a stream
// emission or a container step.
void LogEscapedException(const char* where, std::exception_ptr error) noexcept;

// Runs fn; an exception it throws is logged and swallowed. Returns false when fn threw.
template <class F>
bool RunGuarded(const char* where, F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        LogEscapedException(where, std::current_exception());
        return false;
    }
}

}  // namespace Engine
