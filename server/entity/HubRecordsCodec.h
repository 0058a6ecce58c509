#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "server/entity/GenericSignalResponse.h"
#include "server/entity/JoinLobbySignal.h"
#include "server/entity/JoinLobbySignalResponse.h"
#include "server/entity/JoinedLobbyRawData.h"
#include "server/entity/MatchChangedRawData.h"
#include "server/entity/MatchReconnectedSignal.h"
#include "server/entity/MatchReconnectedSignalRawResponse.h"
#include "server/entity/MoveSignal.h"
#include "server/entity/NotificationSignalData.h"
#include "server/entity/ReadyForNextMatchSignal.h"
#include "server/entity/RedeemGoldenLifeSignal.h"

namespace Korvane::Gateway::Communication::MicroServices {

// JSON of the hub records. Reading matches member names without regard to case; a missing or null member keeps
// its default; a member of a type that cannot mean the declared one (an object for a number, a text that is no
// number, a date that does not read) makes the whole record unreadable, so a malformed message is dropped as a
// whole and never half-applied. Numbers sent as text are read the same in every locale. Writing puts every
// member under its declared name, in declared order, GUIDs as hyphenated text.
class HubRecordsCodec {
public:
    static std::optional<JoinLobbySignalResponse> ReadJoinLobbySignalResponse(std::string_view text,
                                                                              std::string* error = nullptr);
    static std::optional<GenericSignalResponse> ReadGenericSignalResponse(std::string_view text,
                                                                          std::string* error = nullptr);
    static std::optional<Interactor::Communication::MatchReconnectedSignalRawResponse>
    ReadMatchReconnectedSignalRawResponse(std::string_view text, std::string* error = nullptr);
    static std::optional<JoinedLobbyRawData> ReadJoinedLobbyRawData(std::string_view text, std::string* error = nullptr);
    static std::optional<MatchChangedRawData> ReadMatchChangedRawData(std::string_view text,
                                                                      std::string* error = nullptr);
    static std::optional<MatchContextRawData> ReadMatchContextRawData(std::string_view text,
                                                                      std::string* error = nullptr);
    // Also none when the argument has no `notificationBody` object.
    static std::optional<NotificationSignalData> ReadNotificationSignalData(std::string_view text,
                                                                            std::string* error = nullptr);

    // The JSON text of one member of an object's text (matched without regard to case), for log lines.
    static std::optional<std::string> MemberText(std::string_view objectText, std::string_view name);

    static std::string Write(const JoinLobbySignal& signal);
    static std::string Write(const MoveSignal& signal);
    static std::string Write(const ReadyForNextMatchSignal& signal);
    static std::string Write(const RedeemGoldenLifeSignal& signal);
    static std::string Write(const Interactor::Communication::MatchReconnectedSignal& signal);
};

}  // namespace Korvane::Gateway::Communication::MicroServices
