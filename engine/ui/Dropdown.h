#pragma once
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subject.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Color.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Image;
class Text;

// A choice among options: the caption shows the chosen option; a click opens a list of the options under
// the dropdown (over everything else of its canvas, with a screen-wide catcher behind it that closes it);
// choosing a row sets the value (OnValueChanged when it changes) and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct Option {
        std::string text;
        SpritePtr image;
    };

    const std::vector<Option>& Options() const { return options; }
    void SetOptions(std::vector<Option> value);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int Value() const { return value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    const Observable<int>& OnValueChanged() const { return onValueChanged; }

    Text* CaptionText() const { return captionText; }
    void SetCaptionText(Text* label);
    Image* CaptionImage() const { return captionImage; }
    void SetCaptionImage(Image* image);
    float ItemHeight() const { return itemHeight; }
    void SetItemHeight(float value) { itemHeight = value > 1 ? value : 1; }
    void SetListColors(Color list, Color item, Color chosen, Color text);

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }
    // The open list's row objects, top to bottom (for tests and screens that decorate them).
    std::vector<GameObject*> Rows() const;

    void OnPointerClick(PointerEventData& data) override;
    void RefreshShownValue();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<Option> options;
    int value = 0;
    Text* captionText = nullptr;
    Image* captionImage = nullptr;
    float itemHeight = 60;
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 1};
    Color chosenColor{0.85f, 0.85f, 0.85f, 1};
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    ObjectRef<GameObject> list;
    ObjectRef<GameObject> blocker;
    CompositeDisposable rowClicks;
    Subject<int> onValueChanged;
};

}  // namespace Engine
