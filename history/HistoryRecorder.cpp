#include "history/HistoryRecorder.h"

#include <cstdlib>
#include <utility>

#include "log/Log.h"

namespace tavrin::history {

namespace {
// Hands waiting for the writer beyond this are dropped: the disk cannot keep up with play.
constexpr std::size_t kMaxQueued = 10000;
}  // namespace

std::string DefaultHistoryPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return std::string(data) + "/tavrin/history.sqlite";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/tavrin/history.sqlite";
    return {};
}

HistoryRecorder::HistoryRecorder(std::string path, SessionRecord session)
    : m_path(std::move(path)), m_session(std::move(session)) {
    if (m_session.startedAt == 0) m_session.startedAt = NowMs();
    m_thread = std::thread([this] { Run(); });
}

HistoryRecorder::~HistoryRecorder() {
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_queue.emplace_back(EndSession{});
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void HistoryRecorder::SetEnabled(bool on) {
    if (m_enabled.exchange(on) == on) return;
    std::lock_guard<std::mutex> hold(m_mutex);
    m_tracker = HandTracker();
}

void HistoryRecorder::OnRead(const TableView& view) {
    if (!m_enabled.load() || m_failed.load()) return;
    HandTracker::Output out;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_tracker.OnRead(view, out);
        if (out.hands.empty() && out.games.empty()) return;
        for (auto& hand : out.hands) {
            if (m_queue.size() >= kMaxQueued) break;
            m_queue.emplace_back(std::move(hand));
        }
        for (auto& game : out.games)
            if (m_queue.size() < kMaxQueued) m_queue.emplace_back(game);
    }
    m_wake.notify_one();
}

void HistoryRecorder::OnClicked(char letter) {
    if (!m_enabled.load() || m_failed.load()) return;
    std::lock_guard<std::mutex> hold(m_mutex);
    m_tracker.OnClicked(letter);
}

std::string HistoryRecorder::TakeNotice() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return std::exchange(m_notice, std::string());
}

void HistoryRecorder::Notify(const std::string& text) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_notice = text;
}

void HistoryRecorder::Flush() {
    std::unique_lock<std::mutex> hold(m_mutex);
    m_idle.wait(hold, [this] { return m_queue.empty() && !m_busy; });
}

void HistoryRecorder::SetOnWritten(std::function<void(const HandRecord&)> callback) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_onWritten = std::move(callback);
}

void HistoryRecorder::TurnOff(const std::string& reason) {
    if (m_failed.exchange(true)) return;
    LogError(LogCategory::History, "hand history turned off: " + reason);
    Notify("Hand history is off: " + reason);
}

bool HistoryRecorder::EnsureOpen() {
    if (m_opened) return m_db.IsOpen();
    m_opened = true;
    if (m_path.empty()) {
        TurnOff("no folder for it (neither XDG_DATA_HOME nor HOME is set)");
        return false;
    }
    const OpenResult result = m_db.Open(m_path);
    if (!result.setAsidePath.empty())
        Notify("The hand history was damaged; it is kept as " + result.setAsidePath +
               " and a new one is started");
    if (!result.ok) {
        TurnOff(result.message);
        return false;
    }
    return true;
}

bool HistoryRecorder::Write(Job& job) {
    if (std::holds_alternative<EndSession>(job)) {
        if (m_session.id != 0) m_db.EndSession(m_session.id, NowMs());
        return true;
    }
    if (m_session.id == 0 && !m_db.BeginSession(m_session)) return false;
    if (auto* hand = std::get_if<HandRecord>(&job)) {
        hand->sessionId = m_session.id;
        if (!m_db.WriteHand(*hand)) return false;
        m_handsWritten.fetch_add(1);
        std::function<void(const HandRecord&)> callback;
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            callback = m_onWritten;
        }
        if (callback) callback(*hand);
        return true;
    }
    auto& game = std::get<GameRecord>(job);
    game.sessionId = m_session.id;
    return m_db.WriteGame(game);
}

void HistoryRecorder::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(m_mutex);
            m_busy = false;
            if (m_queue.empty()) m_idle.notify_all();
            m_wake.wait(hold, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty()) break;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
        }
        const bool endSession = std::holds_alternative<EndSession>(job);
        if (m_failed.load() || (endSession && m_session.id == 0)) continue;
        if (!EnsureOpen()) continue;
        if (Write(job)) continue;
        // A file found damaged while writing: set it aside once, start a new one, try again.
        if (m_db.LastErrorKind() == DbError::Damaged) {
            LogWarning(LogCategory::History, m_db.LastError());
            m_db.Close();
            m_opened = false;
            m_session.id = 0;
            const std::string path = m_path;
            OpenOptions options;
            const OpenResult result = m_db.Open(path, options);
            m_opened = true;
            if (!result.setAsidePath.empty())
                Notify("The hand history was damaged; it is kept as " + result.setAsidePath +
                       " and a new one is started");
            if (result.ok && Write(job)) continue;
        }
        TurnOff(m_db.LastError().empty() ? "cannot write the history file" : m_db.LastError());
    }
    std::lock_guard<std::mutex> hold(m_mutex);
    m_busy = false;
    m_idle.notify_all();
}

}  // namespace tavrin::history
