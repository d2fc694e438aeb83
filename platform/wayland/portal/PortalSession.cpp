#include "PortalSession.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <algorithm>

namespace tavrin::wayland {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr int kCallTimeoutMs = 5000;
constexpr std::uint32_t kDevicePointer = 2;
constexpr std::uint32_t kCursorHidden = 1;
constexpr std::uint32_t kCursorMetadata = 4;
constexpr std::uint32_t kPersistUntilRevoked = 2;

const char* kNotAllowed = "Screen sharing was not allowed";

// The text of a D-Bus error without its "GDBus.Error:name: " prefix; frees the error.
std::string TakeMessage(GError* error) {
    if (!error) return "unknown error";
    g_dbus_error_strip_remote_error(error);
    std::string text = error->message ? error->message : "unknown error";
    g_error_free(error);
    return text;
}

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 600000));
}

std::uint32_t ReadUint(GDBusConnection* bus, const char* interface, const char* property) {
    GVariant* reply = g_dbus_connection_call_sync(bus, kPortalName, kPortalPath, "org.freedesktop.DBus.Properties",
                                                  "Get", g_variant_new("(ss)", interface, property),
                                                  G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                                  nullptr, nullptr);
    if (!reply) return 0;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    std::uint32_t result = g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32) ? g_variant_get_uint32(value) : 0;
    g_variant_unref(value);
    g_variant_unref(reply);
    return result;
}

// Pushes the session's context as the thread's default while it lives, so signal subscriptions
// made and dispatched in its scope belong to that context.
class ContextScope {
public:
    explicit ContextScope(GMainContext* context) : context_(context) { g_main_context_push_thread_default(context_); }
    ~ContextScope() { g_main_context_pop_thread_default(context_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    GMainContext* context_;
};

}  // namespace

struct PortalSession::Response {
    bool arrived = false;
    std::uint32_t code = 2;
    GVariant* results = nullptr;  // a{sv}, owned
    ~Response() {
        if (results) g_variant_unref(results);
    }
};

PortalSession::PortalSession() : context_(g_main_context_new()) {}

PortalSession::~PortalSession() {
    Close();
    if (bus_) {
        g_dbus_connection_close_sync(bus_, nullptr, nullptr);
        g_object_unref(bus_);
    }
    g_main_context_unref(context_);
}

bool PortalSession::Connect(std::string& error) {
    if (bus_ && offer_.found) return true;
    // A bus whose portal did not answer before is asked again: it may have started since.
    if (bus_) {
        g_dbus_connection_close_sync(bus_, nullptr, nullptr);
        g_object_unref(bus_);
        bus_ = nullptr;
    }
    offer_ = PortalOffer{};
    GError* gerror = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &gerror);
    if (!address) {
        error = "No session bus: " + TakeMessage(gerror);
        return false;
    }
    // A connection of its own: the program's other D-Bus users never see its signals, and its
    // exit-on-close stays off, so a bus that goes away is an error here, not the program's end.
    bus_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &gerror);
    g_free(address);
    if (!bus_) {
        error = "The session bus did not answer: " + TakeMessage(gerror);
        return false;
    }
    std::string unique = g_dbus_connection_get_unique_name(bus_);
    if (!unique.empty() && unique[0] == ':') unique.erase(0, 1);
    std::replace(unique.begin(), unique.end(), '.', '_');
    sender_ = unique;

    // The first call starts the portal when the bus can activate it.
    GVariant* pong = g_dbus_connection_call_sync(bus_, kPortalName, kPortalPath, "org.freedesktop.DBus.Peer", "Ping",
                                                 nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs * 2,
                                                 nullptr, nullptr);
    offer_.found = pong != nullptr;
    if (pong) g_variant_unref(pong);
    offer_.screenCastVersion = offer_.found ? ReadUint(bus_, kScreenCast, "version") : 0;
    offer_.remoteDesktopVersion = offer_.found ? ReadUint(bus_, kRemoteDesktop, "version") : 0;
    if (offer_.screenCastVersion > 0) {
        offer_.sourceTypes = ReadUint(bus_, kScreenCast, "AvailableSourceTypes");
        offer_.cursorModes = offer_.screenCastVersion >= 2 ? ReadUint(bus_, kScreenCast, "AvailableCursorModes") : 0;
    }
    if (offer_.remoteDesktopVersion > 0) offer_.deviceTypes = ReadUint(bus_, kRemoteDesktop, "AvailableDeviceTypes");
    if (!offer_.found) {
        error = "The desktop portal is not running";
        return false;
    }
    return true;
}

bool PortalSession::SessionRequest(const char* interface, const char* method, bool withParentWindow,
                                  const std::function<void(GVariantBuilder*)>& addOptions,
                                  std::chrono::steady_clock::time_point deadline, Response& response,
                                  std::string& error) {
    const std::string token = NextToken();
    GVariantBuilder opts;
    g_variant_builder_init(&opts, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&opts, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    if (addOptions) addOptions(&opts);
    GVariant* parameters = withParentWindow ? g_variant_new("(osa{sv})", sessionHandle_.c_str(), "", &opts)
                                            : g_variant_new("(oa{sv})", sessionHandle_.c_str(), &opts);
    if (Request(interface, method, token, parameters, deadline, response, error)) return true;
    Close();
    return false;
}

std::string PortalSession::NextToken() {
    return "tavrin" + std::to_string(getpid()) + "_" + std::to_string(++tokenCounter_);
}

bool PortalSession::Request(const char* interface, const char* method, const std::string& token,
                            GVariant* parameters, std::chrono::steady_clock::time_point deadline,
                            Response& response, std::string& error) {
    ContextScope scope(context_);
    const std::string path = "/org/freedesktop/portal/desktop/request/" + sender_ + "/" + token;
    auto onResponse = [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer data) {
        auto* r = static_cast<Response*>(data);
        if (r->arrived) return;
        g_variant_get(parameters, "(u@a{sv})", &r->code, &r->results);
        r->arrived = true;
    };
    // Subscribed before the call: the answer may come before the call returns.
    const unsigned subscription = g_dbus_connection_signal_subscribe(
        bus_, kPortalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, onResponse,
        &response, nullptr);
    GError* gerror = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus_, kPortalName, kPortalPath, interface, method, parameters,
                                                  G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
                                                  std::max(RemainingMs(deadline), 1), nullptr, &gerror);
    if (!reply) {
        g_dbus_connection_signal_unsubscribe(bus_, subscription);
        error = std::string("The desktop portal refused ") + method + ": " + TakeMessage(gerror);
        return false;
    }
    g_variant_unref(reply);

    bool timedOut = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(RemainingMs(deadline)));
    g_source_set_callback(
        timer, [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut, nullptr);
    g_source_attach(timer, context_);
    while (!response.arrived && !timedOut) g_main_context_iteration(context_, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_dbus_connection_signal_unsubscribe(bus_, subscription);
    while (g_main_context_iteration(context_, FALSE)) {
    }

    if (!response.arrived) {
        // Nobody answered the dialog in time: take it down so it does not linger.
        GVariant* closed = g_dbus_connection_call_sync(bus_, kPortalName, path.c_str(), "org.freedesktop.portal.Request",
                                                       "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                       kCallTimeoutMs, nullptr, nullptr);
        if (closed) g_variant_unref(closed);
        error = "The screen-sharing dialog was not answered in time";
        return false;
    }
    if (response.code != 0) {
        error = kNotAllowed;
        return false;
    }
    return true;
}

bool PortalSession::CreateSession(const char* interface, std::chrono::steady_clock::time_point deadline,
                                 std::string& error) {
    Response response;
    const std::string token = NextToken();
    GVariantBuilder opts;
    g_variant_builder_init(&opts, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&opts, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&opts, "{sv}", "session_handle_token", g_variant_new_string(NextToken().c_str()));
    if (!Request(interface, "CreateSession", token, g_variant_new("(a{sv})", &opts), deadline, response, error))
        return false;
    // A string in the portals of today, an object path in some: either names the session.
    GVariant* handle = response.results ? g_variant_lookup_value(response.results, "session_handle", nullptr) : nullptr;
    if (handle && (g_variant_is_of_type(handle, G_VARIANT_TYPE_STRING) ||
                   g_variant_is_of_type(handle, G_VARIANT_TYPE_OBJECT_PATH)))
        sessionHandle_ = g_variant_get_string(handle, nullptr);
    if (handle) g_variant_unref(handle);
    if (sessionHandle_.empty() || !g_variant_is_object_path(sessionHandle_.c_str())) {
        sessionHandle_.clear();
        error = "The desktop portal made no session";
        return false;
    }
    closedByDesktop_ = false;
    ContextScope scope(context_);
    closedSubscription_ = g_dbus_connection_signal_subscribe(
        bus_, kPortalName, "org.freedesktop.portal.Session", "Closed", sessionHandle_.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer self) {
            static_cast<PortalSession*>(self)->closedByDesktop_ = true;
        },
        this, nullptr);
    return true;
}

bool PortalSession::SelectSources(const PortalStartOptions& options, bool persist,
                                  std::chrono::steady_clock::time_point deadline, std::string& error) {
    // Only source types the portal offers: it refuses the request for any other.
    std::uint32_t types = options.sourceTypes;
    if (offer_.sourceTypes != 0 && (types & offer_.sourceTypes) != 0) types &= offer_.sourceTypes;
    Response response;
    return SessionRequest(
        kScreenCast, "SelectSources", false,
        [&](GVariantBuilder* opts) {
            g_variant_builder_add(opts, "{sv}", "types", g_variant_new_uint32(types));
            g_variant_builder_add(opts, "{sv}", "multiple", g_variant_new_boolean(FALSE));
            const std::uint32_t mode = options.cursorMetadata ? kCursorMetadata : kCursorHidden;
            if (offer_.screenCastVersion >= 2 && (offer_.cursorModes & mode) != 0)
                g_variant_builder_add(opts, "{sv}", "cursor_mode", g_variant_new_uint32(mode));
            if (!persist) return;
            g_variant_builder_add(opts, "{sv}", "persist_mode", g_variant_new_uint32(kPersistUntilRevoked));
            if (!options.restoreToken.empty())
                g_variant_builder_add(opts, "{sv}", "restore_token", g_variant_new_string(options.restoreToken.c_str()));
        },
        deadline, response, error);
}

bool PortalSession::ReadStarted(const Response& response, PortalStream& stream, std::string& error) {
    GVariantIter* streams = nullptr;
    bool haveStream = false;
    if (response.results && g_variant_lookup(response.results, "streams", "a(ua{sv})", &streams)) {
        std::uint32_t node = 0;
        GVariant* properties = nullptr;
        // The last stream is the one the desktop started last.
        while (g_variant_iter_next(streams, "(u@a{sv})", &node, &properties)) {
            stream.nodeId = node;
            gint32 w = 0, h = 0, x = 0, y = 0;
            stream.size = g_variant_lookup(properties, "size", "(ii)", &w, &h) ? Size{w, h} : Size{};
            stream.position.reset();
            if (g_variant_lookup(properties, "position", "(ii)", &x, &y)) stream.position = Point{x, y};
            std::uint32_t type = 0;
            stream.sourceType = g_variant_lookup(properties, "source_type", "u", &type) ? type : 0;
            g_variant_unref(properties);
            haveStream = true;
        }
        g_variant_iter_free(streams);
    }
    if (!haveStream) {
        Close();
        error = "The desktop shared no screen";
        return false;
    }
    const gchar* restore = nullptr;
    if (response.results && g_variant_lookup(response.results, "restore_token", "&s", &restore))
        stream.restoreToken = restore;
    return true;
}

bool PortalSession::Start(const PortalStartOptions& options, std::chrono::steady_clock::time_point deadline,
                          PortalStream& stream, std::string& error) {
    stream = PortalStream{};
    if (!bus_ && !Connect(error)) return false;
    if (offer_.screenCastVersion == 0) {
        error = "The desktop portal offers no screen cast";
        return false;
    }
    if (offer_.remoteDesktopVersion == 0) {
        error = "The desktop portal offers no remote control";
        return false;
    }
    if (offer_.deviceTypes != 0 && (offer_.deviceTypes & kDevicePointer) == 0) {
        error = "The desktop portal offers no pointer control";
        return false;
    }
    Close();
    if (!CreateSession(kRemoteDesktop, deadline, error)) return false;

    // Persisting belongs to the remote-desktop request from its version 2 on; before that the
    // portal refuses a remote-desktop session that asks for it.
    const bool persist = options.persist && offer_.remoteDesktopVersion >= 2;
    Response devicesChosen;
    const bool devicesAsked = SessionRequest(
        kRemoteDesktop, "SelectDevices", false,
        [&](GVariantBuilder* opts) {
            g_variant_builder_add(opts, "{sv}", "types", g_variant_new_uint32(kDevicePointer));
            if (!persist) return;
            g_variant_builder_add(opts, "{sv}", "persist_mode", g_variant_new_uint32(kPersistUntilRevoked));
            if (!options.restoreToken.empty())
                g_variant_builder_add(opts, "{sv}", "restore_token", g_variant_new_string(options.restoreToken.c_str()));
        },
        deadline, devicesChosen, error);
    if (!devicesAsked) return false;
    if (!SelectSources(options, false, deadline, error)) return false;
    Response response;
    if (!SessionRequest(kRemoteDesktop, "Start", true, nullptr, deadline, response, error)) return false;
    std::uint32_t devices = 0;
    if (response.results) g_variant_lookup(response.results, "devices", "u", &devices);
    // Without the pointer (the user unticked control in the dialog) the screen is still shared:
    // the caller decides what reading alone is worth.
    stream.devices = devices;
    return ReadStarted(response, stream, error);
}

bool PortalSession::StartScreenCast(const PortalStartOptions& options, std::chrono::steady_clock::time_point deadline,
                                    PortalStream& stream, std::string& error) {
    stream = PortalStream{};
    if (!bus_ && !Connect(error)) return false;
    if (offer_.screenCastVersion == 0) {
        error = "The desktop portal offers no screen cast";
        return false;
    }
    Close();
    if (!CreateSession(kScreenCast, deadline, error)) return false;
    // The screen-cast request persists from its version 4 on.
    if (!SelectSources(options, options.persist && offer_.screenCastVersion >= 4, deadline, error)) return false;
    Response response;
    if (!SessionRequest(kScreenCast, "Start", true, nullptr, deadline, response, error)) return false;
    return ReadStarted(response, stream, error);
}

int PortalSession::OpenPipeWireRemote(std::string& error) {
    if (sessionHandle_.empty()) {
        error = "No screen-sharing session";
        return -1;
    }
    GVariantBuilder opts;
    g_variant_builder_init(&opts, G_VARIANT_TYPE_VARDICT);
    GUnixFDList* fds = nullptr;
    GError* gerror = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus_, kPortalName, kPortalPath, kScreenCast, "OpenPipeWireRemote",
        g_variant_new("(oa{sv})", sessionHandle_.c_str(), &opts), G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, &fds, nullptr, &gerror);
    if (!reply) {
        error = "The desktop portal gave no PipeWire connection: " + TakeMessage(gerror);
        return -1;
    }
    gint32 index = -1;
    g_variant_get(reply, "(h)", &index);
    g_variant_unref(reply);
    const int fd = fds ? g_unix_fd_list_get(fds, index, &gerror) : -1;
    if (fds) g_object_unref(fds);
    if (fd < 0) {
        error = "The desktop portal gave no PipeWire connection: " + TakeMessage(gerror);
        return -1;
    }
    return fd;
}

bool PortalSession::MovePointer(std::uint32_t nodeId, double x, double y, std::string& error) {
    if (!Alive()) {
        error = "The screen-sharing session has ended";
        return false;
    }
    GVariantBuilder opts;
    g_variant_builder_init(&opts, G_VARIANT_TYPE_VARDICT);
    GError* gerror = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kPortalName, kPortalPath, kRemoteDesktop, "NotifyPointerMotionAbsolute",
        g_variant_new("(oa{sv}udd)", sessionHandle_.c_str(), &opts, nodeId, x, y), nullptr, G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, nullptr, &gerror);
    if (!reply) {
        error = TakeMessage(gerror);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

bool PortalSession::Button(int linuxButtonCode, bool down, std::string& error) {
    if (!Alive()) {
        error = "The screen-sharing session has ended";
        return false;
    }
    GVariantBuilder opts;
    g_variant_builder_init(&opts, G_VARIANT_TYPE_VARDICT);
    GError* gerror = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kPortalName, kPortalPath, kRemoteDesktop, "NotifyPointerButton",
        g_variant_new("(oa{sv}iu)", sessionHandle_.c_str(), &opts, linuxButtonCode, down ? 1u : 0u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &gerror);
    if (!reply) {
        error = TakeMessage(gerror);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

void PortalSession::Dispatch() {
    ContextScope scope(context_);
    while (g_main_context_iteration(context_, FALSE)) {
    }
}

bool PortalSession::Alive() {
    if (sessionHandle_.empty()) return false;
    Dispatch();
    return !closedByDesktop_;
}

void PortalSession::Close() {
    if (closedSubscription_) {
        g_dbus_connection_signal_unsubscribe(bus_, closedSubscription_);
        closedSubscription_ = 0;
    }
    if (!sessionHandle_.empty() && !closedByDesktop_) {
        GVariant* reply = g_dbus_connection_call_sync(bus_, kPortalName, sessionHandle_.c_str(),
                                                      "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
        if (reply) g_variant_unref(reply);
    }
    sessionHandle_.clear();
    Dispatch();
}

}  // namespace tavrin::wayland
