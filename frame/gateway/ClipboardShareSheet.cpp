/*
 * Copies the text, then reports the outcome in a toast; without a toast the copy still happens,
 * silently.
 */
#include "frame/gateway/ClipboardShareSheet.h"

#include "frame/interactor/IShowToast.h"

namespace Korvane::Gateway {

void ClipboardShareSheet::Share(const std::string&, const std::string& text) {
    const bool copied = clipboard.SetText(text);
    if (toast == nullptr) return;
    toast->ShowWithIcon(copied, Entity::ToastIcon::share, copied ? CopiedText : NotCopiedText);
}

}  // namespace Korvane::Gateway
