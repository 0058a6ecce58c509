/*
 * Builds the controls shared by the form screens out of plain engine objects: each function places
 * a child under the given parent, adds images and text, then attaches a component and returns a
 * reference to it. Nothing is subscribed here, so a caller has to connect clicks and edits itself.
 * Extra parts that a caller needs, such as a spinner or a tick, come back through pointer
 * parameters. Distances from the top are passed as positive numbers and negated on placement,
 * because y grows upward.
 */
#include "scenes/SettingsParts.h"

#include "engine/media/GeneratedArt.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/decoration/UITick.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {
using L = SceneLayout;
// Accent tints the spinner. Valid and Invalid tint the two marks of a field, which use the same
// circle art and differ by colour alone.
constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color Valid = Engine::Color::FromBytes(60, 190, 110);
constexpr Engine::Color Invalid = Engine::Color::FromBytes(220, 70, 70);
}  // namespace

Engine::Button& SettingsParts::Button(Engine::GameObject& parent, const char* name, float top, const std::string& text,
                                      bool primary, float width) {
    // The anchor is the middle of the parent's top edge, so a top of 300 becomes y -300 and a
    // larger top puts the button lower.
    Engine::GameObject& object = L::Place(parent, name, {0.5f, 1}, {width, 150}, {0, -top});
    auto& image = L::AddImage(
        object, Engine::GeneratedArt::Panel(primary ? Engine::PanelStyle::ButtonPrimary : Engine::PanelStyle::ButtonLight));
    auto& button = object.AddComponent<Delivery::UIButton>();
    button.SetTargetGraphic(&image);
    L::AddText(L::Fill(object, "Label", 10), text, L::ButtonSize, primary ? L::Paper : L::Ink, true);
    return button;
}

Delivery::UIButtonState& SettingsParts::SaveButton(Engine::GameObject& parent, float top, const std::string& text,
                                                   Delivery::UISpinner*& spinner) {
    Engine::GameObject& object = L::Place(parent, "SaveChangesButton", {0.5f, 1}, {RowWidth, 160}, {0, -top});
    auto& off = L::AddImage(object, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonLight));
    // Children draw in the order they are added: the "on" panel covers the "off" panel, the label
    // covers both and the spinner comes last.
    auto& on = L::AddImage(L::Fill(object, "On"), Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary));
    // The "on" panel fills the whole button, so it must let touches through to the button's own
    // graphic below it.
    on.SetRaycastTarget(false);
    auto& label = L::AddText(L::Fill(object, "Label", 10), text, L::ButtonSize, L::Paper, true);
    auto& button = object.AddComponent<Delivery::UIButtonState>();
    button.SetTargetGraphic(&off);
    button.targetText = &label;
    button.onColor = L::Paper;
    button.offColor = L::Muted;
    button.targetOn = &on;
    // Overwrites the caller's pointer with the new spinner. At 90 units it fits inside the 160
    // high button.
    spinner = &Spinner(object, {0.5f, 0.5f}, 90);
    return button;
}

Delivery::UISelectableInputField& SettingsParts::Field(Engine::GameObject& parent, const char* name, float top,
                                                       const std::string& caption, const std::string& placeholder,
                                                       Delivery::UITick** tick) {
    // The group is 230 high: a 70 high caption at the top and a 140 high box at the bottom, which
    // leaves 20 between them. Callers that stack fields have to step by more than 230.
    Engine::GameObject& group = L::Place(parent, name, {0.5f, 1}, {RowWidth, 230}, {0, -top});
    L::AddText(L::Place(group, "Caption", {0.5f, 1}, {RowWidth, 70}), caption, L::BodySize - 4, L::Paper, true,
               Engine::TextAnchor::MiddleLeft);
    Engine::GameObject& box = L::Place(group, "Input", {0.5f, 0}, {RowWidth, 140});
    auto& face = L::AddImage(box, Engine::GeneratedArt::Panel(Engine::PanelStyle::Field));
    auto& input = box.AddComponent<Delivery::UISelectableInputField>();
    input.SetTargetGraphic(&face);
    // The "off" art is the same as the face's first image, so a new field already looks
    // unselected.
    input.off = Engine::GeneratedArt::Panel(Engine::PanelStyle::Field);
    input.on = Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonLight);
    Engine::GameObject& textObject = L::Fill(box, "Text");
    // Insets the text by 40 on the left and by 110 on the right, the side where the tick sits. A
    // field without a tick keeps the same inset.
    textObject.GetRectTransform()->Stretch(40, 0, 110, 0);
    auto& text = L::AddText(textObject, "", L::BodySize, L::Ink, false, Engine::TextAnchor::MiddleLeft);
    input.SetTextComponent(&text);
    Engine::GameObject& hint = L::Fill(box, "Placeholder");
    // Must match the insets of the typed text, or the words would jump sideways when typing
    // replaces the hint.
    hint.GetRectTransform()->Stretch(40, 0, 110, 0);
    input.SetPlaceholder(&L::AddText(hint, placeholder, L::BodySize, L::Muted, false, Engine::TextAnchor::MiddleLeft));
    // With the default null pointer no marks are built and nothing is written back.
    if (tick) {
        Engine::GameObject& mark = L::Place(box, "Tick", {1, 0.5f}, {60, 60}, {-55, 0});
        auto& holder = mark.AddComponent<Delivery::UITick>();
        holder.tick = &L::AddImage(L::Fill(mark, "Ok"), Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Valid);
        holder.cross =
            &L::AddImage(L::Fill(mark, "Bad"), Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Invalid);
        holder.tick->SetRaycastTarget(false);
        holder.cross->SetRaycastTarget(false);
        // Called once both marks are assigned, so a new field starts with neither a tick nor a
        // cross.
        holder.Hide();
        *tick = &holder;
    }
    return input;
}

Delivery::UISpinner& SettingsParts::Spinner(Engine::GameObject& parent, Engine::Vector2 anchor, float size,
                                            Engine::Vector2 position) {
    Engine::GameObject& object = L::Place(parent, "Spinner", anchor, {size, size}, position);
    // Takes no touches, so a spinner lying over a button does not block it.
    L::AddImage(object, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    return object.AddComponent<Delivery::UISpinner>();
}

Engine::GameObject& SettingsParts::Title(Engine::GameObject& parent, const char* name, float top,
                                         const std::string& text, Engine::Color color) {
    // Returns the object that carries the text, not the text component, so the caller can handle
    // the whole line as one object.
    Engine::GameObject& title = L::Place(parent, name, {0.5f, 1}, {RowWidth, 80}, {0, -top});
    L::AddText(title, text, L::BodySize, color, true, Engine::TextAnchor::MiddleLeft);
    return title;
}

}  // namespace Korvane::Scenes
