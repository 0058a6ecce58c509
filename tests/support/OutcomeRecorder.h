#pragma once
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

namespace TestSupport {

template <class Value>
struct SuccessCallbackOf {
    using Type = std::function<void(const Value&)>;
};
template <>
struct SuccessCallbackOf<void> {
    using Type = std::function<void()>;
};

// What an operation answered through its success and failure callbacks: how often each came, the last success
// value (when the success callback carries one) and the last failure text (nullopt: a failure without a text).
// The callbacks point at this recorder, so it stays in place while they may come.
template <class Value = void>
class OutcomeRecorder {
public:
    using SuccessCallback = typename SuccessCallbackOf<Value>::Type;
    using FailureCallback = std::function<void(const std::optional<std::string>&)>;

    SuccessCallback Success() {
        if constexpr (std::is_void_v<Value>) {
            return [this] { ++successes; };
        } else {
            return [this](const Value& v) {
                ++successes;
                value = v;
            };
        }
    }

    FailureCallback Failure() {
        return [this](const std::optional<std::string>& e) {
            ++failures;
            error = e;
        };
    }

    bool Succeeded() const { return successes > 0; }
    bool Failed() const { return failures > 0; }
    bool Done() const { return successes + failures > 0; }

    int successes = 0;
    int failures = 0;
    std::optional<std::conditional_t<std::is_void_v<Value>, bool, Value>> value;  // with a success value only
    std::optional<std::string> error;
};

}  // namespace TestSupport
