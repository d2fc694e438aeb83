// x11probe: prints what the X11 desktop layer reports, so that a user can check what the
// assistant sees on their desktop.
//   x11probe windows            top-level windows, topmost first
//   x11probe at X Y             the top-level window at a screen point
//   x11probe active             the active window
//   x11probe screen             size, depth, logical DPI, pointer, buttons, Ctrl
//   x11probe capture L T R B FILE.ppm   a screen rectangle as a binary PPM
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/x11/X11Desktop.h"

namespace {

const char* RoleName(tavrin::WindowRole role) {
    using tavrin::WindowRole;
    switch (role) {
        case WindowRole::Normal:
            return "normal";
        case WindowRole::Desktop:
            return "desktop";
        case WindowRole::Dock:
            return "dock";
        case WindowRole::Toolbar:
            return "toolbar";
        case WindowRole::Menu:
            return "menu";
        case WindowRole::Splash:
            return "splash";
        case WindowRole::Notification:
            return "notification";
        case WindowRole::Tooltip:
            return "tooltip";
        case WindowRole::Dialog:
            return "dialog";
    }
    return "?";
}

void PrintWindow(const tavrin::WindowInfo& w) {
    std::printf("0x%08llx %-12s %s%s (%d,%d)-(%d,%d) %dx%d class=\"%s\" title=\"%s\"\n",
                static_cast<unsigned long long>(w.id), RoleName(w.role),
                w.visible ? "visible" : "hidden ", w.minimised ? " minimised" : "", w.rect.left,
                w.rect.top, w.rect.right, w.rect.bottom, w.rect.Width(), w.rect.Height(),
                w.className.c_str(), w.title.c_str());
}

int Usage() {
    std::fprintf(stderr,
                 "usage: x11probe windows | at X Y | active | screen | capture L T R B FILE.ppm\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    auto desktop = tavrin::X11Desktop::Open();
    if (!desktop) {
        std::fprintf(stderr, "x11probe: cannot open the X display\n");
        return 1;
    }
    const std::string verb = argv[1];
    if (verb == "windows") {
        std::printf("window manager: %s\n", desktop->HasWindowManager() ? "EWMH" : "none");
        for (const auto& w : desktop->TopLevelWindows()) PrintWindow(w);
        return 0;
    }
    if (verb == "at" && argc == 4) {
        auto id = desktop->TopLevelWindowAt({std::atoi(argv[2]), std::atoi(argv[3])});
        if (id == desktop->DesktopWindow())
            std::printf("the desktop\n");
        else if (auto info = desktop->GetWindow(id))
            PrintWindow(*info);
        else
            std::printf("no window\n");
        return 0;
    }
    if (verb == "active") {
        if (auto info = desktop->GetWindow(desktop->ForegroundWindow()))
            PrintWindow(*info);
        else
            std::printf("no active window\n");
        return 0;
    }
    if (verb == "screen") {
        auto size = desktop->ScreenSize();
        auto p = desktop->PointerPosition();
        std::printf("screen %dx%d, %d bits per pixel, %d dpi\n", size.width, size.height,
                    desktop->ColourDepth(), desktop->LogicalDpi());
        std::printf("pointer (%d,%d), left %s, right %s, buttons %s, Ctrl %s\n", p.x, p.y,
                    desktop->IsButtonDown(tavrin::MouseButton::Left) ? "down" : "up",
                    desktop->IsButtonDown(tavrin::MouseButton::Right) ? "down" : "up",
                    desktop->ButtonsSwapped() ? "swapped" : "normal",
                    desktop->IsCtrlDown() ? "down" : "up");
        return 0;
    }
    if (verb == "capture" && argc == 7) {
        tavrin::Rect rect{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                          std::atoi(argv[5])};
        tavrin::ScreenImage image;
        if (!desktop->CaptureScreen(rect, image)) {
            std::fprintf(stderr, "x11probe: nothing could be captured\n");
            return 1;
        }
        FILE* f = std::fopen(argv[6], "wb");
        if (f == nullptr) {
            std::fprintf(stderr, "x11probe: cannot write %s\n", argv[6]);
            return 1;
        }
        std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
        for (int y = image.height - 1; y >= 0; --y) {
            const auto* row = image.pixels.data() + std::size_t(y) * image.width * 4;
            for (int x = 0; x < image.width; ++x) {
                const unsigned char rgb[3] = {row[x * 4 + 2], row[x * 4 + 1], row[x * 4 + 0]};
                std::fwrite(rgb, 1, 3, f);
            }
        }
        std::fclose(f);
        std::printf("%dx%d, depth %d, %s\n", image.width, image.height, image.depth,
                    desktop->LastCaptureUsedSharedMemory() ? "shared memory" : "XGetImage");
        return 0;
    }
    return Usage();
}
