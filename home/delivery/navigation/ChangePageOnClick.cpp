/*
 * Subscribes each assigned button to a jump to the page of its own index.
 */
#include "home/delivery/navigation/ChangePageOnClick.h"

#include "engine/ui/Button.h"
#include "engine/ui/PageSnapScrollView.h"

namespace Korvane::Delivery {

void ChangePageOnClick::Start() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        const int page = int(i);
        subscriptions.Add(buttons[i]->OnClick().Subscribe([this, page] {
            // The page count is checked at click time, so a surplus button does nothing.
            if (scroll && page < scroll->PageCount()) scroll->GoToPage(page);
        }));
    }
}

}  // namespace Korvane::Delivery
