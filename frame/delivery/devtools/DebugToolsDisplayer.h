#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "frame/delivery/devtools/DebugValue.h"
#include "frame/entity/ToastIcon.h"

namespace Korvane::Interactor {
class IShowToast;
}

namespace Korvane::Delivery {

// Developer tools: sets the app-wide debug flag from its setting, fires test toasts, and renders object graphs
// as indented text into files of the app's data folder for inspection.
class DebugToolsDisplayer final : public Engine::Component {
public:
    static constexpr int GuiGap = 250;

    bool debugMode = false;
    bool onGui = false;
    std::string toastmessage;
    bool toastPositive = true;
    Entity::ToastIcon icon = Entity::ToastIcon::extraheart;

    void Inject(Engine::Resolver& resolve) override;
    void SetShowToast(Interactor::IShowToast* value) { showToast = value; }
    // Developer commands: a test toast, without or with its icon.
    void ShowToast();
    void ShowToastIcon();
    // One pass of the debug overlay: the vertical gap it leaves (nothing when the overlay is off).
    int OnGUI() const { return onGui ? GuiGap : 0; }

    // The text form of an object graph.
    static std::string DebugString(const DebugValue& o, const std::string& indent = "");
    // The text in double quotes, with its quotes and line feeds escaped.
    static std::string Quote(const std::string& s);
    // Replaces the file "<data folder>/Data/<filename>.txt". The name is reduced to a safe set of characters
    // first, so it cannot leave that folder; false when it was empty after that or the file could not be written.
    static bool WriteToTXT(const std::string& input, const std::string& filename);
    // Appends an entry to the run's print log and rewrites its file "stringPrinter".
    static void PrintToTXT(const std::string& addendum, const std::string& identification);
    // Reads nothing back: the files are for people to look at.
    static std::string ReadFromTXT(const std::string& filename);

protected:
    void Awake() override;

private:
    Interactor::IShowToast* showToast = nullptr;
};

}  // namespace Korvane::Delivery
