#pragma once
// The conversation with the desktop portal (org.freedesktop.portal.Desktop on the session bus),
// spoken over GDBus: one RemoteDesktop session with the pointer as its only device and a
// ScreenCast source selection on the same session, started together so the desktop shows one
// dialog, then the PipeWire remote and pointer events on that session. A desktop whose
// remote-desktop session shares only screens (KDE Plasma) is asked for a window in a ScreenCast
// session of its own (StartScreenCast): one PortalSession object per portal session.
//
// Every portal request follows the Request/Response pattern: the caller picks the handle_token,
// so it knows the request's object path and subscribes to its Response signal before the call;
// an answer sent before the call returns is therefore never missed. A response of 1 (the user
// cancelled) or 2 (refused or failed) is "Screen sharing was not allowed".
//
// Threads: one thread at a time, like the backend that owns it. Signals are dispatched only
// while one of its calls runs, on a main context of its own, never on the caller's.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Geometry.h"

struct _GDBusConnection;
struct _GMainContext;
struct _GVariant;
struct _GVariantBuilder;

namespace tavrin::wayland {

// What the portal offers, read from its interfaces' properties; 0 where an interface is missing.
struct PortalOffer {
    bool found = false;                 // org.freedesktop.portal.Desktop answered at all
    std::uint32_t screenCastVersion = 0;
    std::uint32_t remoteDesktopVersion = 0;
    std::uint32_t sourceTypes = 0;      // 1 monitor, 2 window, 4 virtual
    std::uint32_t cursorModes = 0;      // 1 hidden, 2 embedded, 4 metadata
    std::uint32_t deviceTypes = 0;      // 1 keyboard, 2 pointer, 4 touchscreen
};

inline constexpr std::uint32_t kSourceMonitor = 1;
inline constexpr std::uint32_t kSourceWindow = 2;

struct PortalStartOptions {
    bool cursorMetadata = false;  // cursor_mode metadata (4); hidden (1) otherwise
    bool persist = false;         // ask the permission to persist (persist_mode 2) and give the token
    std::string restoreToken;     // the last session's token; empty for none
    std::uint32_t sourceTypes = kSourceMonitor;  // what the user is asked to share
};

struct PortalStream {
    std::uint32_t nodeId = 0;
    Size size;                    // the stream's size as the portal checks pointer positions; may be 0x0
    std::uint32_t sourceType = 0; // kSourceMonitor, kSourceWindow; 0 where the portal does not say
    std::optional<Point> position;  // where the source lies in the desktop's space, where it says
    std::uint32_t devices = 0;    // the devices the user allowed (2: the pointer); 0 when only the screen
    std::string restoreToken;     // the token for the next start (each works once); empty for none
};

class PortalSession {
public:
    PortalSession();
    ~PortalSession();
    PortalSession(const PortalSession&) = delete;
    PortalSession& operator=(const PortalSession&) = delete;

    // Opens a private connection to the session bus and reads what the portal offers. False with
    // `error` set when there is no session bus or no portal.
    bool Connect(std::string& error);
    const PortalOffer& Offer() const { return offer_; }

    // Creates a remote-desktop session, selects the pointer and `options.sourceTypes`, and starts
    // it: the desktop's dialog shows here. `stream` is the last stream the desktop started (the
    // one a desktop that ignores the stream named in a pointer event maps positions to). Gives up
    // at `deadline` (the dialog is closed then). False with `error` set on every failure; the
    // half-made session is closed.
    bool Start(const PortalStartOptions& options, std::chrono::steady_clock::time_point deadline,
               PortalStream& stream, std::string& error);
    // The same for a screen-cast session alone (no pointer): its permission persists where the
    // ScreenCast portal can keep it (version 4 on) and `options.persist` asks it.
    bool StartScreenCast(const PortalStartOptions& options, std::chrono::steady_clock::time_point deadline,
                         PortalStream& stream, std::string& error);
    // The PipeWire remote that shows the session's streams: a new file descriptor the caller owns,
    // or -1 with `error` set.
    int OpenPipeWireRemote(std::string& error);

    // Pointer events on the started session. `x`, `y` are in the stream's coordinates. False with
    // `error` set to the portal's reason when it refuses.
    bool MovePointer(std::uint32_t nodeId, double x, double y, std::string& error);
    bool Button(int linuxButtonCode, bool down, std::string& error);

    // False once the desktop closed the session (the user stopped sharing) or it was never
    // started; reads signals that arrived in the meantime.
    bool Alive();
    void Close();

private:
    struct Response;
    bool Request(const char* interface, const char* method, const std::string& token,
                 _GVariant* parameters, std::chrono::steady_clock::time_point deadline,
                 Response& response, std::string& error);
    // A request on the session: (session, [parent window,] options), the options the handle token
    // and what `addOptions` adds. The session is closed when the request fails.
    bool SessionRequest(const char* interface, const char* method, bool withParentWindow,
                        const std::function<void(_GVariantBuilder*)>& addOptions,
                        std::chrono::steady_clock::time_point deadline, Response& response, std::string& error);
    std::string NextToken();
    // CreateSession on `interface`; subscribes to the session's Closed signal.
    bool CreateSession(const char* interface, std::chrono::steady_clock::time_point deadline, std::string& error);
    bool SelectSources(const PortalStartOptions& options, bool persist,
                       std::chrono::steady_clock::time_point deadline, std::string& error);
    // Reads Start's answer: the streams (the last one into `stream`) and the restore token.
    bool ReadStarted(const Response& response, PortalStream& stream, std::string& error);
    void Dispatch();

    _GDBusConnection* bus_ = nullptr;
    _GMainContext* context_ = nullptr;
    PortalOffer offer_;
    std::string sender_;         // our unique name as request paths spell it: "1_42"
    std::string sessionHandle_;  // empty while no session exists
    unsigned closedSubscription_ = 0;
    bool closedByDesktop_ = false;
    unsigned tokenCounter_ = 0;
};

}  // namespace tavrin::wayland
