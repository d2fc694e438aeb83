#pragma once
// The change signal: how a desktop tells its reader that the picture of a watched area changed,
// so that the table is read once per change of the game's picture instead of on a clock.
//
// The reader asks for it with IDesktop::WatchArea and finds it at IDesktop::Changes(). What a
// desktop that answered WatchArea with true promises while that watch holds:
//
//  - Serial() counts changes of the watched area's picture. It never goes down; a change may put
//    it up by more than one, and changes close together may be counted once. Its start value
//    means nothing: a reader compares it with the value it saw before.
//  - A change is counted no later than the new picture can be captured: a capture begun after
//    the reader saw the serial go up shows that picture or a later one.
//  - No change inside the area goes uncounted. Changes outside it may be counted too (a false
//    alarm costs one read, a missed change costs stale advice).
//  - After every increase the waker is called, on whichever thread noticed the change and never
//    while a lock that a desktop call takes is held. It must be quick and must not block: post
//    a message and return. Calls may be merged; a waker that reads Serial() sees every change
//    counted up to its call.
//  - The signal can be lost without notice (a window replaced by the browser, events dropped by
//    a server under load): a reader keeps a slow poll as a safety net and calls WatchArea again
//    whenever the window or the area it reads changes.
//
// A desktop that only has "a counter that goes up when the output's picture changes" (a frame
// serial of a screen-copy stream) meets this contract by calling Notify(delta) with the counter's
// growth from the thread that sees a new frame; changes outside the area then count as false
// alarms, which the contract allows.
//
// Threads: every member is safe from any thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace tavrin {

class ChangeSignal {
public:
    ChangeSignal() = default;
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;

    std::uint64_t Serial() const { return m_serial.load(std::memory_order_acquire); }
    // Whether a watch is in force: the last WatchArea said true and the desktop has not seen its
    // window go since. A reader that waits for a change waits only while this holds.
    bool Watching() const { return m_watching.load(std::memory_order_acquire); }

    // Replaces the waker; null removes it. When this returns, no call of the old waker is running
    // or will start, so its owner may go away. A waker must not call SetWaker itself.
    void SetWaker(std::function<void()> waker);

    // For desktops: counts `changes` (at least one) and calls the waker.
    void Notify(std::uint64_t changes = 1);
    void SetWatching(bool watching) { m_watching.store(watching, std::memory_order_release); }

private:
    std::atomic<std::uint64_t> m_serial{0};
    std::atomic<bool> m_watching{false};
    std::mutex m_wakerMutex;
    std::function<void()> m_waker;  // under m_wakerMutex
};

}  // namespace tavrin
