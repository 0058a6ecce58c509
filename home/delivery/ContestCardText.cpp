/*
 * Turns a game entity into ready-made card texts, keeping no state between calls. RunnersUp writes
 * its own tags around a prize name passed through Literal, and LobbyOpening words the opening time
 * against the clock it is given.
 */
#include "home/delivery/ContestCardText.h"

#include "engine/ui/RichText.h"
#include "frame/entity/DateExtensions.h"
#include "server/gateway/GameEntityOperations.h"

namespace Korvane::Delivery::Dashboard {

std::string ContestCardText::RunnersUp(const Entity::GameInfoEntity& game) {
    const auto& consolation = game.ConsolationPrize();
    // A contest without a consolation prize and one whose prize has zero winners both give an
    // empty string.
    if (!consolation || consolation->AmountOfWinners() == 0) return {};
    const std::string count = std::to_string(consolation->AmountOfWinners());
    const std::string name = Engine::RichText::Literal(consolation->Name());
    if (Gateway::GameEntityOperations::IsEntirelyCashPrize(game)) {
        return count + " RUNNERS UP " + "EACH WIN " + "<color=#ffdc3e>" + name + "</color>";
    }
    return count + " RUNNERS UP " + "\n<size=50>" + "<color=#ffdc3e>" + name + "</size></color>";
}

std::string ContestCardText::LobbyOpening(const Entity::GameInfoEntity& game, const Engine::IClock& clock) {
    return Entity::DateExtensions::DateToScheduleString(Gateway::GameEntityOperations::GetTimeWhenLobbyOpen(game), clock);
}

}  // namespace Korvane::Delivery::Dashboard
