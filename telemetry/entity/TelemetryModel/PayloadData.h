#pragma once
#include <string>

namespace Korvane::Entity::TelemetryModel {

// The "data" member of an envelope: the kind's name and its payload.
template <class BaseData>
struct PayloadData {
    std::string baseType{BaseData::kType};
    BaseData baseData;
};

}  // namespace Korvane::Entity::TelemetryModel
