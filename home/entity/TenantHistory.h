#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

namespace Korvane::Entity::Game {

// One tenant of a joined private contest and the device's local time of the last join with it.
struct TenantHistory {
    std::string tenantId;
    LocalDateTime timeStamp;
    bool operator==(const TenantHistory&) const = default;
};

// The remembered tenants in the order of their first join. Stored as
// {"tenantHistory":[{"tenantId":...,"timeStamp":"2021-06-12T22:00:00+02:00"}]}.
struct TenantHistoryCollection {
    std::vector<TenantHistory> tenantHistory;

    // An unreadable text, or one without a list, is an empty history; unreadable entries are left out.
    static TenantHistoryCollection Read(std::string_view text);
    std::string Write() const;
};

}  // namespace Korvane::Entity::Game
