/*
 * Waits for the view's will-appear message, ignoring others, and then rebuilds the label with the
 * "share" icon in front at 130 percent.
 */
#include "home/delivery/friends/ShareFriendCodeText.h"

#include "engine/ui/Text.h"
#include "frame/delivery/views/UIView.h"
#include "frame/entity/TextIcons.h"

namespace Korvane::Delivery::General {

void ShareFriendCodeText::OnMessage(std::string_view message, const std::any& /*argument*/) {
    if (message == Views::UIView::WillAppearMessage) Show();
}

void ShareFriendCodeText::Show() {
    if (shareText) shareText->SetText(Entity::TextIcons::AddIconPrefix("share", LabelText, IconSizePercent));
}

}  // namespace Korvane::Delivery::General
