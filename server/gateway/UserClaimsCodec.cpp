// Reading of the user-info claim map into the User record.
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "engine/core/AsciiText.h"
#include "engine/core/IsoDateTime.h"
#include "engine/core/TaggedLog.h"
#include "engine/json/Json.h"
#include "server/entity/HandColor.h"
#include "server/gateway/UserServerGateway.h"

namespace Korvane::Gateway {
namespace {

constexpr Engine::TaggedLog ClassLog{"UserClaimsCodec"};

using Claims = std::map<std::string, std::string>;

// The reference points into the map, so the claims must outlive it. The exception ends ReadClaims,
// and HandleAnswer turns it into a failure.
const std::string& Required(const Claims& claims, const std::string& key) {
    auto it = claims.find(key);
    if (it == claims.end()) throw std::runtime_error("The profile claim " + key + " is missing");
    return it->second;
}

// Anything else, "1" or an empty text included, gives none, so that the caller can log it and
// choose what to keep.
std::optional<bool> ReadFlag(const std::string& text) {
    if (Engine::AsciiText::EqualsIgnoreCase(text, "true")) return true;
    if (Engine::AsciiText::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

// A date with its own zone keeps its instant; one without counts as the device's local clock.
bool HasZone(std::string_view text) {
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) return true;
    // The search for a sign starts at the time part, since the hyphens of the date would otherwise
    // pass for an offset. In "T10:00+02:00" the "+" marks a zone; a date without a time has none.
    size_t t = text.find_first_of("Tt ");
    if (t == std::string_view::npos) return false;
    return text.find_first_of("+-", t) != std::string_view::npos;
}

}  // namespace

// Fills the record in claim order and returns false when the profile has no display name yet. A
// missing required claim or an unreadable body throws, by which time earlier fields may already be
// written. Values that are present but cannot be parsed are logged, and most of those fields keep
// what the record held before.
bool UserServerGateway::ReadClaims(std::string_view body, Entity::User& into, const Engine::IClock& clock) {
    std::string error;
    auto claims = Engine::Json::ReadFlatTextObject(body, &error);
    if (!claims) throw std::runtime_error("The profile is not a flat JSON object: " + error);

    into.UserId = Required(*claims, "zelk.claim.profile.user.id");
    into.AvatarUrl = Required(*claims, "zelk.claim.profile.photo");
    auto name = claims->find("zelk.claim.profile.user.displayName");
    // Tested before the remaining required claims, so an unfinished profile that lacks those too
    // is reported as not ready and does not throw.
    if (name == claims->end()) return false;
    into.DisplayName = name->second;
    into.Email = Required(*claims, EmailClaim);
    into.PlayerId = Required(*claims, "zelk.claim.profile.user.playerId");

    const std::string& lives = Required(*claims, "zelk.claim.profile.user.goldenGameLife");
    std::string digits;
    for (char c : lives) {
        // Grouping commas are dropped first: "1,250" is read as 1250.
        if (c != ',') digits.push_back(c);
    }
    int32_t extraLives = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), extraLives);
    // The end check refuses trailing text such as "12x", where the parser stops after 12 without
    // an error. A number too large for 32 bits, such as "3,000,000,000", sets the error code.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        ClassLog.Error("Cannot parse extraLivesData, data: " + lives);
    } else {
        into.ExtraLives = extraLives;
    }

    const std::string& marketing = Required(*claims, "zelk.claim.profile.user.areMarketingMessagesAllowed");
    if (auto flag = ReadFlag(marketing)) {
        into.MarketingMessages = *flag;
    } else {
        ClassLog.Error("Cannot parse marketingMessagesData, data: " + marketing);
    }

    into.HandType = Entity::HandColor::FromName(Required(*claims, "zelk.claim.profile.user.handColor"));

    const std::string& expires = Required(*claims, "zelk.claim.profile.user.friendCodeExpiresOn");
    if (expires == "N/A") {
        into.ReferralExpiresOn.reset();
    } else if (auto date = Entity::IsoDateTime::Parse(expires)) {
        // A local time becomes UTC by subtracting the offset: 10:00 on a device at +2 hours is
        // stored as 08:00.
        into.ReferralExpiresOn = HasZone(expires) ? *date : *date - std::chrono::duration_cast<Entity::TimeSpan>(clock.UtcOffset());
    } else {
        ClassLog.Error("Cannot parse date for ReferralExpiresOn, data: " + expires);
        // An unreadable date clears the field, so no expiry from an earlier record remains.
        into.ReferralExpiresOn.reset();
    }

    auto used = claims->find("zelk.claim.profile.user.usedReferral");
    if (used == claims->end()) {
        // A missing claim counts as already used, whereas an unreadable one leaves the field
        // unchanged.
        into.UsedReferral = true;
    } else if (auto flag = ReadFlag(used->second)) {
        into.UsedReferral = *flag;
    } else {
        ClassLog.Error("Cannot parse usedReferralData, data: " + used->second);
    }
    return true;
}

}  // namespace Korvane::Gateway
