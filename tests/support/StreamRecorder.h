/*
 * Collects a stream's values in a list through a subscription that is disposed with the recorder.
 */
#pragma once
#include <vector>

#include "engine/core/Observable.h"
#include "engine/core/Subscription.h"

namespace TestSupport {

// Records every value a stream emits while the recorder lives.
template <class T>
class StreamRecorder {
public:
    // The callback holds this, hence no copies; values is declared before subscription so that it
    // exists when Subscribe runs.
    explicit StreamRecorder(const Engine::Observable<T>& stream)
        : subscription(stream.Subscribe([this](const T& v) { values.push_back(v); })) {}
    ~StreamRecorder() { subscription.Dispose(); }
    StreamRecorder(const StreamRecorder&) = delete;
    StreamRecorder& operator=(const StreamRecorder&) = delete;

    size_t Count() const { return values.size(); }
    // Needs at least one recorded value.
    const T& Last() const { return values.back(); }
    void Clear() { values.clear(); }

    std::vector<T> values;

private:
    Engine::Subscription subscription;
};

}  // namespace TestSupport
