#pragma once
#include <array>

#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Unit.h"
#include "engine/scene/Component.h"
#include "frame/entity/TruskHand.h"

namespace Engine {
class Image;
}

namespace Korvane::Entity {
struct AudioGameConfig;
class GameSpriteConfig;
}  // namespace Korvane::Entity

namespace Korvane::Interactor {
class IPlayAudio;
}

namespace Korvane::Interactor::Game {
class SelectHandInBattle;
}

namespace Korvane::Delivery {
class UIButton;
}

namespace Korvane::Delivery::Game {

// The three hand choice buttons of a battle, indexed by TruskHand (rock, paper, scissors). The first pick of a
// battle locks the others out; the pick is only stored, the match gateway sends it when the countdown ends.
class BattleMovesDisplayer final : public Engine::Component {
public:
    static constexpr double SelectSoundDelaySeconds = 0.12;
    static constexpr int ButtonCount = 3;

    // Editor fields.
    std::array<UIButton*, ButtonCount> handButtons{};
    std::array<Engine::Image*, ButtonCount> handIcons{};

    struct Collaborators {
        Interactor::Game::SelectHandInBattle* selectHandInBattle = nullptr;
        const Entity::GameSpriteConfig* spriteConfig = nullptr;
        const Entity::AudioGameConfig* audioGameConfig = nullptr;
        Interactor::IPlayAudio* playAudio = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& found) { collaborators = found; }

    const Engine::Observable<Engine::Unit>& OnMoveButtonClicked() const { return onMoveButtonClicked; }
    void ResetChoiceButtons();
    void EnableChoiceButtons(bool state);
    void ResetAndEnableChoiceButtons();
    void DisableAllChoiceButtonsIfNoMovePicked();
    void ForceDisableAllChoiceButtons();
    void SelectHand(Entity::Game::TruskHand selection);

    bool ChoiceLocked() const { return choiceLocked; }

protected:
    void Awake() override;

private:
    void SetInteractable(bool state);

    Collaborators collaborators;
    Engine::Subject<Engine::Unit> onMoveButtonClicked;
    bool choiceLocked = false;
};

}  // namespace Korvane::Delivery::Game
