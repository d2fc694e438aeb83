#include "PortalBackend.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <thread>

#include "PipeWireStream.h"
#include "PointerMap.h"
#include "log/Log.h"
#include "PortalSession.h"
#include "RestoreToken.h"

namespace tavrin::wayland {

namespace {

// Linux input event codes, as the portal takes them.
constexpr int kBtnLeft = 272;
constexpr int kBtnRight = 273;
// The compositor's new pointer device may drop its first events before its seat is ready.
constexpr auto kWarmUpPause = std::chrono::milliseconds(300);
// A producer sends a frame when the screen changes, but mutter 43 can hold back the frame of the
// last change while the screen stands still: the newest frame would show a state long gone, and a
// press be planned (or checked) on it. A picture made longer ago than this is renewed before it
// is read, waiting at most kRefreshWait for the producer's new one.
constexpr auto kStaleAfter = std::chrono::milliseconds(100);
constexpr auto kRefreshWait = std::chrono::milliseconds(300);
// A renewal that waits for the programs' answer to our input takes a picture made this long after
// the answer's first one: a page's repaint after a click may span a few frames.
constexpr auto kAnswerRepaint = std::chrono::milliseconds(50);
// How many of our latest moves are kept to recognise the stream's trailing reports by.
constexpr std::size_t kRecentMoves = 64;
// A shared window is found on the screen by moving the pointer and reading where the window's
// stream reports it; each probe waits this long for the report.
constexpr auto kProbeWait = std::chrono::milliseconds(600);
// A pointer placed in a shared window is confirmed by the window's report of it, within this.
constexpr auto kPlaceWait = std::chrono::milliseconds(1200);
// How long one report is waited for before the pointer is moved aside and back to ask again.
constexpr auto kReportWait = std::chrono::milliseconds(250);

// Why a window is asked for where the desktop offers one, for the log and Diagnostics.
const char* kWhyWindow =
    "only the browser's window is shared: Tavrin reads the game from that window's picture and its clicks "
    "are checked to land inside it";

std::string SizeText(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

std::string PositionText(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", x, y);
    return text;
}

class PortalScreenBackend final : public IScreenBackend {
public:
    explicit PortalScreenBackend(std::string tokenPath)
        : tokenPath_(tokenPath.empty() ? DefaultRestoreTokenPath() : std::move(tokenPath)) {}
    ~PortalScreenBackend() override { Stop(); }

    std::string Name() const override { return "portal"; }

    bool Start(std::uint32_t timeoutMs, std::string& error) override {
        Stop();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        if (!session_.Connect(error)) return false;
        const PortalOffer& offer = session_.Offer();
        cursorMetadata_ = offer.screenCastVersion >= 2 && (offer.cursorModes & 4) != 0;
        // A window where the desktop offers one (the reason is logged and shown in Diagnostics).
        const bool wantWindow = (offer.sourceTypes & kSourceWindow) != 0;
        if (wantWindow) LogInfo(LogCategory::Platform, std::string("portal: asking to share a window: ") + kWhyWindow);

        // Permission persists only where the remote-desktop portal can keep it (version 2 on);
        // elsewhere a stored token is neither sent nor touched.
        const bool canPersist = offer.remoteDesktopVersion >= 2;
        PortalStartOptions options;
        options.cursorMetadata = cursorMetadata_;
        options.persist = canPersist;
        options.sourceTypes = wantWindow ? kSourceWindow : kSourceMonitor;
        const std::string oldToken = canPersist ? LoadRestoreToken(tokenPath_) : std::string();
        options.restoreToken = oldToken;
        if (!session_.Start(options, deadline, stream_, error)) return false;
        persists_ = canPersist && !stream_.restoreToken.empty();
        // Each token works once: keep the new one, and drop a used one that was not replaced.
        if (canPersist && (!stream_.restoreToken.empty() || !oldToken.empty()))
            SaveRestoreToken(tokenPath_, stream_.restoreToken);

        // A desktop that shared a screen although a window was asked shares screens only in a
        // remote-desktop session: the window then comes from a screen-cast session of its own,
        // and the pointer reaches it through the screen.
        std::optional<PortalStream> window;
        PortalSession* pictures = &session_;
        if (wantWindow && stream_.sourceType != kSourceWindow) {
            if (!StartWindowSession(deadline, window, error)) {
                Stop();
                return false;
            }
            pictures = &windowSession_;
        }
        map_ = PointerMap::Choose(stream_, window);
        picture_ = window.value_or(stream_);

        const int fd = pictures->OpenPipeWireRemote(error);
        if (fd < 0) {
            Stop();
            return false;
        }
        // A window shared apart is KDE's, whose stamps are not when a buffer was made
        // (PipeWireStream::Timing).
        const auto timing = map_.kind() == PointerMap::Kind::ThroughScreen ? PipeWireStream::Timing::Arrival
                                                                          : PipeWireStream::Timing::ProducerStamps;
        if (!pipewire_.Open(fd, picture_.nodeId, cursorMetadata_, error, timing)) {
            Stop();
            return false;
        }
        // The portal checks every position against the stream's size, which is only sure once a
        // frame has come; and a desktop with no picture has nothing to read.
        if (!pipewire_.WaitForFirstFrame(deadline)) {
            const std::string why = pipewire_.Failure();
            error = why.empty() ? "The shared screen sent no picture" : "The shared screen sent no picture: " + why;
            Stop();
            return false;
        }
        warmedUp_ = false;
        inputSent_ = false;
        placed_ = false;
        placedAt_.reset();
        lastMove_.reset();
        recentMoves_.clear();
        started_ = true;
        LogInfo(LogCategory::Platform,
                "portal: sharing started (ScreenCast " + std::to_string(offer.screenCastVersion) + ", RemoteDesktop " +
                    std::to_string(offer.remoteDesktopVersion) + ", " + SharedText() + ", PipeWire node " +
                    std::to_string(picture_.nodeId) + ", " + pipewire_.Describe() +
                    (cursorMetadata_ ? ", pointer reported" : ", pointer not reported") + ", " + MappingText() + ")");
        return true;
    }

    bool Started() const override { return started_; }

    OutputInfo Output() override {
        OutputInfo info;
        if (!started_) return info;
        info.name = std::string(picture_.sourceType == kSourceWindow ? "portal window " : "portal stream ") +
                    std::to_string(picture_.nodeId);
        info.size = pipewire_.FrameSize();
        if (picture_.size.width > 0 && info.size.width > 0) {
            info.scale = static_cast<double>(info.size.width) / picture_.size.width;
            info.scaleKnown = true;
        }
        return info;
    }

    bool Capture(const Rect& rect, ScreenImage& out) override {
        const auto started = std::chrono::steady_clock::now();
        if (started_ && started - pipewire_.PictureMadeAt() > kStaleAfter)
            pipewire_.WaitForPicture(started - kStaleAfter, started + kRefreshWait);
        // A stream that stopped holds a picture that no longer shows the screen: none then.
        const bool ok = started_ && !pipewire_.Failed() && pipewire_.CopyFrame(rect, out);
        if (!ok) out = ScreenImage{};
        captureMicros_ = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
        return ok;
    }

    // Pointer events reach the compositor through the portal and its desktop's backend, each
    // passed on in turn, and under load they queue there for a long while (measured on headless
    // mutter: a click arrived up to 0.8 s after it was sent). The compositor acknowledges none of
    // them, but the stream reports where it sees the pointer: so one more motion goes out, one
    // pixel beside the last position, and once the stream reports the pointer there, every event
    // sent before it has taken effect. The pointer then goes back. Without the pointer reports
    // there is nothing to wait for, and the time given for an answer is all.
    bool Renew(std::chrono::milliseconds answerWithin, std::chrono::steady_clock::time_point deadline) override {
        std::string error;
        if (!Live(error)) return false;
        auto applied = std::chrono::steady_clock::now();
        bool confirmed = true;
        if (inputSent_ && cursorMetadata_ && lastMove_ && (stream_.devices & 2)) {
            const Point back = *lastMove_;
            const Point marker{back.x + 1 < pipewire_.FrameSize().width ? back.x + 1 : back.x - 1, back.y};
            const auto sent = std::chrono::steady_clock::now();
            confirmed = SendMotion(marker, error);
            if (confirmed) {
                NoteMove(marker);
                confirmed = pipewire_.WaitForCursor(marker, sent, deadline);
                if (const std::optional<PipeWireStream::CursorReport> seen = pipewire_.Cursor(); confirmed && seen)
                    applied = seen->at;
                // Back where the last event left it; this motion takes effect after the marker's.
                if (SendMotion(back, error)) NoteMove(back);
            }
        }
        inputSent_ = false;
        auto madeAt = applied;
        if (answerWithin.count() > 0) {
            // The answer's first picture, and a little after it: a repaint can take a few frames.
            const auto answered = pipewire_.WaitForChange(applied, std::min(deadline, applied + answerWithin));
            madeAt = answered ? *answered + kAnswerRepaint : applied + answerWithin;
        }
        return pipewire_.WaitForPicture(madeAt, deadline) && confirmed;
    }

    std::uint64_t FrameSerial() override { return pipewire_.Serial(); }

    bool MovePointer(double x, double y, std::string& error) override {
        if (!Live(error) || !PointerAllowed(error)) return false;
        const Size size = pipewire_.FrameSize();
        if (!(x >= 0 && y >= 0 && x < size.width && y < size.height)) {
            error = "Position " + PositionText(x, y) + " is outside the shared screen (" + SizeText(size) + ")";
            return false;
        }
        // The pixel the position lies in, sent as its whole coordinates: compositors differ on a
        // fraction (mutter rounds one on a monitor stream and truncates it on a window stream),
        // while a whole position lands on its own pixel everywhere. The map turns it into what
        // the portal takes (PointerMap).
        const Point pixel{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
        placed_ = false;
        if (map_.kind() == PointerMap::Kind::ThroughScreen) {
            if (!PlaceInWindow(pixel, error)) return false;
        } else {
            if (!warmedUp_) {
                if (!SendMotion(pixel, error)) return Refused(error);
                std::this_thread::sleep_for(kWarmUpPause);
                warmedUp_ = true;
            }
            if (!SendMotion(pixel, error)) return Refused(error);
        }
        NoteMove(pixel);
        placed_ = true;
        placedAt_ = pixel;
        inputSent_ = true;
        return true;
    }

    bool Button(MouseButton button, bool down, std::string& error) override {
        if (!Live(error) || !PointerAllowed(error)) return false;
        // Through the screen, a press where the pointer could not be placed in the window would
        // land outside the game; a release always goes, so no button stays down.
        if (down && !placed_ && map_.kind() == PointerMap::Kind::ThroughScreen) {
            error = "The pointer is not on the game's window: no press";
            return false;
        }
        if (!session_.Button(button == MouseButton::Left ? kBtnLeft : kBtnRight, down, error)) return Refused(error);
        inputSent_ = true;
        return true;
    }

    // The stream reports the pointer as the compositor last saw it, and its reports trail our
    // moves: mutter applies virtual pointer events on its input thread, can drop a report (at
    // most one per refresh interval) and then send none, or keep naming a place we moved the
    // pointer through. A report older than our last move, or one that names a place we moved
    // the pointer to, is our own pointer: it is where we last put it. Only a place we did not
    // move it to is the user's.
    std::optional<Point> CursorPosition() override {
        if (!started_ || !cursorMetadata_) return std::nullopt;
        const std::optional<PipeWireStream::CursorReport> report = pipewire_.Cursor();
        if (recentMoves_.empty()) {
            if (!report) return std::nullopt;
            return report->position;
        }
        // Ours is where the last move that succeeded left it: the probes that look for a shared
        // window, and a move that was not confirmed, do not count as where auto-play put it.
        const PipeWireStream::CursorReport& last = recentMoves_.back();
        const Point ours = placedAt_.value_or(last.position);
        if (!report || report->at < last.at) return ours;
        for (const PipeWireStream::CursorReport& move : recentMoves_)
            if (std::abs(move.position.x - report->position.x) <= 1 && std::abs(move.position.y - report->position.y) <= 1)
                return ours;
        return report->position;
    }

    std::uint32_t LastCaptureMicros() override { return captureMicros_; }

    std::vector<BackendFact> Facts() override {
        std::vector<BackendFact> facts;
        std::string why;
        if (!session_.Offer().found && !session_.Connect(why)) {
            facts.push_back({"portal", why, true});
            return facts;
        }
        const PortalOffer& offer = session_.Offer();
        facts.push_back({"portal version", "ScreenCast " + std::to_string(offer.screenCastVersion) +
                                               ", RemoteDesktop " + std::to_string(offer.remoteDesktopVersion),
                         false});
        std::string found;
        if (offer.screenCastVersion) found = "ScreenCast";
        if (offer.remoteDesktopVersion) found += std::string(found.empty() ? "" : ", ") + "RemoteDesktop";
        const bool complete = offer.screenCastVersion && offer.remoteDesktopVersion;
        facts.push_back({"portal interfaces", found.empty() ? "none" : found, !complete});
        if (started_ && map_.kind() == PointerMap::Kind::ThroughScreen)
            facts.push_back({"permission persists",
                             windowPersists_ ? "yes: the shared window is remembered, the next start asks no more"
                                             : "no: the desktop gave no restore token for the shared window",
                             false});
        else if (offer.remoteDesktopVersion >= 2)
            facts.push_back({"permission persists",
                             persists_ ? "yes: the next start asks no more" : "yes, once allowed with the dialog",
                             false});
        else
            facts.push_back({"permission persists",
                             "no: this desktop's portal asks again at every start (RemoteDesktop version " +
                                 std::to_string(offer.remoteDesktopVersion) + ")",
                             false});
        facts.push_back({"pointer seen", (offer.cursorModes & 4) ? "yes: the stream reports the user's pointer"
                                                                 : "no: the portal reports no pointer position",
                         false});
        if (offer.sourceTypes & kSourceWindow)
            facts.push_back({"shared", std::string("a window: ") + kWhyWindow, false});
        if (!started_) return facts;
        facts.push_back({"pointer mapping", MappingText(), false});
        const OutputInfo out = Output();
        char scale[32];
        std::snprintf(scale, sizeof scale, "%g", out.scale);
        facts.push_back({"output scale",
                         std::string(scale) + " (stream " + SizeText(picture_.size) + ", picture " +
                             SizeText(out.size) + ")",
                         out.scaleKnown && std::fabs(out.scale - 1.0) > 1e-9});
        facts.push_back({"pointer control",
                         (stream_.devices & 2) ? "allowed" : "not allowed in the screen-sharing dialog: reading only",
                         (stream_.devices & 2) == 0});
        facts.push_back({"stream", SharedText() + ", PipeWire node " + std::to_string(picture_.nodeId) + ", " +
                                       pipewire_.Describe(),
                         false});
        facts.push_back({"capture cost", std::to_string(pipewire_.FrameCopyMicros()) +
                                             " us to take the last frame from PipeWire, " +
                                             std::to_string(captureMicros_) + " us to read the last picture",
                         false});
        return facts;
    }

private:
    // The shared window's screen-cast session: its own restore token, so that the next start
    // shows no chooser.
    bool StartWindowSession(std::chrono::steady_clock::time_point deadline, std::optional<PortalStream>& window,
                            std::string& error) {
        const PortalOffer& offer = session_.Offer();
        const bool canPersist = offer.screenCastVersion >= 4;
        const std::string path = WindowRestoreTokenPath(tokenPath_);
        PortalStartOptions options;
        options.cursorMetadata = cursorMetadata_;
        options.persist = canPersist;
        options.sourceTypes = kSourceWindow;
        const std::string oldToken = canPersist ? LoadRestoreToken(path) : std::string();
        options.restoreToken = oldToken;
        if (!windowSession_.Connect(error)) return false;
        PortalStream stream;
        if (!windowSession_.StartScreenCast(options, deadline, stream, error)) return false;
        windowPersists_ = canPersist && !stream.restoreToken.empty();
        if (canPersist && (!stream.restoreToken.empty() || !oldToken.empty()))
            SaveRestoreToken(path, stream.restoreToken);
        window = stream;
        return true;
    }

    // A motion to the picture pixel `pixel` as the map says; false with `error` when the window's
    // place is not known or the portal refused it.
    bool SendMotion(Point pixel, std::string& error) {
        const std::optional<PortalPosition> at = map_.ToPortal(pixel, OutputScale());
        if (!at) {
            error = "The shared window's place on the screen is not known";
            return false;
        }
        return session_.MovePointer(map_.node(), at->x, at->y, error);
    }

    // Through the screen: puts the pointer on the window's pixel and confirms it by the window's
    // own report of the pointer there. KDE's reports can come late (a frame made before the motion
    // may arrive after it) and may be dropped while the compositor is busy, so a report elsewhere
    // proves nothing: a pointer not confirmed is sent again once the window was looked for anew
    // (it may have moved), and then counts as not placed (no press follows). A window not under the
    // pointer (minimised, or off the screen) is never confirmed.
    bool PlaceInWindow(Point pixel, std::string& error) {
        if (!cursorMetadata_) {
            error = "The desktop reports no pointer in the shared window: its place is not known";
            return false;
        }
        // Twice at most: where the window was last found, and where it is found again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!map_.origin() && !FindWindow(error)) return false;
            const std::optional<PortalPosition> at = map_.ToPortal(pixel, OutputScale());
            if (!at) return false;
            const auto sent = std::chrono::steady_clock::now();
            // A busy compositor drops the report of a motion; a report comes only when the
            // pointer moves again, so a report not come in time is asked for by a motion one
            // pixel aside and back.
            const double aside = pixel.x + 1 < pipewire_.FrameSize().width ? 1.0 : -1.0;
            bool shown = false, refused = false;
            for (auto round = sent; !shown && round < sent + kPlaceWait; round = std::chrono::steady_clock::now()) {
                refused = (round != sent &&
                           !session_.MovePointer(map_.node(), at->x + aside / OutputScale(), at->y, error)) ||
                          !session_.MovePointer(map_.node(), at->x, at->y, error);
                if (refused) break;
                shown = pipewire_.WaitForCursor(pixel, round, std::min(round + kReportWait, sent + kPlaceWait));
            }
            if (shown) return true;
            if (refused) {
                map_.ClearOrigin();
                return Refused(error);
            }
            map_.ClearOrigin();
        }
        error = "The pointer did not show on the shared window at " + PositionText(pixel.x, pixel.y);
        return false;
    }

    // Finds the window on the screen stream: the pointer goes to a few places across the screen
    // until the window's stream reports it; the window's place is where it was sent less where
    // the window saw it. A report that names a place of our earlier moves is a late one of a
    // frame made before the probe, and is passed over.
    bool FindWindow(std::string& error) {
        const Size screen = stream_.size.width > 0 && stream_.size.height > 0 ? stream_.size : Size{1280, 720};
        for (int i = 0; i < 9; ++i) {
            const int cell = (i + 4) % 9;  // the middle first, where a browser most often lies
            const PortalPosition probe{std::floor(screen.width * (1 + 2 * (cell % 3)) / 6.0),
                                       std::floor(screen.height * (1 + 2 * (cell / 3)) / 6.0)};
            const std::optional<PipeWireStream::CursorReport> before = pipewire_.Cursor();
            auto fresh = [&](Point seen) {
                if (before && seen == before->position) return false;
                for (const PipeWireStream::CursorReport& move : recentMoves_)
                    if (move.position == seen) return false;
                return true;
            };
            const auto sent = std::chrono::steady_clock::now();
            if (!session_.MovePointer(map_.node(), probe.x, probe.y, error)) return Refused(error);
            if (!warmedUp_) {
                // The compositor's new pointer device may drop its first events: once more.
                std::this_thread::sleep_for(kWarmUpPause);
                warmedUp_ = true;
                if (!session_.MovePointer(map_.node(), probe.x, probe.y, error)) return Refused(error);
            }
            const std::optional<PipeWireStream::CursorReport> seen =
                pipewire_.WaitForCursorReport(sent, sent + kProbeWait, fresh);
            if (!seen) continue;
            map_.SetOrigin(PointerMap::OriginFrom(probe, seen->position, OutputScale()));
            recentMoves_.clear();
            NoteMove(seen->position);
            LogInfo(LogCategory::Platform, "portal: found the shared window on the screen; " + MappingText());
            return true;
        }
        error = "The shared window was not found on the screen: its stream never reported the pointer";
        return false;
    }

    std::string SharedText() const {
        if (picture_.sourceType == kSourceWindow) return "a window";
        return picture_.sourceType == kSourceMonitor ? "a screen" : "a stream";
    }

    std::string MappingText() const {
        if (map_.kind() == PointerMap::Kind::PictureStream) return "pointer positions in the shared stream";
        if (!map_.origin()) return "pointer positions through the screen stream, the window's place not found yet";
        return "pointer positions through the screen stream, the window at " +
               PositionText(map_.origin()->x, map_.origin()->y);
    }

    // Output pixels per stream coordinate: 1 at scale 1, and wherever the scale is not known.
    double OutputScale() {
        const OutputInfo out = Output();
        return out.scaleKnown && out.scale > 0 ? out.scale : 1.0;
    }

    // Remembers a motion sent to `moved` (output pixels), to tell our pointer from the user's.
    void NoteMove(Point moved) {
        const auto now = std::chrono::steady_clock::now();
        if (!recentMoves_.empty() && recentMoves_.back().position == moved) recentMoves_.pop_back();
        recentMoves_.push_back(PipeWireStream::CursorReport{moved, now});
        if (recentMoves_.size() > kRecentMoves) recentMoves_.erase(recentMoves_.begin());
        lastMove_ = moved;
    }

    bool Live(std::string& error) {
        if (!started_) {
            error = "Screen sharing has not started";
            return false;
        }
        const bool windowGone = map_.kind() == PointerMap::Kind::ThroughScreen && !windowSession_.Alive();
        if (!session_.Alive() || windowGone || pipewire_.Failed()) {
            started_ = false;
            error = "Screen sharing was stopped by the desktop";
            return false;
        }
        return true;
    }

    // After the portal refused an event: a session the desktop has just closed says so (its
    // Closed signal comes before the refusal), anything else keeps the portal's reason. False.
    bool Refused(std::string& error) {
        std::string why;
        if (!Live(why)) error = why;
        return false;
    }

    bool PointerAllowed(std::string& error) const {
        if (stream_.devices & 2) return true;
        error = "Pointer control was not allowed in the screen-sharing dialog";
        return false;
    }

    void Stop() {
        started_ = false;
        pipewire_.Close();
        windowSession_.Close();
        session_.Close();
        map_ = PointerMap{};
        picture_ = PortalStream{};
    }

    std::string tokenPath_;
    PortalSession session_;        // remote desktop: the pointer, and the picture unless a window came apart
    PortalSession windowSession_;  // screen cast of the shared window, where the desktop shares it apart
    PipeWireStream pipewire_;
    PortalStream stream_;          // the remote-desktop session's last stream
    PortalStream picture_;         // the stream the pictures come from
    PointerMap map_;
    bool started_ = false;
    bool cursorMetadata_ = false;
    bool persists_ = false;
    bool windowPersists_ = false;
    bool placed_ = false;     // the last move put the pointer where it was sent
    bool warmedUp_ = false;
    bool inputSent_ = false;  // pointer events sent since the last Renew
    std::optional<Point> lastMove_;
    std::optional<Point> placedAt_;  // where the last move that succeeded put the pointer
    // Our latest pointer moves, oldest first, in output pixels.
    std::vector<PipeWireStream::CursorReport> recentMoves_;
    std::uint32_t captureMicros_ = 0;
};

}  // namespace

std::unique_ptr<IScreenBackend> MakePortalBackend(const std::string& restoreTokenPath) {
    return std::make_unique<PortalScreenBackend>(restoreTokenPath);
}

bool PortalAvailable(std::string* why) {
    PortalSession session;
    std::string error;
    if (!session.Connect(error)) {
        if (why) *why = error;
        return false;
    }
    const PortalOffer& offer = session.Offer();
    if (offer.screenCastVersion == 0) error = "The desktop portal offers no screen cast";
    else if (offer.remoteDesktopVersion == 0) error = "The desktop portal offers no remote control";
    else if (offer.deviceTypes != 0 && (offer.deviceTypes & 2) == 0) error = "The desktop portal offers no pointer control";
    if (why) *why = error;
    return error.empty();
}

}  // namespace tavrin::wayland
