/*
 * Holds the non-template half of the binding tables: naming types, running rows and listing them.
 * A row without a bind function is skipped by BindRows and BoundTypes but kept by RowNames, so the
 * two lists can differ in length.
 */
#include "app/installers/BindingRow.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/TaggedLog.h"

namespace Korvane::Delivery::Installers {

std::string ShortTypeName(const std::type_index& type) {
    std::string full = Engine::TypeDisplayName(type);
    size_t depth = 0, cut = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>' && depth > 0) --depth;
        // Only a `::` outside angle brackets moves the cut. In `A::Pool<B::C>` the first one sets
        // it to 3, the second is met at depth 1 and ignored, and `Pool<B::C>` remains.
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

void ReportMissingInstance(const std::string& installer, const std::string& type) {
    Engine::TaggedLog(installer).Error("No object was set for " + type + "; it is not bound");
}

void BindRows(Engine::Container& container, const std::vector<BindingRow>& rows) {
    for (const auto& row : rows) {
        if (row.IsPending()) continue;
        Engine::RunGuarded("BindRows", [&] { row.bind(container); });
    }
}

std::vector<std::string> RowNames(const std::vector<BindingRow>& rows) {
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const auto& row : rows) names.push_back(row.name);
    return names;
}

std::vector<std::string> BoundTypes(const std::vector<BindingRow>& rows) {
    std::vector<std::string> types;
    for (const auto& row : rows) {
        if (!row.IsPending()) types.push_back(row.boundType);
    }
    return types;
}

}  // namespace Korvane::Delivery::Installers
