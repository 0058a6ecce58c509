#pragma once
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Observable.h"
#include "engine/core/TaggedLog.h"
#include "frame/entity/ExtensionMethods.h"

namespace Korvane::Entity {

// Logs every value of a stream as "<coloured name>: <value>" for as long as its owner keeps the subscription.
class StreamExtension {
public:
    template <class T>
    static void DebugLogValue(const Engine::Observable<T>& stream, std::string logName, Engine::CompositeDisposable& owner,
                              std::string_view hexColor = "00FFFFFF") {
        std::string label = ExtensionMethods::Colored(logName, hexColor);
        owner.Add(stream.Subscribe([label](const T& value) {
            std::ostringstream text;
            text << label << ": " << value;
            Engine::TaggedLog("StreamExtension").Info(text.str());
        }));
    }
};

}  // namespace Korvane::Entity
