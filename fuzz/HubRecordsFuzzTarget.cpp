/*
 * Feeds one text to a series of codec readers and, where a reader yields a record, carries it on
 * through the conversions to game data. The readers share one error string, which is emptied
 * between them. The diagnostic sink is off during the run and on again at the end, so an early
 * return in between would leave it off.
 */
#include "fuzz/HubRecordsFuzzTarget.h"

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"
#include "server/entity/HubRecordsCodec.h"
#include "server/entity/JoinedLobbyData.h"
#include "server/entity/MatchChangedData.h"
#include "server/entity/MatchContextData.h"

namespace Fuzz {
namespace {

using namespace Korvane::Gateway::Communication::MicroServices;

// Either a record or the reason it was refused, never both and never neither.
template <class T>
void ReadWholeOrRefused(const std::optional<T>& record, const std::string& error, std::string_view what) {
    // A record with an empty error compares true with false and passes; a record that comes with
    // an error compares true with true and fails.
    FuzzCheck::That(record.has_value() != !error.empty(), what);
}

}  // namespace

void HubRecordsFuzzTarget::Run(std::span<const uint8_t> data) {
    Engine::Log::SetDiagnosticSinkEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::string error;

    auto lobby = HubRecordsCodec::ReadJoinedLobbyRawData(text, &error);
    ReadWholeOrRefused(lobby, error, "a lobby record is read or refused with a reason");
    if (lobby) {
        (void)JoinedLobbyData::From(*lobby, lobby->lobbyId);
        (void)JoinedLobbyData::From(*lobby, std::nullopt);
    }
    // The check takes a non-empty error as a refusal, so text left over from the lobby reader
    // could fail a join reply that reads well.
    error.clear();
    auto join = HubRecordsCodec::ReadJoinLobbySignalResponse(text, &error);
    ReadWholeOrRefused(join, error, "a join reply is read or refused with a reason");
    if (join && join->payload) (void)JoinedLobbyData::From(*join->payload, join->payload->lobbyId);
    error.clear();
    auto generic = HubRecordsCodec::ReadGenericSignalResponse(text, &error);
    ReadWholeOrRefused(generic, error, "a reply is read or refused with a reason");
    error.clear();
    auto context = HubRecordsCodec::ReadMatchContextRawData(text, &error);
    ReadWholeOrRefused(context, error, "a battle record is read or refused with a reason");
    if (context) {
        // A record that was read may still convert to nothing. The relative data is set twice on
        // the same object, the second time for the record's own first player, so that call meets
        // fields already filled in.
        if (auto data = MatchContextData::From(*context)) {
            MatchContextData::SetRelativeData(*data, "player");
            MatchContextData::SetRelativeData(*data, data->firstPlayer.id.ToString());
            (void)MatchChangedData::FromContext(*data);
        }
    }
    error.clear();
    auto changed = HubRecordsCodec::ReadMatchChangedRawData(text, &error);
    ReadWholeOrRefused(changed, error, "a battle change is read or refused with a reason");
    if (changed) (void)MatchChangedData::From(*changed, "player");
    error.clear();
    auto reconnected = HubRecordsCodec::ReadMatchReconnectedSignalRawResponse(text, &error);
    ReadWholeOrRefused(reconnected, error, "a rejoin reply is read or refused with a reason");
    if (reconnected && reconnected->payload) (void)MatchContextData::From(*reconnected->payload);
    (void)HubRecordsCodec::ReadNotificationSignalData(text);
    // A name the text lacks is accepted; only a member that is found has to bring text.
    for (const char* name : {"type", "payload", "matchContext", "notificationBody"}) {
        if (auto member = HubRecordsCodec::MemberText(text, name)) {
            FuzzCheck::That(!member->empty(), "a member's text is never empty");
        }
    }
    Engine::Log::SetDiagnosticSinkEnabled(true);
}

}  // namespace Fuzz
