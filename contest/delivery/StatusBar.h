/*
 * Declares the scene component that answers IShowStatus. Callers ask for a message or a hide
 * through that interface and learn of the change through the two observables it hands out.
 * CheckIfGameIsValidWhileWaitingForOpponent relies on both: OnShown starts its wait and OnHidden
 * cancels it, so the two signals have to match what the player sees.
 */
#pragma once
#include "contest/interactor/IShowStatus.h"
#include "engine/core/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Korvane::Delivery::Game {

// The battle screen's status bar. Its message and delayed-hide timers belong to the bar's object: a later
// show or hide does not cancel them, they end with the object.
class StatusBar final : public Engine::Component, public Interactor::Game::IShowStatus {
public:
    static constexpr const char* MessageFinding = "Finding Opponent";
    static constexpr const char* MessageFindingStill = "Still waiting for others to finish their battle";
    static constexpr const char* MessageOpponentInactive = "Opponent Inactive";
    static constexpr double MessageSeconds = 6.7;
    static constexpr double GrowSeconds = 0.3;
    static constexpr double FadeSeconds = 0.2;
    static constexpr Engine::Vector2 NormalSize{834, 126};
    // Both sizes share the width 834, so going from one to the other changes the height alone, by
    // 192 - 126 = 66.
    static constexpr Engine::Vector2 GrownSize{834, 192};

    // Editor fields.
    Engine::Text* text = nullptr;
    // These pointers are null until the editor's values are assigned.
    Engine::RectTransform* rectTransform = nullptr;
    Engine::GameObject* bouncyBarInProgressIndicator = nullptr;

    void ShowFindingOpponent(bool withTimer) override;
    void ShowOpponentInactive() override;
    void Hide() override;
    void HideAfterSeconds(float seconds) override;
    // Both subjects are handed out as const observables, so outsiders can subscribe while emitting
    // stays with the bar.
    const Engine::Observable<Engine::Unit>& OnHidden() const override { return onHidden; }
    const Engine::Observable<Engine::Unit>& OnShown() const override { return onShown; }

    bool IsShown() const { return shown; }

protected:
    void Awake() override;

private:
    void Show();
    void Fade(float alpha);
    void SetIndicator(bool on);
    void OnMessageTimer();

    Engine::CanvasGroup* group = nullptr;
    Engine::TweenPtr fade;
    bool shown = false;
    Engine::Subject<Engine::Unit> onHidden;
    Engine::Subject<Engine::Unit> onShown;
};

}  // namespace Korvane::Delivery::Game
