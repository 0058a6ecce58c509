#pragma once
#include <string>

#include "engine/core/Observable.h"
#include "engine/core/Unit.h"

namespace Korvane::Gateway {

// The phone's own two-button alert, as a device layer: show it, then hear which button was chosen (by its
// text) or that it was dismissed without a choice. Answers arrive on the main thread.
class INativeAlert {
public:
    virtual ~INativeAlert() = default;
    virtual void SetTheme(int theme) = 0;
    virtual void Show(const std::string& title, const std::string& message, const std::string& positiveButton,
                      const std::string& negativeButton) = 0;
    virtual const Engine::Observable<std::string>& OnButtonClicked() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnDismissed() const = 0;
};

}  // namespace Korvane::Gateway
