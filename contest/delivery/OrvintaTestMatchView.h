#pragma once
#include "engine/core/Resolver.h"
#include "frame/delivery/views/UIView.h"
#include "server/entity/MatchContextData.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}

namespace Korvane::Delivery::Game {

// A developer screen of the contest scene: both players' names and moves of every battle signal, and three
// buttons that set the move to send.
class OrvintaTestMatchView final : public Views::UIView {
public:
    using MatchContextData = Gateway::Communication::MicroServices::MatchContextData;

    // Editor fields.
    Engine::Text* playerText = nullptr;
    Engine::Text* opponentText = nullptr;
    Engine::Button* rockButton = nullptr;
    Engine::Button* paperButton = nullptr;
    Engine::Button* scissorsButton = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Communication::MicroServices::IMatchServiceGateway& match);

    static std::string Describe(const Gateway::Communication::MicroServices::PlayerData& player);

private:
    void Show(const MatchContextData& match);

    Interactor::Communication::MicroServices::IMatchServiceGateway* matchGateway = nullptr;
};

}  // namespace Korvane::Delivery::Game
