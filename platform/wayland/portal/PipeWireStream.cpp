#include "PipeWireStream.h"

#include "FrameCut.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "log/Log.h"

namespace tavrin::wayland {

namespace {

// The cursor meta's size with room for a bitmap of side x side pixels. The producer fixes the
// size it sends (mutter: a 384-pixel bitmap); a range that misses it gets no cursor meta at all.
constexpr std::uint32_t kCursorMetaSize(std::uint32_t side) {
    return sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap) + side * side * 4;
}

void InitPipeWireOnce() {
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

}  // namespace

struct PipeWireStream::Listener {
    spa_hook hook{};
    pw_stream_events events{};
};

PipeWireStream::~PipeWireStream() { Close(); }

bool PipeWireStream::Open(int fd, std::uint32_t nodeId, bool wantCursor, std::string& error, Timing timing) {
    Close();
    InitPipeWireOnce();
    wantCursor_ = wantCursor;
    timing_ = timing;
    loop_ = pw_thread_loop_new("tavrin-capture", nullptr);
    if (!loop_) {
        close(fd);
        error = "PipeWire could not start its loop";
        return false;
    }
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (!context_ || pw_thread_loop_start(loop_) < 0) {
        close(fd);
        error = "PipeWire could not start its loop";
        Close();
        return false;
    }
    pw_thread_loop_lock(loop_);
    core_ = pw_context_connect_fd(context_, fd, nullptr, 0);  // owns fd from here, also on failure
    if (!core_) {
        pw_thread_loop_unlock(loop_);
        error = "PipeWire refused the screen-cast connection";
        Close();
        return false;
    }
    stream_ = pw_stream_new(core_, "tavrin-capture",
                            pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                              PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!stream_) {
        pw_thread_loop_unlock(loop_);
        error = "PipeWire could not make a stream";
        Close();
        return false;
    }
    listener_ = new Listener;
    listener_->events.version = PW_VERSION_STREAM_EVENTS;
    listener_->events.state_changed = [](void* self, pw_stream_state, pw_stream_state state, const char* why) {
        static_cast<PipeWireStream*>(self)->OnStateChanged(state, why);
    };
    listener_->events.param_changed = [](void* self, std::uint32_t id, const spa_pod* param) {
        static_cast<PipeWireStream*>(self)->OnParamChanged(id, param);
    };
    listener_->events.process = [](void* self) { static_cast<PipeWireStream*>(self)->OnProcess(); };
    pw_stream_add_listener(stream_, &listener_->hook, &listener_->events, this);

    std::uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    spa_rectangle minSize{1, 1}, defSize{1280, 720}, maxSize{16384, 16384};
    spa_fraction minRate{0, 1}, defRate{30, 1}, maxRate{1000, 1};
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat,
        SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
        SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defSize, &minSize, &maxSize),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defRate, &minRate, &maxRate)));
    const int rc = pw_stream_connect(stream_, PW_DIRECTION_INPUT, nodeId,
                                     static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT |
                                                                  PW_STREAM_FLAG_MAP_BUFFERS),
                                     params, 1);
    pw_thread_loop_unlock(loop_);
    if (rc < 0) {
        error = "PipeWire could not connect to the screen-cast stream";
        Close();
        return false;
    }
    return true;
}

void PipeWireStream::Close() {
    if (loop_) {
        pw_thread_loop_lock(loop_);
        if (stream_) {
            if (listener_) spa_hook_remove(&listener_->hook);
            pw_stream_destroy(stream_);
        }
        if (core_) pw_core_disconnect(core_);
        pw_thread_loop_unlock(loop_);
        pw_thread_loop_stop(loop_);
    }
    if (context_) pw_context_destroy(context_);
    if (loop_) pw_thread_loop_destroy(loop_);
    delete listener_;
    listener_ = nullptr;
    stream_ = nullptr;
    core_ = nullptr;
    context_ = nullptr;
    loop_ = nullptr;
    std::lock_guard lock(mutex_);
    width_ = height_ = 0;
    pixels_.clear();
    scratch_.clear();
    madeAt_ = {};
    changedAt_ = {};
    nudgedAt_ = {};
    cursor_.reset();
    negotiated_ = {};
    format_ = 0;
    failed_ = false;
    failure_.clear();
}

void PipeWireStream::OnStateChanged(int state, const char* why) {
    if (state != PW_STREAM_STATE_ERROR && state != PW_STREAM_STATE_UNCONNECTED) return;
    std::string text = why && *why ? std::string("the screen-cast stream stopped: ") + why
                                   : std::string("the screen-cast stream stopped");
    {
        std::lock_guard lock(mutex_);
        if (!failure_.empty()) return;  // once per stream
        failure_ = text;
    }
    LogWarning(LogCategory::Platform, "portal: " + text);
    failed_ = true;
    arrived_.notify_all();
}

void PipeWireStream::OnParamChanged(std::uint32_t id, const void* param) {
    if (id != SPA_PARAM_Format || !param) return;
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(static_cast<const spa_pod*>(param), &info) < 0) return;
    {
        std::lock_guard lock(mutex_);
        format_ = info.format;
        negotiated_ = Size{static_cast<int>(info.size.width), static_cast<int>(info.size.height)};
    }
    // Memory buffers only, and with every frame the crop rectangle, the header with the time the
    // producer made it, and the cursor when asked.
    std::uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    const spa_pod* params[4];
    std::uint32_t count = 0;
    params[count++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers,
        SPA_PARAM_BUFFERS_dataType, SPA_POD_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
    params[count++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_VideoCrop),
        SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_region))));
    params[count++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
        SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
    if (wantCursor_) {
        params[count++] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
            SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(kCursorMetaSize(64), kCursorMetaSize(1), kCursorMetaSize(1024))));
    }
    pw_stream_update_params(stream_, params, count);
}

void PipeWireStream::OnProcess() {
    // Only the newest buffer matters: older ones queued behind it go straight back.
    pw_buffer* newest = nullptr;
    while (pw_buffer* b = pw_stream_dequeue_buffer(stream_)) {
        if (newest) pw_stream_queue_buffer(stream_, newest);
        newest = b;
    }
    if (!newest) return;
    const auto started = std::chrono::steady_clock::now();
    spa_buffer* buffer = newest->buffer;
    // When the producer made the buffer: its time stamp (mutter's is the monotonic clock,
    // steady_clock's own), not when it reached us, which lags by tens of milliseconds and, while
    // the producer holds a frame back, by far more.
    auto madeAt = started;
    auto* header = static_cast<spa_meta_header*>(spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)));
    if (header && header->pts > 0 && timing_ == Timing::ProducerStamps) {
        const auto stamped = std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(header->pts)));
        if (stamped <= started) madeAt = stamped;
    }
    bool framed = false;
    bool changed = false;
    bool pointed = false;
    {
        std::lock_guard lock(mutex_);
        if (wantCursor_) {
            auto* cursor = static_cast<spa_meta_cursor*>(
                spa_buffer_find_meta_data(buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
            if (cursor && spa_meta_cursor_is_valid(cursor)) {
                cursor_ = CursorReport{Point{cursor->position.x, cursor->position.y}, madeAt};
                pointed = true;
            }
        }
        const spa_data* data = buffer->n_datas > 0 ? &buffer->datas[0] : nullptr;
        const bool memory = data && (data->type == SPA_DATA_MemFd || data->type == SPA_DATA_MemPtr);
        // A buffer with an empty chunk carries only metadata (the pointer moved): no picture.
        if (memory && data->data && data->chunk && data->chunk->size > 0 &&
            (data->chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) == 0) {
            std::optional<Rect> crop;
            auto* region = static_cast<spa_meta_region*>(
                spa_buffer_find_meta_data(buffer, SPA_META_VideoCrop, sizeof(spa_meta_region)));
            if (region && spa_meta_region_is_valid(region)) {
                const auto& r = region->region;
                crop = Rect{r.position.x, r.position.y,
                            static_cast<int>(std::min<std::int64_t>(std::int64_t{r.position.x} + r.size.width, 1 << 30)),
                            static_cast<int>(std::min<std::int64_t>(std::int64_t{r.position.y} + r.size.height, 1 << 30))};
            }
            const BufferView view{static_cast<const std::uint8_t*>(data->data), data->maxsize, data->chunk->offset,
                                  data->chunk->size, data->chunk->stride, negotiated_};
            Size cut;
            if (CutFrame(view, crop, scratch_, cut)) {
                // A frame that shows what the last one showed (a renewal, a damage that changed
                // nothing) is taken but not counted: the serial counts pictures that differ.
                changed = cut != Size{width_, height_} || scratch_ != pixels_;
                pixels_.swap(scratch_);
                width_ = cut.width;
                height_ = cut.height;
                redFirst_ = format_ == SPA_VIDEO_FORMAT_RGBx || format_ == SPA_VIDEO_FORMAT_RGBA;
                dataType_ = data->type;
                // A frame made before the held one (the producer's order, kept across a renewal)
                // does not make the picture older than it was.
                madeAt_ = std::max(madeAt_, madeAt);
                if (changed) changedAt_ = std::max(changedAt_, madeAt);
                framed = true;
            }
        }
    }
    pw_stream_queue_buffer(stream_, newest);
    if (framed) {
        frameMicros_.store(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                          std::chrono::steady_clock::now() - started)
                                                          .count()),
                           std::memory_order_relaxed);
        if (changed) serial_.fetch_add(1, std::memory_order_acq_rel);
    }
    if (framed || pointed) arrived_.notify_all();
}

namespace {
// While a renewal waits, the stream is paused and resumed at most this often: the frame the
// producer makes for a resume arrives about 110 ms later (180 ms in nine cases of ten, measured
// on headless mutter under load), and a pause in between may drop it.
constexpr auto kNudgeEvery = std::chrono::milliseconds(200);
// How long a renewal waits for the producer's own frame before it nudges.
constexpr auto kNudgeAfter = std::chrono::milliseconds(30);
// How long a new stream waits for its first frame before it nudges: the producer sends one when
// it starts, but a still screen sends nothing after it, so a first frame lost (seen on a loaded
// machine: none in 20 s) would never be replaced.
constexpr auto kFirstFrameNudgeAfter = std::chrono::milliseconds(1000);
}  // namespace

bool PipeWireStream::WaitForFirstFrame(std::chrono::steady_clock::time_point deadline) {
    return WaitNudging(deadline, kFirstFrameNudgeAfter, [&] { return width_ > 0; });
}

void PipeWireStream::Nudge() {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        // Before the format is agreed there is no stream to pause yet.
        if (negotiated_.width <= 0) return;
        if (nudgedAt_ != std::chrono::steady_clock::time_point{} && now - nudgedAt_ < kNudgeEvery) return;
        nudgedAt_ = now;
    }
    pw_thread_loop_lock(loop_);
    pw_stream_set_active(stream_, false);
    pw_stream_set_active(stream_, true);
    pw_thread_loop_unlock(loop_);
}

template <typename Done>
bool PipeWireStream::WaitNudging(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds nudgeAfter,
                                 Done done) {
    if (!loop_ || !stream_) return false;
    const auto nudgeFrom = std::chrono::steady_clock::now() + nudgeAfter;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (done()) return true;
        if (failed_.load()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        if (now >= nudgeFrom) {
            lock.unlock();
            Nudge();
            lock.lock();
            continue;
        }
        arrived_.wait_until(lock, std::min(deadline, std::max(nudgeFrom, now + std::chrono::milliseconds(10))));
    }
}

bool PipeWireStream::WaitForPicture(std::chrono::steady_clock::time_point madeAt,
                                    std::chrono::steady_clock::time_point deadline) {
    return WaitNudging(deadline, kNudgeAfter, [&] { return width_ > 0 && madeAt_ >= madeAt; });
}

std::optional<std::chrono::steady_clock::time_point> PipeWireStream::WaitForChange(
    std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point until) {
    if (!WaitNudging(until, kNudgeAfter, [&] { return changedAt_ >= since; })) return std::nullopt;
    std::lock_guard lock(mutex_);
    return changedAt_;
}

bool PipeWireStream::WaitForCursor(Point position, std::chrono::steady_clock::time_point seenAt,
                                   std::chrono::steady_clock::time_point deadline) {
    return WaitNudging(deadline, kNudgeAfter, [&] { return cursor_ && cursor_->position == position && cursor_->at >= seenAt; });
}

std::optional<PipeWireStream::CursorReport> PipeWireStream::WaitForCursorReport(
    std::chrono::steady_clock::time_point seenAt, std::chrono::steady_clock::time_point deadline,
    const std::function<bool(Point)>& wanted) {
    const bool seen = WaitNudging(deadline, kNudgeAfter, [&] {
        return cursor_ && cursor_->at >= seenAt && wanted(cursor_->position);
    });
    if (!seen) return std::nullopt;
    std::lock_guard lock(mutex_);
    return cursor_;
}

bool PipeWireStream::CopyFrame(const Rect& rect, ScreenImage& out) const {
    out = ScreenImage{};
    const int width = rect.Width(), height = rect.Height();
    if (width <= 0 || height <= 0) return false;
    std::lock_guard lock(mutex_);
    if (width_ <= 0 || height_ <= 0) return false;
    out.width = width;
    out.height = height;
    out.depth = 24;
    out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    const int x0 = std::max(rect.left, 0), x1 = std::min(rect.right, width_);
    if (x0 >= x1) return true;
    for (int row = 0; row < height; ++row) {
        const int sy = rect.top + row;
        if (sy < 0 || sy >= height_) continue;
        const std::uint8_t* src = pixels_.data() + (static_cast<std::size_t>(sy) * width_ + x0) * 4;
        // Bottom-up: the rectangle's top row is the image's last.
        std::uint8_t* dst =
            out.pixels.data() + (static_cast<std::size_t>(height - 1 - row) * width + (x0 - rect.left)) * 4;
        if (!redFirst_) {
            std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * 4);
        } else {
            for (int i = 0; i < x1 - x0; ++i, src += 4, dst += 4) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                dst[3] = src[3];
            }
        }
    }
    return true;
}

std::chrono::steady_clock::time_point PipeWireStream::PictureMadeAt() const {
    std::lock_guard lock(mutex_);
    return madeAt_;
}

Size PipeWireStream::FrameSize() const {
    std::lock_guard lock(mutex_);
    return Size{width_, height_};
}

std::optional<PipeWireStream::CursorReport> PipeWireStream::Cursor() const {
    std::lock_guard lock(mutex_);
    return cursor_;
}

std::string PipeWireStream::Describe() const {
    std::lock_guard lock(mutex_);
    if (negotiated_.width <= 0) return {};
    const char* format = format_ == SPA_VIDEO_FORMAT_BGRx   ? "BGRx"
                         : format_ == SPA_VIDEO_FORMAT_BGRA ? "BGRA"
                         : format_ == SPA_VIDEO_FORMAT_RGBx ? "RGBx"
                         : format_ == SPA_VIDEO_FORMAT_RGBA ? "RGBA"
                                                            : "?";
    std::string text = std::string(format) + " " + std::to_string(negotiated_.width) + "x" +
                       std::to_string(negotiated_.height);
    if (dataType_ == SPA_DATA_MemFd) text += " MemFd";
    if (dataType_ == SPA_DATA_MemPtr) text += " MemPtr";
    return text;
}

std::string PipeWireStream::Failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

}  // namespace tavrin::wayland
