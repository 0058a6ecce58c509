#pragma once
#include "frame/gateway/IClipboard.h"
#include "frame/gateway/INativeShareSheet.h"

namespace Korvane::Interactor {
class IShowToast;
}

namespace Korvane::Gateway {

// The share sheet of a desktop: the text goes to the clipboard, and a toast tells the player so (or that it
// could not be copied). The subject has no place on a clipboard and is left out.
class ClipboardShareSheet final : public INativeShareSheet {
public:
    static constexpr const char* CopiedText = "Copied to the clipboard";
    static constexpr const char* NotCopiedText = "Could not copy to the clipboard";

    ClipboardShareSheet(IClipboard& clipboard, Interactor::IShowToast* toast) : clipboard(clipboard), toast(toast) {}
    void SetToast(Interactor::IShowToast* value) { toast = value; }
    void Share(const std::string& subject, const std::string& text) override;

private:
    IClipboard& clipboard;
    Interactor::IShowToast* toast;
};

}  // namespace Korvane::Gateway
