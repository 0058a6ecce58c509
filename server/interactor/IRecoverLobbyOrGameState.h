#pragma once

namespace Korvane::Interactor {

// The contest's way out of a state that cannot be repaired, and whether the scene "Game" came from a
// recovery, as the server module's gateways and connection recovery need them; the contest module's
// RecoverLobbyOrGameState implements it and the composition root binds it.
class IRecoverLobbyOrGameState {
public:
    virtual ~IRecoverLobbyOrGameState() = default;
    // Deletes both recovery records, clears both flags and reboots softly.
    virtual void ResetAndReboot() = 0;
    // The scene "Game" was loaded by a recovery from the lobby record or from the game-started record.
    virtual bool CameFromRecovery() const = 0;
};

}  // namespace Korvane::Interactor
