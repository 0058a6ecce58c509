#pragma once
#include <string>

#include "engine/core/Subject.h"
#include "engine/core/Unit.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class Text;

// A one-line text input. A press gives it the focus (OnFocusGained) and pressing anything else takes it
// away (OnFocusLost, after OnEndEdit with the text); typed text goes in while it has the focus, filtered by
// the content type and cut at the character limit (code points, 0: none); OnValueChanged carries the text
// after each change. The text label shows the text (dots for passwords), the placeholder shows while it is
// empty. Invalid UTF-8 in typed input is dropped.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    enum class ContentType { Standard, Alphanumeric, IntegerNumber, DecimalNumber, Name, EmailAddress, Password, Pin };

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType; }
    void SetContentType(ContentType value);
    bool ReadOnly() const { return readOnly; }
    void SetReadOnly(bool value) { readOnly = value; }
    Text* TextComponent() const { return textComponent; }
    void SetTextComponent(Text* label);
    Graphic* Placeholder() const { return placeholder; }
    void SetPlaceholder(Graphic* graphic);

    bool IsFocused() const { return focused; }
    // Takes or gives up the focus through the event system.
    void ActivateInputField();
    void DeactivateInputField();

    const Observable<std::string>& OnValueChanged() const { return onValueChanged; }
    const Observable<std::string>& OnEndEdit() const { return onEndEdit; }
    const Observable<std::string>& OnSubmitText() const { return onSubmit; }
    const Observable<Unit>& OnFocusGained() const { return onFocusGained; }
    const Observable<Unit>& OnFocusLost() const { return onFocusLost; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const char* utf8) override;
    void OnBackspace() override;
    void OnSubmit() override;

    // Code points in UTF-8 text.
    static size_t CountCodePoints(const std::string& utf8);

protected:
    void Awake() override;

private:
    std::string Filter(const std::string& utf8, size_t room) const;
    void Show();

    std::string text;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    bool focused = false;
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    Subject<std::string> onValueChanged;
    Subject<std::string> onEndEdit;
    Subject<std::string> onSubmit;
    Subject<Unit> onFocusGained;
    Subject<Unit> onFocusLost;
};

}  // namespace Engine
