/*
 * Holds the two week panels and decides which one is visible; the owner passes its view down with
 * SetLbView, fills the panels, then calls a show method.
 */
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace Engine
namespace Korvane::Delivery::Views {
class LeaderboardView;
}

namespace Korvane::Delivery::Leaderboard {

class WeekLeaderboardDisplayer;

// The wall page's two week panels, their tabs and the empty-wall marker.
class LeaderboardsDisplayer final : public Engine::Component {
public:
    // Editor fields.
    Engine::Button* currentButton = nullptr;
    Engine::Button* lastButton = nullptr;
    Engine::RectTransform* selectedImage = nullptr;
    Engine::GameObject* emptyWallParent = nullptr;
    // Either panel may be unset, but then the show methods return without changing anything.
    WeekLeaderboardDisplayer* currentWeek = nullptr;
    WeekLeaderboardDisplayer* lastWeek = nullptr;

    // Written on each switch, so it tells which panel was shown last, even after ClearAndHide.
    bool showingPreviousWeek = false;

    void SetLbView(Views::LeaderboardView* lbView);
    void ShowCurrentWeek();
    void ShowLastWeek();
    void ClearAndHide();
    void ShowLeaderboards(bool isLastWeek);
    bool IsWallEmpty(const WeekLeaderboardDisplayer& wall) const;
    void InstantChangeShownLeaderboard(WeekLeaderboardDisplayer& toShow, WeekLeaderboardDisplayer& toHide,
                                       Engine::Vector3 buttonLocalPosition);

protected:
    void Awake() override;

private:
    // Set by the first Awake and not reset, which keeps the tab handlers single.
    bool subscribed = false;
};

}  // namespace Korvane::Delivery::Leaderboard
