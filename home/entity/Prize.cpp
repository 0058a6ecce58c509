/*
 * Parses the stored award text anew on each call and caches nothing.
 */
#include "home/entity/Prize.h"

#include "engine/core/IsoDateTime.h"

namespace Korvane::Entity {

DateTime Prize::AwardedDate() const { return IsoDateTime::Parse(AwardedOn).value_or(ZeroDateTime); }

}  // namespace Korvane::Entity
