#pragma once
// The recorder: takes every read of the table from the play step (any thread, under the board
// lock), turns the reads into hands and hands them to a writer thread of its own, which writes
// each one to the history file in one transaction. A read costs the play step a copy and a
// short lock; the file is never touched on the play step's thread, so a slow or failing disk
// never delays play.
//
// Failures: a damaged file is renamed aside and a new one started; a full disk, a read-only
// folder or any other failure to write turns the history off for the rest of the run. Either way
// the user is told once through TakeNotice, the reason goes to the log once, and play goes on.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "history/HandTracker.h"
#include "history/HistoryDb.h"

namespace tavrin::history {

class HistoryRecorder {
public:
    // `path`: the history file (DefaultHistoryPath()). `session`: start time, settings and pack
    // of this run; its id is filled when the first hand is written.
    HistoryRecorder(std::string path, SessionRecord session);
    // Writes what is queued, closes the session and stops the writer.
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    // "Keep a hand history". Turning it off drops the hand in play; turning it on starts afresh
    // with the next hand.
    void SetEnabled(bool on);
    bool Enabled() const { return m_enabled.load(); }
    // False once a failure turned the history off for this run.
    bool Working() const { return !m_failed.load(); }

    // One read of the table. Cheap; never waits for the file.
    void OnRead(const TableView& view);
    // The program clicked this move for the decision in view.
    void OnClicked(char letter);

    // A message for the status line, once; empty when there is nothing new to tell.
    std::string TakeNotice();

    // Blocks until everything queued so far has been written or dropped (tests, benchmarks).
    void Flush();
    // Hands written to the file so far.
    int HandsWritten() const { return m_handsWritten.load(); }
    // Called on the writer thread after each hand is committed (tests).
    void SetOnWritten(std::function<void(const HandRecord&)> callback);

private:
    struct EndSession {};
    using Job = std::variant<HandRecord, GameRecord, EndSession>;

    void Run();
    bool EnsureOpen();
    bool Write(Job& job);
    void TurnOff(const std::string& reason);
    void Notify(const std::string& text);

    std::string m_path;
    SessionRecord m_session;
    HistoryDb m_db;
    bool m_opened = false;

    std::atomic<bool> m_enabled{true};
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_handsWritten{0};

    std::mutex m_mutex;  // the tracker, the queue and the notice
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    HandTracker m_tracker;
    std::deque<Job> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::string m_notice;
    std::function<void(const HandRecord&)> m_onWritten;

    std::thread m_thread;
};

// $XDG_DATA_HOME/tavrin/history.sqlite, or ~/.local/share/tavrin/history.sqlite; empty when
// neither XDG_DATA_HOME nor HOME is an absolute path.
std::string DefaultHistoryPath();

}  // namespace tavrin::history
