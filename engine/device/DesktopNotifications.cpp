/*
 * Keeps the in-app list and mirrors it to the notification service when there is a bus. Show and
 * Close change the list first and then tell the bus, whose answers come back later through
 * PumpBus. An id on the bus therefore passes through stages: queued until the connection is made,
 * sent but unanswered, then known in serviceIds; Close handles each one differently. A failed
 * connection or a failed Notify call turns the bus off for the rest of the object's life, while
 * the list goes on working.
 */
#include "engine/device/DesktopNotifications.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"DesktopNotifications"};
}  // namespace

namespace {
constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* ObjectPath = "/org/freedesktop/Notifications";
constexpr const char* Interface = "org.freedesktop.Notifications";
}  // namespace

// The bus side: a GLib context of its own, the connection, and the ids the service gave. Asynchronous answers
// hold a weak handle, so an answer that arrives after the owner went does nothing.
struct DesktopNotifications::Bus {
    // The bus holds the lasting strong reference; callbacks hold weak ones and must also check
    // `owner`, because the handle still exists while the destructor runs the last callbacks.
    struct Handle {
        DesktopNotifications* owner = nullptr;
    };

    GMainContext* context = nullptr;
    GDBusConnection* connection = nullptr;
    GCancellable* cancellable = nullptr;
    guint signalSubscription = 0;
    bool connecting = false;
    // Set by OnBusFailed and not cleared again: there is no reconnecting.
    bool failed = false;
    std::shared_ptr<Handle> handle = std::make_shared<Handle>();
    std::map<uint32_t, uint32_t> serviceIds;      // our id -> the service's
    std::vector<std::pair<uint32_t, ShownNotification>> waiting;  // shown before the connection was made
    std::vector<uint32_t> closeWhenKnown;         // closed before the service answered with its id

    // User data of one asynchronous call, allocated with new; the callback takes it back into a
    // unique_ptr, which frees it on every path. The id is ours, or 0 for the connection attempt.
    struct Call {
        std::weak_ptr<Handle> handle;
        uint32_t id = 0;
    };

    explicit Bus(DesktopNotifications& owner) : context(g_main_context_new()), cancellable(g_cancellable_new()) {
        handle->owner = &owner;
    }
    ~Bus() {
        // Cleared before the loop below: the weak pointers still lock at this point, so the null
        // owner is what keeps the callbacks away from an object being destroyed.
        handle->owner = nullptr;
        g_cancellable_cancel(cancellable);
        g_main_context_push_thread_default(context);
        if (connection != nullptr && signalSubscription != 0) {
            // The weak handle given as user data is freed by its own deleter, which GIO may run
            // later from this context; the loop below gives it the chance.
            g_dbus_connection_signal_unsubscribe(connection, signalSubscription);
        }
        // Cancelled calls still deliver their callbacks to this context: run them out before it goes.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
        if (connection != nullptr) g_object_unref(connection);
        g_object_unref(cancellable);
        g_main_context_unref(context);
    }

    // Runs `fn` with this context as the thread's default, so that GIO delivers to it.
    template <class F>
    void Within(F fn) {
        g_main_context_push_thread_default(context);
        fn();
        g_main_context_pop_thread_default(context);
    }

    void Connect(const std::string& address) {
        // While this is set, Notify queues instead of sending.
        connecting = true;
        Within([&] {
            g_dbus_connection_new_for_address(
                address.c_str(),
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, cancellable, &Bus::Connected, new Call{handle, 0});
        });
    }

    static void Connected(GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        GError* error = nullptr;
        // Finished before the owner is checked, since the connection or the error belongs to this
        // callback and has to be released even when the owner has gone.
        GDBusConnection* made = g_dbus_connection_new_for_address_finish(result, &error);
        auto handle = call->handle.lock();
        if (!handle || handle->owner == nullptr) {
            if (made != nullptr) g_object_unref(made);
            if (error != nullptr) g_error_free(error);
            return;
        }
        DesktopNotifications& owner = *handle->owner;
        Bus& bus = *owner.bus;
        bus.connecting = false;
        if (made == nullptr) {
            owner.OnBusFailed(error != nullptr ? error->message : "no connection");
            if (error != nullptr) g_error_free(error);
            return;
        }
        // Takes over the reference that the finish call returned; the destructor releases it.
        bus.connection = made;
        bus.Within([&] {
            // Subscribed before the queue is sent, so that no signal about those notifications is
            // missed. The null member name lets all signals of the interface through; Signal picks
            // by name.
            bus.signalSubscription = g_dbus_connection_signal_subscribe(
                made, Service, Interface, nullptr, ObjectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Bus::Signal,
                new std::weak_ptr<Handle>(bus.handle),
                [](gpointer p) { delete static_cast<std::weak_ptr<Handle>*>(p); });
        });
        auto waiting = std::move(bus.waiting);
        bus.waiting.clear();
        // The connection is set by now, so Notify sends these in their old order rather than
        // queueing them again.
        for (const auto& [id, n] : waiting) bus.Notify(owner.options.appName, id, n.title, n.body);
    }

    // Sends when connected, queues while connecting, and does nothing after a failure, when the
    // notification lives in the in-app list alone.
    void Notify(const std::string& appName, uint32_t id, const std::string& title, const std::string& body) {
        if (failed) return;
        if (connection == nullptr) {
            if (connecting) waiting.push_back({id, ShownNotification{id, title, body}});
            return;
        }
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        // Actions are pairs of key and label; "default" is the key that OnServiceSignal treats as
        // a click.
        g_variant_builder_add(&actions, "s", "default");
        g_variant_builder_add(&actions, "s", "Open");
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        // The 0 replaces no earlier notification, the empty string names no icon and -1 leaves the
        // expiry to the service. Building the value uses up both builders, and the call below
        // takes over the floating result.
        GVariant* parameters = g_variant_new("(susssasa{sv}i)", appName.c_str(), 0u, "", title.c_str(), body.c_str(),
                                             &actions, &hints, -1);
        Within([&] {
            // GIO turns a reply of any type other than "(u)" into an error, so Notified can unpack
            // a reply without checking its type.
            g_dbus_connection_call(connection, Service, ObjectPath, Interface, "Notify", parameters,
                                   G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable, &Bus::Notified,
                                   new Call{handle, id});
        });
    }

    static void Notified(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        auto handle = call->handle.lock();
        // Any error here, a timeout included, counts as a failure of the whole bus. The reply and
        // the error are freed below whether or not the owner still exists.
        if (handle && handle->owner != nullptr) {
            if (reply != nullptr) {
                guint32 serviceId = 0;
                g_variant_get(reply, "(u)", &serviceId);
                handle->owner->OnServiceId(call->id, serviceId);
            } else {
                handle->owner->OnBusFailed(error != nullptr ? error->message : "no answer");
            }
        }
        if (reply != nullptr) g_variant_unref(reply);
        if (error != nullptr) g_error_free(error);
    }

    void CloseOnService(uint32_t serviceId) {
        if (connection == nullptr || failed) return;
        Within([&] {
            g_dbus_connection_call(connection, Service, ObjectPath, Interface, "CloseNotification",
                                   g_variant_new("(u)", serviceId), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, cancellable,
                                   &Bus::Ignored, nullptr);
        });
    }

    // Needs no handle because it touches no owner: it only collects the result. A refused close
    // thus does not mark the bus as failed.
    static void Ignored(GObject* source, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply != nullptr) g_variant_unref(reply);
        if (error != nullptr) g_error_free(error);
    }

    static void Signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                       GVariant* parameters, gpointer data) {
        auto handle = static_cast<std::weak_ptr<Handle>*>(data)->lock();
        if (!handle || handle->owner == nullptr || name == nullptr) return;
        const std::string signal = name;
        // The type is checked first because g_variant_get requires a format that matches the
        // value. With "&s" the text is borrowed from `parameters`, and is copied into a string for
        // the call.
        if (signal == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
            guint32 id = 0;
            const gchar* action = nullptr;
            g_variant_get(parameters, "(u&s)", &id, &action);
            handle->owner->OnServiceSignal(signal, id, action != nullptr ? action : "");
        } else if (signal == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
            guint32 id = 0;
            guint32 reason = 0;
            g_variant_get(parameters, "(uu)", &id, &reason);
            handle->owner->OnServiceSignal(signal, id, {});
        }
    }

    void Pump() {
        Within([&] {
            // FALSE means do not block; the loop runs until nothing is ready, so one pump can
            // deliver several answers.
            while (g_main_context_iteration(context, FALSE)) {
            }
        });
    }
};

// With useBus false the other constructor returns before it looks for an address.
DesktopNotifications::DesktopNotifications() : DesktopNotifications(Options{{}, std::nullopt, false}, nullptr) {}

DesktopNotifications::DesktopNotifications(Options value, MainLoop* loop) : options(std::move(value)) {
    if (!options.useBus) return;
    std::string address;
    // A given address wins over the environment even when it is empty, which then means no bus.
    if (options.busAddress) {
        address = *options.busAddress;
    } else if (const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS"); session != nullptr) {
        address = session;
    }
    if (address.empty()) {
        ClassLog.Info("No session bus: notifications stay in the app");
        return;
    }
    // Stored in the member before connecting, since Connected reaches the bus through the owner.
    bus = std::make_unique<Bus>(*this);
    bus->Connect(address);
    if (loop != nullptr) loop->AddPump(PumpOrder::Network, "DesktopNotifications", [this] { PumpBus(); }).AddTo(subscriptions);
}

DesktopNotifications::~DesktopNotifications() {
    // The pump captures `this`, so it is removed before the bus is taken down.
    subscriptions.Dispose();
    bus.reset();
}

bool DesktopNotifications::UsesBus() const { return bus != nullptr && !bus->failed; }

uint32_t DesktopNotifications::ServiceId(uint32_t id) const {
    if (!bus) return 0;
    auto it = bus->serviceIds.find(id);
    return it == bus->serviceIds.end() ? 0 : it->second;
}

void DesktopNotifications::PumpBus() {
    if (bus) bus->Pump();
}

uint32_t DesktopNotifications::Show(const std::string& title, const std::string& body) {
    // Ids start at 1, which leaves 0 free to mean "none" in ServiceId and OnServiceSignal.
    const uint32_t id = ++lastId;
    shown.push_back({id, title, body});
    if (bus) bus->Notify(options.appName, id, title, body);
    return id;
}

void DesktopNotifications::Close(uint32_t id) {
    if (!Remove(id)) return;
    if (bus) {
        if (auto it = bus->serviceIds.find(id); it != bus->serviceIds.end()) {
            bus->CloseOnService(it->second);
            // Forgotten at once, so the service's own NotificationClosed for it finds no id and
            // onClosed does not fire a second time.
            bus->serviceIds.erase(it);
        } else {
            // An unchanged queue size means the notification was not waiting there. Say id 3 was
            // sent and has no answer: it goes into closeWhenKnown, and when the service answers
            // with 41, OnServiceId closes 41 and stores nothing. Had 3 still been queued, removing
            // it would be enough, as the service never heard of it.
            const size_t before = bus->waiting.size();
            std::erase_if(bus->waiting, [id](const auto& entry) { return entry.first == id; });
            // Sent but not answered yet: closed on the service as soon as its id arrives.
            if (bus->waiting.size() == before && !bus->failed) bus->closeWhenKnown.push_back(id);
        }
    }
    onClosed.OnNext(id);
}

void DesktopNotifications::Click(uint32_t id) {
    if (!Remove(id)) return;
    // As in Close, dropping the mapping keeps a later NotificationClosed from reporting the same
    // end again.
    if (bus) bus->serviceIds.erase(id);
    onClicked.OnNext(id);
    onClosed.OnNext(id);
}

// Close, Click and the service's signals all pass this gate before they raise an event, so an id
// that is already gone raises none.
bool DesktopNotifications::Remove(uint32_t id) {
    auto it = std::find_if(shown.begin(), shown.end(), [id](const ShownNotification& n) { return n.id == id; });
    if (it == shown.end()) return false;
    shown.erase(it);
    return true;
}

void DesktopNotifications::OnServiceId(uint32_t id, uint32_t serviceId) {
    if (auto it = std::find(bus->closeWhenKnown.begin(), bus->closeWhenKnown.end(), id);
        it != bus->closeWhenKnown.end()) {
        bus->closeWhenKnown.erase(it);
        bus->CloseOnService(serviceId);
        return;
    }
    bus->serviceIds[id] = serviceId;
}

void DesktopNotifications::OnServiceSignal(const std::string& signal, uint32_t serviceId, const std::string& action) {
    uint32_t id = 0;
    // The map runs from our id to the service's, so the way back is a search; a signal for an id
    // that is not ours leaves 0 and is dropped.
    for (const auto& [ours, theirs] : bus->serviceIds) {
        if (theirs == serviceId) id = ours;
    }
    if (id == 0) return;
    if (signal == "ActionInvoked") {
        if (action == "default") Click(id);
        return;
    }
    bus->serviceIds.erase(id);
    if (Remove(id)) onClosed.OnNext(id);
}

void DesktopNotifications::OnBusFailed(const std::string& why) {
    // Several calls may fail for the same cause; the first one gives the warning and the rest are
    // ignored.
    if (bus->failed) return;
    bus->failed = true;
    bus->waiting.clear();
    ClassLog.Warning("No notification service on the bus (" + why + "); notifications stay in the app");
}

}  // namespace Engine
