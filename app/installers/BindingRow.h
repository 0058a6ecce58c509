#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Container.h"

namespace Korvane::Delivery::Installers {

// The last part of a type's qualified name: "Korvane::Gateway::UrlDownload" -> "UrlDownload"; template
// arguments are kept ("Pool<Korvane::Delivery::CellLeaderboard>").
std::string ShortTypeName(const std::type_index& type);

// One row of a binding table. The tables are the wiring of the whole client: their order is the order in which
// singles are created and initialised, and so the order in which listeners of an app-wide signal run. A class
// that is not written yet keeps its row as Pending, in its place, so that binding it later never shifts the
// others; whoever writes it replaces its Pending row with the binding.
struct BindingRow {
    std::string name;       // the class as the table names it
    std::string boundType;  // the short name of the type the container records for this row (empty: pending)
    std::function<void(Engine::Container&)> bind;

    bool IsPending() const { return !bind; }
};

inline BindingRow Pending(std::string name) { return BindingRow{std::move(name), {}, {}}; }

// One instance per container, created when the container is built, resolved as T and as each interface.
template <class T, class... Interfaces>
BindingRow Single() {
    std::string name = ShortTypeName(typeid(T));
    return BindingRow{name, name, [](Engine::Container& c) { c.BindSingle<T, Interfaces...>(); }};
}

// The same, created on its first resolution.
template <class T, class... Interfaces>
BindingRow LazySingle() {
    std::string name = ShortTypeName(typeid(T));
    return BindingRow{name, name, [](Engine::Container& c) { c.BindLazySingle<T, Interfaces...>(); }};
}

void ReportMissingInstance(const std::string& installer, const std::string& type);

// An existing object (a data asset, an object of the scene) resolved as T only; the container neither creates
// nor disposes it. A row whose object the scene data did not supply binds nothing and logs an error, so the
// classes that need it fail with a clear message rather than resolving nothing silently.
template <class T>
BindingRow Instance(T* object, std::string_view installer) {
    std::string name = ShortTypeName(typeid(T));
    return BindingRow{name, name, [object, name, owner = std::string(installer)](Engine::Container& c) {
                          if (object == nullptr) {
                              ReportMissingInstance(owner, name);
                              return;
                          }
                          c.BindInstance<T>(*object);
                      }};
}

// A row of a nested class, named as the table names it, outer class first ("CellLeaderboard.Pool").
inline BindingRow Named(std::string name, BindingRow row) {
    row.name = name;
    if (!row.IsPending()) row.boundType = std::move(name);
    return row;
}

// Runs every non-pending row in order.
void BindRows(Engine::Container& container, const std::vector<BindingRow>& rows);

// The names of the rows in table order (pending ones included), for comparing with the intended wiring.
std::vector<std::string> RowNames(const std::vector<BindingRow>& rows);
// The types the rows that are not pending record in the container, in order.
std::vector<std::string> BoundTypes(const std::vector<BindingRow>& rows);

}  // namespace Korvane::Delivery::Installers
