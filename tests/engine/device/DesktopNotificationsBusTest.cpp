// The desktop notification area on a private session bus (a dbus-daemon run by the test) with a fake
// notification service in the test process.
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/device/DesktopNotifications.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

// POSIX leaves it to the program to declare this variable. It is passed on so that the daemon gets
// the test's environment, PATH included.
extern char** environ;

namespace {

// A dbus-daemon of the test's own, listening in a temporary folder.
class PrivateBus {
public:
    // Writes the configuration, starts the daemon and waits for the address it prints. Each early
    // return leaves the address empty, which Started reports as false, so a machine without the
    // daemon skips the tests and does not fail them.
    PrivateBus() {
        const auto config = folder.Path() / "bus.conf";
        // The socket lies in the temporary folder, so the user's own session bus is never touched.
        // The policy lets clients own names and send to each other, which the fake service needs.
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the daemon reads it.
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                 "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:dir="
                              << folder.Path().string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        // out[0] is the end the test reads from, out[1] the end that becomes the daemon's standard
        // output.
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child, in the order they are added, before the daemon starts.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string configArg = "--config-file=" + config.string();
        // The array points into configArg, which must live until the spawn call, and ends with the
        // null pointer that the call requires. The casts are needed only because the C interface
        // takes non-const pointers.
        std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), const_cast<char*>(configArg.c_str()),
                                   const_cast<char*>("--nofork"), const_cast<char*>("--print-address"), nullptr};
        // Finds the daemon through PATH. The result is 0 or an error number, and errno is not
        // used.
        const int rc = ::posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's copy of the write end is already closed here. If it stayed open, the read
        // below could not see the end of the output when the daemon exits early.
        if (rc != 0) {
            // After a failed spawn the content of pid is not defined, so it is reset to keep the
            // destructor from signalling some other process.
            pid = -1;
            ::close(out[0]);
            return;
        }
        // The daemon prints its address as its first line (test set-up: a short blocking wait is fine).
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        // One read may bring only part of the line, so pieces are joined until a newline appears.
        // Each round waits at most 5 s; a timeout or a poll error ends the loop.
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 5000) > 0) {
            char buffer[256];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            // 0 means that the output was closed, a negative value that the read failed.
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        ::close(out[0]);
        // Cuts off the newline. If nothing was read, the address stays empty and the bus counts as
        // not started.
        address = line.substr(0, line.find('\n'));
    }
    ~PrivateBus() {
        // The guard matters: kill with -1 would signal every process the user may signal. Waiting
        // after SIGTERM collects the child, so it does not stay behind as a zombie.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    bool Started() const { return !address.empty(); }

    // Destroyed only after the destructor's body has run, so the folder with the socket and the
    // configuration is there until the daemon has ended.
    TestSupport::TempFolder folder;
    pid_t pid = -1;
    std::string address;
};

// The freedesktop notification service, recording what it is asked and emitting its signals on demand.
class FakeNotificationService {
public:
    // Gives the service a main context of its own. GDBus delivers method calls to the context that
    // is the thread's default when the object is registered, so it is pushed for the length of the
    // constructor. The service then answers only inside Pump, which lets a test decide when a
    // reply is sent.
    explicit FakeNotificationService(const std::string& address) : context(g_main_context_new()) {
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        // If the connection failed, the service stays without an object or a name on the bus.
        if (connection != nullptr) {
            static const char* xml =
                "<node><interface name='org.freedesktop.Notifications'>"
                "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
                "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
                "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
                "<arg type='u' direction='out'/></method>"
                "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
                "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
                "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
                "</interface></node>";
            // GDBus checks incoming calls against this description, so its argument types must
            // agree with the formats that MethodCall unpacks and returns.
            node = g_dbus_node_info_new_for_xml(xml, nullptr);
            static const GDBusInterfaceVTable vtable = {&FakeNotificationService::MethodCall, nullptr, nullptr, {}};
            // The object is registered before the name is requested, so a client that sees the
            // name finds the object behind it. The address of this service is handed over as user
            // data, so the service must not be moved.
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0],
                                              &vtable, this, nullptr, nullptr);
            GVariant* owned = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            // The call returns a reference that belongs to the caller. The number inside, which
            // tells whether the name was granted, is not looked at.
            if (owned != nullptr) g_variant_unref(owned);
        }
        if (error != nullptr) g_error_free(error);
        g_main_context_pop_thread_default(context);
    }
    ~FakeNotificationService() {
        // The connection is released first and the context is pumped afterwards, so work still
        // queued there can run before the context itself is released.
        if (connection != nullptr) g_object_unref(connection);
        if (node != nullptr) g_dbus_node_info_unref(node);
        Pump();
        g_main_context_unref(context);
    }

    void Pump() {
        g_main_context_push_thread_default(context);
        // FALSE means do not wait: the loop handles what is ready and ends when nothing more was
        // dispatched.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
    }
    void Emit(const char* signal, GVariant* parameters) {
        // The null destination makes this a broadcast, heard by each client that subscribed to the
        // signal. The call takes over the floating reference of the new variant, so callers need
        // not free it.
        g_dbus_connection_emit_signal(connection, nullptr, "/org/freedesktop/Notifications",
                                      "org.freedesktop.Notifications", signal, parameters, nullptr);
        // Pushes the signal out before returning, so that it does not depend on a later Pump.
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    }

    struct Notified {
        std::string app, title, body;
        std::vector<std::string> actions;
        uint32_t id;
    };
    std::vector<Notified> notified;
    std::vector<uint32_t> closed;

private:
    // GDBus calls this through a plain C function pointer, so it is static and gets its service
    // back from the user data.
    static void MethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto& self = *static_cast<FakeNotificationService*>(data);
        if (std::string(method) == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *title = nullptr, *body = nullptr;
            guint32 replaces = 0;
            gint32 timeout = 0;
            GVariantIter* actions = nullptr;
            GVariant* hints = nullptr;
            // The "&s" strings point into the parameters and are valid only while those live,
            // which is why they are copied below. The action iterator and the hints are owned here
            // and have to be released.
            g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &title, &body, &actions,
                          &hints, &timeout);
            // Ids follow the number of calls so far: 100, 101, 102. They are thus distinct and
            // never 0, the value that the tests read as not answered yet.
            Notified n{app, title, body, {}, static_cast<uint32_t>(self.notified.size() + 100)};
            const gchar* action = nullptr;
            while (g_variant_iter_next(actions, "&s", &action)) n.actions.emplace_back(action);
            g_variant_iter_free(actions);
            g_variant_unref(hints);
            self.notified.push_back(n);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", n.id));
        } else {
            // The description declares only two methods, so whatever is not Notify is
            // CloseNotification.
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            self.closed.push_back(id);
            g_dbus_method_invocation_return_value(invocation, nullptr);
            // Announces the closing after the reply, as a real service does. The area therefore
            // hears back about a closing that it asked for itself, and must not report it twice.
            self.Emit("NotificationClosed", g_variant_new("(uu)", id, 3u));
        }
    }

    GMainContext* context;
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
};

class DesktopNotificationsBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on a valid
        // bus address.
        if (!bus.Started()) GTEST_SKIP() << "dbus-daemon is not available";
    }
    // Pumps both sides until done() holds, for at most two seconds of real time.
    bool PumpUntil(FakeNotificationService* service, Engine::DesktopNotifications& area,
                   const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        // The condition is checked before the time limit, so one that already holds returns
        // without pumping.
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) return false;
            // The service may be null, for the test in which nobody answers on the bus.
            if (service != nullptr) service->Pump();
            area.PumpBus();
            // Messages pass through the daemon, a separate process that needs time to forward
            // them; the pause also keeps this loop from using a full core.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    Engine::DesktopNotifications::Options OnBus() const {
        Engine::DesktopNotifications::Options options;
        options.busAddress = bus.address;
        return options;
    }

    TestSupport::LogCapture logs;
    PrivateBus bus;
};

TEST_F(DesktopNotificationsBusTest, ShowsOnTheServiceAndTakesItsClicksAndClosings) {
    // Made before the area, so that the service's name is already on the bus when the area looks
    // for it.
    FakeNotificationService service(bus.address);
    Engine::DesktopNotifications area(OnBus(), nullptr);
    std::vector<std::string> events;
    auto a = area.OnClicked().Subscribe([&](uint32_t id) { events.push_back("clicked " + std::to_string(id)); });
    auto b = area.OnClosed().Subscribe([&](uint32_t id) { events.push_back("closed " + std::to_string(id)); });

    const uint32_t first = area.Show("You won", "Claim your prize");
    const uint32_t second = area.Show("Contest", "Lobby open");
    const uint32_t third = area.Show("Reminder", "Check out the prize");
    // Waiting for the last one is enough, since the service takes the calls in the order they were
    // sent.
    ASSERT_TRUE(PumpUntil(&service, area, [&] { return area.ServiceId(third) != 0; })) << logs.AllText();
    ASSERT_EQ(service.notified.size(), 3u);
    EXPECT_EQ(service.notified[0].app, "Korvane");
    EXPECT_EQ(service.notified[0].title, "You won");
    EXPECT_EQ(service.notified[0].body, "Claim your prize");
    // Actions travel as pairs of key and label: the key "default" comes back in ActionInvoked, and
    // "Open" is the text shown.
    EXPECT_EQ(service.notified[0].actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(area.Shown().size(), 3u) << "the in-app list holds them too";
    EXPECT_TRUE(area.UsesBus());

    // The signal carries the service's id, while the events must carry the id that Show returned.
    // A click also closes the notification, so two events are expected from one signal.
    service.Emit("ActionInvoked", g_variant_new("(us)", area.ServiceId(first), "default"));
    ASSERT_TRUE(PumpUntil(&service, area, [&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"clicked " + std::to_string(first), "closed " + std::to_string(first)}));

    // Read before Close, because the area may drop the link between the two ids once the
    // notification is closed.
    const uint32_t closing = area.ServiceId(second);
    area.Close(second);
    ASSERT_TRUE(PumpUntil(&service, area, [&] { return !service.closed.empty(); }));
    EXPECT_EQ(service.closed, std::vector<uint32_t>{closing});

    service.Emit("NotificationClosed", g_variant_new("(uu)", area.ServiceId(third), 2u));  // dismissed by the user
    ASSERT_TRUE(PumpUntil(&service, area, [&] { return area.Shown().empty(); }));
    // The second was closed by the app and then confirmed by the service's own signal, yet it
    // appears once. The third was closed by the service alone.
    EXPECT_EQ(events, (std::vector<std::string>{"clicked " + std::to_string(first), "closed " + std::to_string(first),
                                                "closed " + std::to_string(second), "closed " + std::to_string(third)}))
        << "each closing is heard once";
}

TEST_F(DesktopNotificationsBusTest, ANotificationClosedBeforeTheServiceAnsweredIsClosedThere) {
    FakeNotificationService service(bus.address);
    Engine::DesktopNotifications area(OnBus(), nullptr);
    // Waits for one full round trip, so the connection is up and the next notification goes out
    // with a single PumpBus.
    const uint32_t warmUp = area.Show("Connected", "");
    ASSERT_TRUE(PumpUntil(&service, area, [&] { return area.ServiceId(warmUp) != 0; }));
    const uint32_t id = area.Show("Soon gone", "");
    area.PumpBus();  // sent, not answered yet
    // The service has not been pumped since the call was sent, so the area has no service id to
    // close yet. It has to remember the closing and send it when the answer arrives.
    area.Close(id);
    ASSERT_TRUE(PumpUntil(&service, area, [&] { return !service.closed.empty(); }));
    // The last notification the service received is "Soon gone", so its id must be the one closed,
    // not that of the first.
    EXPECT_EQ(service.closed.back(), service.notified.back().id);
}

TEST_F(DesktopNotificationsBusTest, WithoutAServiceOnTheBusNotificationsStayInTheApp) {
    Engine::DesktopNotifications area(OnBus(), nullptr);
    const uint32_t id = area.Show("You won", "Claim your prize");
    // The bus itself works, but nobody owns the notification name. The area finds this out only
    // while pumping and then turns away from the bus.
    ASSERT_TRUE(PumpUntil(nullptr, area, [&] { return !area.UsesBus(); }));
    EXPECT_TRUE(logs.Contains("[DesktopNotifications] No notification service on the bus"));
    // The notification shown before the failure was noticed must not be lost.
    ASSERT_EQ(area.Shown().size(), 1u);
    std::vector<uint32_t> clicked;
    auto a = area.OnClicked().Subscribe([&](uint32_t n) { clicked.push_back(n); });
    // Clicks inside the app and reports the same id that Show returned, with no service involved.
    area.Click(id);
    EXPECT_EQ(clicked, std::vector<uint32_t>{id});
    // Ids go on rising after the switch, so an old id cannot be mistaken for a new notification.
    EXPECT_GT(area.Show("Next", ""), id);
    // Counted after another Show, which must not log the same warning again.
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u);
}

TEST(DesktopNotificationsNoBusTest, WithoutASessionBusTheInAppListIsAllThereIs) {
    Engine::DesktopNotifications::Options options;
    options.busAddress = "";
    Engine::DesktopNotifications area(options, nullptr);
    // True to the test's name, this holds straight after construction: nothing has to be pumped or
    // waited for before the in-app list is used.
    EXPECT_FALSE(area.UsesBus());
    const uint32_t id = area.Show("T", "B");
    area.Close(id);
    EXPECT_TRUE(area.Shown().empty());
}

}  // namespace
