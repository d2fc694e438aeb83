#pragma once
// The portal's screen-cast stream as pictures: a PipeWire consumer on a thread loop of its own
// that keeps only the newest frame. Buffers are taken in memory (MemFd or MemPtr; the consumer
// offers no DMA-BUF), in BGRx, BGRA, RGBx or RGBA, and each frame is cut to its VideoCrop
// rectangle when the producer sends one (mutter's window streams are monitor-sized buffers with
// the window in a corner). Producers send a frame only when the picture changed, so the last one
// stays valid until the next arrives.
//
// Threads: Open, Close and the destructor belong to the owner's thread, and so do the waits
// (WaitForFirstFrame, WaitForPicture, WaitForCursor); CopyFrame, Serial, Cursor and the getters
// may be called from any thread. PipeWire's callbacks run on the
// loop's thread and share state with them only under `mutex_` or through atomics.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Geometry.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;

namespace tavrin::wayland {

class PipeWireStream {
public:
    PipeWireStream() = default;
    ~PipeWireStream();
    PipeWireStream(const PipeWireStream&) = delete;
    PipeWireStream& operator=(const PipeWireStream&) = delete;

    // When a buffer counts as made: the producer's time stamp (mutter's is the monotonic clock,
    // and it tells a frame held back from a fresh one), or its arrival here, for a producer whose
    // stamps are not when it made the buffer (KDE's window streams carry the time of the
    // screen's last presentation: seen 0.1 to 2.4 s before the buffer arrived).
    enum class Timing { ProducerStamps, Arrival };

    // Connects to the PipeWire remote behind `fd` (taken over: closed on every path) and to the
    // stream `nodeId`. `wantCursor` asks for the producer's cursor metadata. False with `error`
    // set when PipeWire refuses; frames then never come.
    bool Open(int fd, std::uint32_t nodeId, bool wantCursor, std::string& error,
              Timing timing = Timing::ProducerStamps);
    void Close();

    // Waits until a frame has arrived or the stream failed, at most until `deadline`, asking the
    // producer for one (as WaitForPicture does) when it is slow to come. True once a frame is held.
    bool WaitForFirstFrame(std::chrono::steady_clock::time_point deadline);

    // Waits until the held picture was made at `madeAt` or later, at most until `deadline`; true
    // then. Producers send a frame only when the screen changed, and mutter 43 can hold one back
    // (or drop the last change) while the screen stands still, so while the wait lasts the stream
    // is paused and resumed now and then, which makes the producer send what it shows now.
    bool WaitForPicture(std::chrono::steady_clock::time_point madeAt, std::chrono::steady_clock::time_point deadline);

    // Waits until a picture made at `since` or later differs from the one before it, at most until
    // `until`; when that picture was made, or none.
    std::optional<std::chrono::steady_clock::time_point> WaitForChange(std::chrono::steady_clock::time_point since,
                                                                       std::chrono::steady_clock::time_point until);

    // Waits until the producer reports its pointer at `position`, seen there at `seenAt` or later,
    // at most until `deadline`; true then. The pointer is reported with the frames and on its own
    // when it moves; a report that does not come is asked for as above.
    bool WaitForCursor(Point position, std::chrono::steady_clock::time_point seenAt,
                       std::chrono::steady_clock::time_point deadline);

    // The newest frame, cut to `rect` (frame pixels) as blue-green-red-x rows bottom-up; the part
    // outside the frame reads black. False (and `out` empty) while no frame has come.
    bool CopyFrame(const Rect& rect, ScreenImage& out) const;

    // The size of the newest frame (after cropping); 0x0 before the first.
    Size FrameSize() const;
    // When the producer made the held picture (its time stamp; the arrival where it sends none);
    // the clock's earliest time before the first.
    std::chrono::steady_clock::time_point PictureMadeAt() const;
    // Counts frames whose picture differed from the one before (metadata-only buffers and frames
    // that show the same picture do not count).
    std::uint64_t Serial() const { return serial_.load(std::memory_order_acquire); }
    // The producer's pointer in frame pixels as it last reported it, and when the producer saw it
    // there (its time stamp); none before the first.
    struct CursorReport {
        Point position;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<CursorReport> Cursor() const;
    // Waits until the producer reports its pointer seen at `seenAt` or later where `wanted`
    // says, at most until `deadline` (an owner's-thread wait, like the others); that report, or
    // none. `wanted` runs under the stream's lock: it must not call back into the stream.
    std::optional<CursorReport> WaitForCursorReport(std::chrono::steady_clock::time_point seenAt,
                                                    std::chrono::steady_clock::time_point deadline,
                                                    const std::function<bool(Point)>& wanted);
    // The time the loop spent taking the newest frame out of its buffer, in microseconds.
    std::uint32_t FrameCopyMicros() const { return frameMicros_.load(std::memory_order_relaxed); }
    // "BGRx 1280x720 MemFd" once the format is agreed; empty before. Why the stream stopped, if it did.
    std::string Describe() const;
    std::string Failure() const;
    // True once the stream stopped for good (the producer went away or PipeWire failed).
    bool Failed() const { return failed_.load(std::memory_order_acquire); }

private:
    struct Listener;
    void OnParamChanged(std::uint32_t id, const void* param);
    void OnProcess();
    void OnStateChanged(int state, const char* error);
    // Pauses and resumes the stream (at most every kNudgeEvery), so the producer sends afresh.
    void Nudge();
    // Waits for `done` (under mutex_) at most until `deadline`, nudging the producer from
    // `nudgeAfter` on while it lasts.
    template <typename Done>
    bool WaitNudging(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds nudgeAfter, Done done);

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    Listener* listener_ = nullptr;
    bool wantCursor_ = false;
    Timing timing_ = Timing::ProducerStamps;

    mutable std::mutex mutex_;
    std::condition_variable arrived_;  // a frame came or the stream failed
    // Guarded by mutex_: the newest frame, top-down rows, stride width * 4, in the agreed format.
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> scratch_;  // the frame being taken, swapped with pixels_
    bool redFirst_ = false;  // RGBx / RGBA
    std::uint32_t format_ = 0;
    Size negotiated_;
    std::uint32_t dataType_ = 0;
    std::optional<CursorReport> cursor_;
    std::chrono::steady_clock::time_point madeAt_{};  // when the held picture was made
    std::chrono::steady_clock::time_point changedAt_{};  // when the newest picture that differed was made
    std::chrono::steady_clock::time_point nudgedAt_{};
    std::string failure_;
    std::atomic<std::uint64_t> serial_{0};
    std::atomic<std::uint32_t> frameMicros_{0};
    std::atomic<bool> failed_{false};
};

}  // namespace tavrin::wayland
