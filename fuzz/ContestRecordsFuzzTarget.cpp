/*
 * Reads the input as each kind of contest record and, for the contest and the rejoin cache,
 * follows the read with a write and a second read that must agree. An input that does not read as
 * one of these two is simply passed over. The last winner and the two status replies are only
 * read, with no comparison.
 */
#include "fuzz/ContestRecordsFuzzTarget.h"

#include <string>
#include <string_view>

#include "contest/interactor/RecoverRejoinGameDataLocally.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"
#include "home/entity/LastWinnerEntity.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "server/gateway/GameStatusServiceGateway.h"

namespace Fuzz {

void ContestRecordsFuzzTarget::Run(std::span<const uint8_t> data) {
    Engine::Log::SetDiagnosticSinkEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());

    using Korvane::Entity::GameInfoEntity;
    using Korvane::Entity::GameInfoEntityCodec;
    if (auto game = GameInfoEntityCodec::ReadText(text)) {
        const std::string written = GameInfoEntityCodec::WriteText(*game);
        auto back = GameInfoEntityCodec::ReadText(written);
        FuzzCheck::That(back.has_value(), "a written contest reads back");
        if (back) {
            // The status is stored as its number, whose digits read back as a status text of their own; every
            // other member comes back as it was.
            const GameInfoEntity expected(game->Id(), game->TenantId(), game->LobbyInfo(), game->Date(),
                                          game->TermsUrl(), game->MediaInfo(), game->MainPrize(),
                                          game->ConsolationPrize(), game->BranchName(), back->RawGameStatus());
            // The expected contest borrows its status from the one read back, so this comparison
            // covers the other members and says nothing about the status.
            FuzzCheck::That(*back == expected, "a written contest reads back as the same contest");
            // Starts from the second reading, where the status has already become a number. From
            // there, writing, reading and writing again must give the same text.
            const std::string again = GameInfoEntityCodec::WriteText(*back);
            auto third = GameInfoEntityCodec::ReadText(again);
            FuzzCheck::That(third && GameInfoEntityCodec::WriteText(*third) == again,
                            "a stored contest is written the same way every time");
        }
    }

    (void)Korvane::Entity::LastWinnerEntity::Read(text);

    using Korvane::Gateway::Communication::MicroServices::GameStatusServiceGateway;
    (void)GameStatusServiceGateway::ReadPlayerStatus(text);
    (void)GameStatusServiceGateway::ReadLobbyStatus(text);

    using Rejoin = Korvane::Interactor::Game::RecoverRejoinGameDataLocally;
    if (auto cached = Rejoin::Read(text)) {
        auto back = Rejoin::Read(Rejoin::Write(*cached));
        // Testing back first makes a cache that fails to read again a broken property instead of a
        // dereferenced empty optional.
        FuzzCheck::That(back && *back == *cached, "the rejoin cache reads back as written");
    }
    Engine::Log::SetDiagnosticSinkEnabled(true);
}

}  // namespace Fuzz
