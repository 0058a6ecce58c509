/*
 * Creates bound objects, hands them their dependencies, initialises them and tears them down.
 * Build runs CreateAndInject and then Initialize; Find can create and inject objects on demand
 * along the way, which is how one binding reaches another whatever their order. Flags on each
 * binding keep its inject and initialise steps from running twice. Lookups that have no key here
 * go on to the parent.
 */
#include "engine/core/Container.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"
#include "engine/core/TaggedLog.h"

namespace Engine {

std::string TypeDisplayName(const std::type_index& type) {
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied into the string and then
    // released with free. On failure the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return full;
}

namespace {

constexpr TaggedLog ClassLog{"Container"};

std::string ShortName(const std::string& full) {
    // "Korvane::Interactor::LoginUser" -> "LoginUser"; templates keep their arguments.
    size_t depth = 0, cut = 0;
    // Only a "::" outside angle brackets moves the cut, so "A::Box<B::C>" becomes "Box<B::C>".
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}
}  // namespace

Container::Container(std::string name, Container* parent) : name(std::move(name)), parent(parent) {}

Container::~Container() { Dispose(); }

Container::Binding& Container::AddBinding(std::type_index type, Kind kind) {
    // Each binding lives in its own allocation, so the returned reference stays valid when the
    // vector grows. The index is its position in that vector.
    auto b = std::make_unique<Binding>(Binding{bindings.size(), type, kind, {}, {}, {}, {}, {}, nullptr, false, false});
    bindings.push_back(std::move(b));
    return *bindings.back();
}

void Container::Create(Binding& b) {
    if (b.object || !b.create) return;
    b.object = b.create();
    creationOrder.push_back(b.index);
}

void Container::InjectBinding(Binding& b) {
    if (b.injected || !b.inject) return;
    // Set before the call so that two objects that need each other do not recurse forever: the
    // second gets the first one's pointer while the first is still being injected.
    b.injected = true;
    b.inject(b.object, *this);  // MissingBinding passes to Build
}

void Container::InitializeBinding(Binding& b) {
    if (b.initialized || !b.initialize) return;
    b.initialized = true;
    // An exception here is logged and the remaining bindings still get their turn, unlike one
    // thrown while injecting, which fails the build.
    RunGuarded("Container.Initialize", [&] { b.initialize(b.object); });
}

void* Container::Find(const std::type_index& type) {
    auto it = keys.find(type);
    // A key found here hides the parent's, even when its object is still null.
    if (it == keys.end()) return parent ? parent->Find(type) : nullptr;
    Binding& b = *bindings[it->second.binding];
    if (b.kind != Kind::Instance && !disposed) {
        // A single is set up before anybody receives it: created when first needed, then injected.
        if (!b.object && (b.kind == Kind::LazySingle || creating)) Create(b);
        if (b.object && !b.injected) {
            InjectBinding(b);
            // Created after the initialise steps began: it initialises at once.
            if (initialized || initializing) InitializeBinding(b);
        }
    }
    return b.object ? it->second.cast(b.object) : nullptr;
}

std::optional<std::string> Container::CreateAndInject() {
    if (built) return std::nullopt;
    creating = true;
    std::optional<std::string> failure;
    try {
        for (auto& b : bindings) {
            if (b->kind != Kind::Single) continue;
            // Does nothing when an earlier binding's injection has already pulled this one in
            // through Find.
            Create(*b);
            InjectBinding(*b);
        }
    } catch (const MissingBinding& e) {
        failure = ClassLog.Text(name + ": missing binding for " + e.typeName);
    } catch (const std::exception& e) {
        failure = ClassLog.Text(name + ": " + e.what());
    }
    creating = false;
    // `built` stays false after a failure, so Initialize will refuse to run; objects already
    // created remain until Dispose.
    if (failure) {
        Log::Error(*failure);
        return failure;
    }
    built = true;
    return std::nullopt;
}

void Container::Initialize() {
    if (!built || initialized || initializing || disposed) return;
    initializing = true;
    for (auto& b : bindings) {
        // Covers instances and any lazy objects made so far, in binding order. Lazy ones made from
        // now on are initialised by Find.
        if (b->object) InitializeBinding(*b);
    }
    initializing = false;
    initialized = true;
}

std::optional<std::string> Container::Build() {
    if (auto failure = CreateAndInject()) return failure;
    Initialize();
    return std::nullopt;
}

void Container::Dispose() {
    if (disposed) return;
    // Set first, so a nested call returns at once and Find creates nothing new during teardown.
    disposed = true;
    // Reverse binding order among what was created.
    for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
        Binding& b = **it;
        if (b.object && b.dispose && b.kind != Kind::Instance) {
            RunGuarded("Container.Dispose", [&] { b.dispose(b.object); });
        }
    }
    // Destroying waits for a second pass so that an object's dispose step can still use the
    // others. Instance objects are neither disposed nor destroyed here; only the pointer to them
    // is dropped.
    for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
        Binding& b = **it;
        if (b.object && b.destroy && b.kind != Kind::Instance) b.destroy(b.object);
        b.object = nullptr;
    }
    owned.clear();
}

std::vector<std::string> Container::BindingNames() const {
    std::vector<std::string> names;
    for (auto& b : bindings) names.push_back(ShortName(TypeDisplayName(b->type)));
    return names;
}

}  // namespace Engine
