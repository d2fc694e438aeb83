#pragma once
// The portal's screen-cast stream as pictures: a PipeWire consumer on a thread loop of its own
// that keeps only the newest frame. Buffers are taken in memory (MemFd or MemPtr; the consumer
// offers no DMA-BUF), in BGRx, BGRA, RGBx or RGBA, and each frame is cut to its VideoCrop
// rectangle when the producer sends one (mutter's window streams are monitor-sized buffers with
// the window in a corner). Producers send a frame only when the picture changed, so the last one
// stays valid until the next arrives.
//
// Threads: Open, Close and the destructor belong to the owner's thread; CopyFrame, Serial,
// Cursor and the size getters may be called from any thread. PipeWire's callbacks run on the
// loop's thread and share state with them only under `mutex_` or through atomics.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

    // Connects to the PipeWire remote behind `fd` (taken over: closed on every path) and to the
    // stream `nodeId`. `wantCursor` asks for the producer's cursor metadata. False with `error`
    // set when PipeWire refuses; frames then never come.
    bool Open(int fd, std::uint32_t nodeId, bool wantCursor, std::string& error);
    void Close();

    // Waits until a frame has arrived or the stream failed, at most until `deadline`. True once
    // a frame is held.
    bool WaitForFirstFrame(std::chrono::steady_clock::time_point deadline);

    // Asks the producer for a new frame of what it shows now: the stream is paused and resumed,
    // which makes the producer record afresh. Waits for that frame at most until `deadline`;
    // true once a frame newer than the call has arrived.
    bool RefreshFrame(std::chrono::steady_clock::time_point deadline);

    // The newest frame, cut to `rect` (frame pixels) as blue-green-red-x rows bottom-up; the part
    // outside the frame reads black. False (and `out` empty) while no frame has come.
    bool CopyFrame(const Rect& rect, ScreenImage& out) const;

    // The size of the newest frame (after cropping); 0x0 before the first.
    Size FrameSize() const;
    // How long ago the newest frame arrived; the longest duration before the first.
    std::chrono::steady_clock::duration FrameAge() const;
    // Counts frames whose picture differed from the one before (metadata-only buffers and frames
    // that show the same picture do not count).
    std::uint64_t Serial() const { return serial_.load(std::memory_order_acquire); }
    // The producer's pointer in frame pixels as it last reported it, and when that report came;
    // none before the first.
    struct CursorReport {
        Point position;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<CursorReport> Cursor() const;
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

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    Listener* listener_ = nullptr;
    bool wantCursor_ = false;

    mutable std::mutex mutex_;
    std::condition_variable arrived_;  // a frame came or the stream failed
    // Guarded by mutex_: the newest frame, top-down rows, stride width * 4, in the agreed format.
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> scratch_;  // the frame being taken, swapped with pixels_
    std::uint64_t received_ = 0;         // frames taken, changed or not
    bool redFirst_ = false;  // RGBx / RGBA
    std::uint32_t format_ = 0;
    Size negotiated_;
    std::uint32_t dataType_ = 0;
    std::optional<CursorReport> cursor_;
    std::string failure_;
    std::atomic<std::uint64_t> serial_{0};
    std::atomic<std::int64_t> lastFrameAt_{0};  // steady_clock ticks of the newest frame; 0 before
    std::atomic<std::uint32_t> frameMicros_{0};
    std::atomic<bool> failed_{false};
};

}  // namespace tavrin::wayland
