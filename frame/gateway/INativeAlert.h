#pragma once
#include <string>

#include "engine/core/Observable.h"

namespace Korvane::Gateway {

// The button chosen for one question, by its text.
struct NativeAlertChoice {
    int question = 0;
    std::string buttonText;
};

// The phone's own two-button alert, as a device layer shared by every asker (the app-wide dialog, the native
// confirmation dialogs, the push permission prompt). Each question gets its own tag, and every answer names
// the question it belongs to, so that an asker never takes another's answer. One question is on screen at a
// time: a new one replaces it, and the replaced question is answered as dismissed. Answers arrive on the main
// thread, never inside Show.
class INativeAlert {
public:
    virtual ~INativeAlert() = default;
    virtual void SetTheme(int theme) = 0;
    // Returns the question's tag (positive, new for every question).
    virtual int Show(const std::string& title, const std::string& message, const std::string& positiveButton,
                     const std::string& negativeButton) = 0;
    virtual const Engine::Observable<NativeAlertChoice>& OnButtonClicked() const = 0;
    // The tag of a question dismissed without a choice.
    virtual const Engine::Observable<int>& OnDismissed() const = 0;
};

}  // namespace Korvane::Gateway
