/*
 * Edits one line of UTF-8 text at its end, driven by the event system's selection. Being selected
 * sets the focused flag, and typed text and backspaces count only while it is set; losing the
 * selection ends the edit and reports it. Typed input passes through Filter, whereas text set by
 * code is checked only for valid UTF-8 and length. Changes to the text or to how it is displayed
 * end in Show, which updates the label and the placeholder. Lengths are counted in code points,
 * not bytes.
 */
#include "engine/ui/InputField.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {
// Calls fn(codePoint, bytes) for each valid code point; invalid sequences are skipped.
template <class F>
void ForEachCodePoint(const std::string& s, F&& fn) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    int32_t length = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        // U8_NEXT moves i past the sequence and gives a negative c for an ill-formed one, so the
        // bytes from start to i are exactly this code point.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) continue;
        fn(c, std::string_view(s.data() + start, static_cast<size_t>(i - start)));
    }
}
}  // namespace

size_t InputField::CountCodePoints(const std::string& utf8) {
    size_t n = 0;
    ForEachCodePoint(utf8, [&](UChar32, std::string_view) { ++n; });
    return n;
}

void InputField::Awake() { Show(); }

std::string InputField::Filter(const std::string& input, size_t room) const {
    std::string out;
    size_t taken = 0;
    ForEachCodePoint(input, [&](UChar32 c, std::string_view bytes) {
        if (taken >= room) return;
        if (c < 0x20 || c == 0x7F) return;  // control characters never enter a one-line field
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard:
            case ContentType::Password: break;
            case ContentType::Alphanumeric: ok = u_isalnum(c); break;
            // A minus is accepted only as the very first character: typing \"-5\" into an empty
            // field keeps both, but \"5-\" loses the minus, as does a minus typed after existing
            // text.
            case ContentType::IntegerNumber: ok = (c >= '0' && c <= '9') || (c == '-' && text.empty() && out.empty()); break;
            case ContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || c == '.' || (c == '-' && text.empty() && out.empty());
                break;
            case ContentType::Pin: ok = c >= '0' && c <= '9'; break;
            case ContentType::Name: ok = u_isalpha(c) || c == ' ' || c == '\'' || c == '-'; break;
            case ContentType::EmailAddress:
                ok = u_isalnum(c) || std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(static_cast<char>(c)) !=
                                         std::string_view::npos;
                // The cast to char above keeps only the low byte, so U+0140 would pass as '@'
                // (0x40). Code points beyond ASCII are therefore judged again as letters or digits
                // only.
                if (c > 0x7F) ok = u_isalnum(c);
                break;
        }
        if (!ok) return;
        out.append(bytes);
        ++taken;
    });
    return out;
}

void InputField::SetTextWithoutNotify(std::string value) {
    // A limit of 0 means no limit.
    size_t room = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    std::string kept;
    size_t taken = 0;
    ForEachCodePoint(value, [&](UChar32, std::string_view bytes) {
        if (taken >= room) return;
        kept.append(bytes);
        ++taken;
    });
    text = std::move(kept);
    Show();
}

void InputField::SetText(std::string value) {
    std::string before = text;
    SetTextWithoutNotify(std::move(value));
    if (text != before) onValueChanged.OnNext(text);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit = limit < 0 ? 0 : limit;
    // Setting the text again applies the new limit: \"hello\" with a limit of 3 becomes \"hel\",
    // and subscribers are told.
    SetText(text);
}

void InputField::SetContentType(ContentType value) {
    contentType = value;
    Show();
}

void InputField::SetTextComponent(Text* label) {
    textComponent = label;
    Show();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder = graphic;
    Show();
}

void InputField::Show() {
    if (textComponent) {
        textComponent->SetRichTextEnabled(false);  // typed text is shown as typed
        if (contentType == ContentType::Password) {
            std::string dots;
            // One bullet per code point, so a two-byte letter still shows as a single dot.
            for (size_t i = CountCodePoints(text); i > 0; --i) dots += "\u2022";
            textComponent->SetText(dots);
        } else {
            textComponent->SetText(text);
        }
    }
    if (placeholder) placeholder->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    if (auto* events = EventSystem::CurrentOrNull()) events->SetSelected(&Object());
}

void InputField::DeactivateInputField() {
    auto* events = EventSystem::CurrentOrNull();
    // Clears the selection only if this field holds it, so another object's focus is left alone.
    if (events && events->Selected() == &Object()) events->SetSelected(nullptr);
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == PointerEventData::Button::Left && IsInteractable()) ActivateInputField();
}

// Focus was already taken at the press, so the click has nothing left to do.
void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (focused || !IsInteractable()) return;
    focused = true;
    onFocusGained.OnNext(Unit{});
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    if (!focused) return;
    // Cleared before the notifications, so a subscriber that checks or changes the focus finds the
    // edit already over.
    focused = false;
    onEndEdit.OnNext(text);
    onFocusLost.OnNext(Unit{});
}

void InputField::OnTextInput(const char* utf8) {
    if (!focused || readOnly || !IsInteractable()) return;
    size_t have = CountCodePoints(text);
    // With a limit of 10 and 8 characters present, 2 more fit. The comparison comes first because
    // the subtraction is unsigned and would wrap to a huge number if the text were longer than the
    // limit.
    size_t room = characterLimit > 0 ? (have >= static_cast<size_t>(characterLimit)
                                            ? 0
                                            : static_cast<size_t>(characterLimit) - have)
                                     : SIZE_MAX;
    std::string added = Filter(utf8, room);
    if (added.empty()) return;
    text += added;
    Show();
    onValueChanged.OnNext(text);
}

void InputField::OnBackspace() {
    if (!focused || readOnly || text.empty() || !IsInteractable()) return;
    size_t end = text.size();
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a whole code point
    // goes: for \"é\" (C3 A9) it starts at A9, moves to C3 and erases both.
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    text.erase(start);
    Show();
    onValueChanged.OnNext(text);
}

void InputField::OnSubmit() {
    if (!focused) return;
    // Submit is reported first; dropping the selection then brings onEndEdit and onFocusLost
    // through OnDeselect.
    onSubmit.OnNext(text);
    DeactivateInputField();
}

}  // namespace Engine
