#include "platform/ChangeSignal.h"

#include <utility>

namespace tavrin {

void ChangeSignal::SetWaker(std::function<void()> waker) {
    std::lock_guard<std::mutex> hold(m_wakerMutex);
    m_waker = std::move(waker);
}

void ChangeSignal::Notify(std::uint64_t changes) {
    m_serial.fetch_add(changes == 0 ? 1 : changes, std::memory_order_acq_rel);
    // The waker runs under its own mutex, so SetWaker(nullptr) waits for a call in flight: the
    // owner of a removed waker never sees it called afterwards.
    std::lock_guard<std::mutex> hold(m_wakerMutex);
    if (m_waker) m_waker();
}

}  // namespace tavrin
