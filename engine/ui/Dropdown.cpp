/*
 * Keeps a chosen index into a list of options, mirrors it into a caption label and image, and
 * builds a temporary row list on demand. A left click toggles between Show and Hide; a row's click
 * goes through SetValue, so subscribers hear of the change while the list still exists, and then
 * Hide destroys it. The list and its catcher are children of the root canvas rather than of the
 * dropdown, so disabling or destroying the dropdown has to call Hide to remove them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

void Dropdown::Awake() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::SetOptions(std::vector<Option> value) {
    options = std::move(value);
    // The parameter hides the member, hence this->value. Passing the old index again clamps it to
    // the new options: index 4 with three options left becomes 2, without a notification.
    SetValueWithoutNotify(this->value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int index) {
    int last = static_cast<int>(options.size()) - 1;
    // With no options the index rests at 0, which RefreshShownValue treats as nothing to show.
    value = last < 0 ? 0 : std::clamp(index, 0, last);
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    int before = value;
    SetValueWithoutNotify(index);
    // Compares the clamped result, so choosing the current row, or an index that clamps to it,
    // notifies nobody.
    if (value != before) onValueChanged.OnNext(value);
}

void Dropdown::SetCaptionText(Text* label) {
    captionText = label;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage = image;
    RefreshShownValue();
}

void Dropdown::SetListColors(Color listBackground, Color item, Color chosen, Color text) {
    listColor = listBackground;
    itemColor = item;
    chosenColor = chosen;
    textColor = text;
}

void Dropdown::RefreshShownValue() {
    const Option* shown = value < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value)] : nullptr;
    if (captionText) captionText->SetText(shown ? shown->text : std::string());
    if (captionImage) {
        captionImage->SetSprite(shown ? shown->image : nullptr);
        // An option without a sprite disables the image, which would otherwise draw a plain
        // rectangle of its colour.
        captionImage->SetEnabled(shown && shown->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty() || !IsActiveAndEnabled()) return;
    Canvas* canvas = Object().GetComponentInParent<Canvas>(true);
    // Nested canvases are climbed until the root one, so that the catcher can stretch over the
    // whole of it.
    while (canvas && !canvas->IsRootCanvas()) {
        GameObject* up = canvas->Object().Parent();
        canvas = up ? up->GetComponentInParent<Canvas>(true) : nullptr;
    }
    RectTransform* own = GetRectTransform();
    if (!canvas || !own) return;
    GameObject& root = canvas->Object();

    // A catcher over the whole canvas closes the list when anything else is touched.
    auto& catcher = root.CreateChild("Blocker", TransformKind::Rect);
    catcher.GetRectTransform()->Stretch();
    // The colour is transparent, but the image is still a raycast target; the button needs such a
    // graphic to be hit at all.
    catcher.AddComponent<Image>().SetColor(Color::Clear());
    rowClicks.Add(catcher.AddComponent<Button>().OnClick().Subscribe([this] { Hide(); }));
    blocker = &catcher;

    float width = own->Width();
    auto& panel = root.CreateChild("Dropdown List", TransformKind::Rect);
    auto* panelRect = panel.GetRectTransform();
    // The pivot {0, 1} is the panel's top-left corner, so the list hangs downwards from the
    // position set below. Three options at the default height of 60 make it 180 tall.
    panelRect->AnchorAt({0.5f, 0.5f}, {width, itemHeight * static_cast<float>(options.size())}, {},
                        Vector2{0, 1});
    auto corners = own->WorldCorners();
    panelRect->SetPosition(corners[0]);  // its top-left corner at the dropdown's lower-left one
    panel.AddComponent<Image>().SetColor(listColor);
    list = &panel;

    Text* caption = captionText;
    for (size_t i = 0; i < options.size(); ++i) {
        auto& row = panel.CreateChild("Item " + std::to_string(i), TransformKind::Rect);
        // Rows stack downwards from the panel's top-left: with a height of 60, row 2 sits at y =
        // -120.
        row.GetRectTransform()->AnchorAt({0, 1}, {width, itemHeight}, {0, -itemHeight * static_cast<float>(i)});
        row.AddComponent<Image>().SetColor(static_cast<int>(i) == value ? chosenColor : itemColor);
        int index = static_cast<int>(i);
        rowClicks.Add(row.AddComponent<Button>().OnClick().Subscribe([this, index] {
            SetValue(index);
            Hide();
        }));
        auto& labelObject = row.CreateChild("Item Label", TransformKind::Rect);
        labelObject.GetRectTransform()->Stretch(16, 0, 16, 0);
        auto& label = labelObject.AddComponent<Text>();
        label.SetText(options[i].text);
        label.SetRichTextEnabled(false);
        label.SetAlignment(TextAnchor::MiddleLeft);
        label.SetColor(textColor);
        label.SetRaycastTarget(false);
        if (caption) {
            label.SetFont(caption->Font());
            label.SetFontSize(caption->FontSize());
        }
    }
}

void Dropdown::Hide() {
    // Subscriptions go first, as their callbacks belong to the buttons destroyed next. With no
    // list open the two checks below find nothing, so repeated calls do no harm.
    rowClicks.Dispose();
    if (GameObject* l = list.Get()) l->Destroy();
    if (GameObject* b = blocker.Get()) b->Destroy();
    list = nullptr;
    blocker = nullptr;
}

std::vector<GameObject*> Dropdown::Rows() const {
    GameObject* l = list.Get();
    return l ? l->Children() : std::vector<GameObject*>{};
}

}  // namespace Engine
