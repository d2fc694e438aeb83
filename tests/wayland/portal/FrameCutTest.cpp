// Cutting a frame out of a PipeWire memory buffer: the producer's crop rectangle honoured (a
// window stream is a monitor-sized buffer with the window in a corner), row padding skipped, and
// a buffer that does not hold what it claims refused instead of read past.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/wayland/portal/FrameCut.h"

namespace tavrin::wayland {
namespace {

// A 6x4 frame with 8 bytes of padding per row, each pixel's first byte its x, second its y.
struct Fixture {
    static constexpr int kWidth = 6, kHeight = 4, kStride = kWidth * 4 + 8;
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(16 + kStride * kHeight, 0xee);
    Fixture() {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* p = memory.data() + 16 + y * kStride + x * 4;
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 0x55;
                p[3] = 0xff;
            }
    }
    BufferView View() const {
        return BufferView{memory.data(), memory.size(), 16, static_cast<std::size_t>(kStride * kHeight), kStride,
                          Size{kWidth, kHeight}};
    }
};

TEST(FrameCutTest, CopiesTheCropRectangleOrTheWholeFrame) {
    struct Case {
        const char* name;
        std::optional<Rect> crop;
        Rect expected;  // in frame pixels
    } cases[] = {
        {"no crop: the whole frame", std::nullopt, {0, 0, 6, 4}},
        {"the window in the top-left corner", Rect{0, 0, 3, 2}, {0, 0, 3, 2}},
        {"a crop inside", Rect{2, 1, 5, 3}, {2, 1, 5, 3}},
        {"a crop past the frame is clamped", Rect{4, 2, 40, 40}, {4, 2, 6, 4}},
        {"a crop from before the frame is clamped", Rect{-3, -3, 2, 2}, {0, 0, 2, 2}},
    };
    Fixture f;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pixels;
        Size cut;
        ASSERT_TRUE(CutFrame(f.View(), c.crop, pixels, cut)) << c.name;
        ASSERT_EQ(cut, (Size{c.expected.Width(), c.expected.Height()})) << c.name;
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(cut.width * cut.height * 4)) << c.name;
        for (int y = 0; y < cut.height; ++y)
            for (int x = 0; x < cut.width; ++x) {
                const std::uint8_t* p = pixels.data() + (y * cut.width + x) * 4;
                ASSERT_EQ(p[0], c.expected.left + x) << c.name << " at " << x << "," << y;
                ASSERT_EQ(p[1], c.expected.top + y) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(FrameCutTest, ABufferThatDoesNotHoldTheFrameIsRefused) {
    Fixture f;
    struct Case {
        const char* name;
        void (*spoil)(BufferView&);
        std::optional<Rect> crop;
    } cases[] = {
        // The last row's padding need not be there; one byte of its pixels must.
        {"a short chunk", [](BufferView& v) { v.size = Fixture::kStride * 3 + Fixture::kWidth * 4 - 1; }, std::nullopt},
        {"an offset past the memory", [](BufferView& v) { v.offset = v.maxsize + 4; }, std::nullopt},
        {"an offset that leaves too little", [](BufferView& v) { v.offset = 30; }, std::nullopt},
        {"a negative stride", [](BufferView& v) { v.stride = -v.stride; }, std::nullopt},
        {"a stride narrower than a row", [](BufferView& v) { v.stride = 8; }, std::nullopt},
        {"no memory", [](BufferView& v) { v.data = nullptr; }, std::nullopt},
        {"no agreed size", [](BufferView& v) { v.frame = Size{}; }, std::nullopt},
        {"an empty crop", [](BufferView&) {}, Rect{3, 3, 3, 3}},
        {"a crop wholly outside", [](BufferView&) {}, Rect{10, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        BufferView view = f.View();
        c.spoil(view);
        std::vector<std::uint8_t> pixels{1, 2, 3};
        Size cut{7, 7};
        EXPECT_FALSE(CutFrame(view, c.crop, pixels, cut)) << c.name;
        EXPECT_EQ(pixels, (std::vector<std::uint8_t>{1, 2, 3})) << c.name;
        EXPECT_EQ(cut, (Size{7, 7})) << c.name;
    }
    // Packed rows (stride 0) are read as width * 4 apart.
    std::vector<std::uint8_t> packed(6 * 4 * 4, 0);
    packed[(1 * 6 + 2) * 4] = 0x42;
    std::vector<std::uint8_t> pixels;
    Size cut;
    ASSERT_TRUE(CutFrame(BufferView{packed.data(), packed.size(), 0, packed.size(), 0, Size{6, 4}}, Rect{2, 1, 3, 2},
                         pixels, cut));
    EXPECT_EQ(pixels[0], 0x42);
}

}  // namespace
}  // namespace tavrin::wayland
