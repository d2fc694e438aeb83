#pragma once
// A minimal in-memory desktop for the vision tests: one screen of pixels, a list of windows
// (rectangles only), the mouse buttons, and a count of screen copies.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Desktop.h"
#include "vision/Colour.h"

namespace tavrin::test {

class FakeDesktop : public IDesktop {
public:
    static constexpr WindowId kDesktop = 1;

    FakeDesktop(int width, int height, COLORREF fill = 0) : m_w(width), m_h(height) {
        m_screen.assign(static_cast<std::size_t>(width) * height, fill);
    }

    void Fill(const Rect& r, COLORREF c) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) Set(x, y, c);
    }
    void Set(int x, int y, COLORREF c) {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h) m_screen[static_cast<std::size_t>(y) * m_w + x] = c;
    }
    WindowId AddWindow(const Rect& r) {
        WindowInfo w;
        w.id = 100 + m_windows.size();
        w.rect = r;
        w.visible = true;
        w.title = "window";
        m_windows.push_back(w);
        return w.id;
    }

    std::vector<WindowInfo> TopLevelWindows() override { return m_windows; }
    std::optional<WindowInfo> GetWindow(WindowId id) override {
        for (const WindowInfo& w : m_windows)
            if (w.id == id) return w;
        return std::nullopt;
    }
    std::vector<std::string> DescendantTitles(WindowId) override { return {}; }
    WindowId TopLevelWindowAt(Point) override { return kNoWindow; }
    bool IsWindow(WindowId id) override { return GetWindow(id).has_value(); }
    WindowId DesktopWindow() override { return kDesktop; }
    WindowId ForegroundWindow() override { return kNoWindow; }
    bool BringToFront(WindowId) override { return false; }
    Size ScreenSize() override { return {m_w, m_h}; }
    int ColourDepth() override { return 24; }
    int LogicalDpi() override { return 96; }
    bool CaptureScreen(const Rect& r, ScreenImage& out) override {
        ++captures;
        out = ScreenImage{};
        if (r.IsEmpty()) return false;
        out.width = r.Width();
        out.height = r.Height();
        out.depth = 24;
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
        for (int row = 0; row < out.height; ++row) {
            const int sy = r.bottom - 1 - row;  // rows bottom-up
            for (int x = 0; x < out.width; ++x) {
                const int sx = r.left + x;
                COLORREF c = 0;
                if (sx >= 0 && sy >= 0 && sx < m_w && sy < m_h) c = m_screen[static_cast<std::size_t>(sy) * m_w + sx];
                std::uint8_t* p = &out.pixels[(static_cast<std::size_t>(row) * out.width + x) * 4];
                p[0] = static_cast<std::uint8_t>(BlueOf(c));
                p[1] = static_cast<std::uint8_t>(GreenOf(c));
                p[2] = static_cast<std::uint8_t>(RedOf(c));
            }
        }
        return true;
    }
    void MovePointerNormalised(int, int) override {}
    void PressButton(MouseButton) override {}
    void ReleaseButton(MouseButton) override {}
    void PressKey(Key) override {}
    void ReleaseKey(Key) override {}
    Point PointerPosition() override { return {}; }
    bool IsButtonDown(MouseButton b) override { return b == MouseButton::Left ? leftDown : rightDown; }
    bool ButtonsSwapped() override { return swapped; }
    bool IsCtrlDown() override { return false; }
    std::uint32_t TickCount() override { return 0; }
    void Sleep(std::uint32_t) override {}

    bool leftDown = false;
    bool rightDown = false;
    bool swapped = false;
    int captures = 0;

private:
    int m_w, m_h;
    std::vector<COLORREF> m_screen;
    std::vector<WindowInfo> m_windows;
};

}  // namespace tavrin::test
