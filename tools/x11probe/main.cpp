// x11probe: prints what the X11 desktop layer reports, so that a user can check what the
// assistant sees on their desktop. See --help.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/X11Desktop.h"
#include "tools/cli/ToolCli.h"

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

constexpr tavrin::cli::Tool kTool = {"x11probe", R"(Usage: x11probe windows
       x11probe at X Y
       x11probe active
       x11probe screen
       x11probe capture LEFT TOP RIGHT BOTTOM FILE.ppm
       x11probe --help | --version

Prints what the X11 desktop layer reports on the display named by $DISPLAY:
  windows    the top-level windows, topmost first, and whether a window manager answers
  at X Y     the top-level window at a screen point
  active     the active window
  screen     size, depth, logical DPI, pointer position, buttons and Ctrl
  capture    copies a screen rectangle (right and bottom exclusive) into a binary PPM file

Exit status: 0 on success; 2 with a one-line message on standard error for a bad argument, a
display that cannot be opened, a capture that fails or a file that cannot be written.
)"};

// A whole decimal int, nothing else.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseInts(const std::vector<std::string>& args, std::size_t from, std::size_t count,
               std::vector<int>& out, std::string& error) {
    out.clear();
    for (std::size_t i = from; i < from + count; ++i) {
        int v = 0;
        if (!ParseInt(args[i], v)) {
            error = "'" + args[i] + "' is not a whole number";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

std::vector<std::uint8_t> ToPpm(const tavrin::ScreenImage& image) {
    const std::string header =
        "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.reserve(out.size() + std::size_t(image.width) * image.height * 3);
    for (int y = image.height - 1; y >= 0; --y) {
        const auto* row = image.pixels.data() + std::size_t(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            out.push_back(row[x * 4 + 2]);
            out.push_back(row[x * 4 + 1]);
            out.push_back(row[x * 4 + 0]);
        }
    }
    return out;
}

int Probe(const tavrin::cli::Tool& tool, const std::vector<std::string>& args) {
    using namespace tavrin;
    if (args.empty()) return cli::UsageError(tool, "which question? (windows, at, active, screen, capture)");
    const std::string& verb = args[0];
    const std::size_t operands = args.size() - 1;
    std::vector<int> n;
    std::string error;
    if (verb == "windows" || verb == "active" || verb == "screen") {
        if (operands != 0) return cli::UsageError(tool, verb + " takes no operands");
    } else if (verb == "at") {
        if (operands != 2) return cli::UsageError(tool, "at needs X and Y");
        if (!ParseInts(args, 1, 2, n, error)) return cli::UsageError(tool, error);
    } else if (verb == "capture") {
        if (operands != 5) return cli::UsageError(tool, "capture needs LEFT TOP RIGHT BOTTOM FILE.ppm");
        if (!ParseInts(args, 1, 4, n, error)) return cli::UsageError(tool, error);
    } else {
        return cli::UsageError(tool, "unknown question '" + verb + "'");
    }

    auto desktop = X11Desktop::Open();
    if (!desktop) {
        const char* display = std::getenv("DISPLAY");
        return cli::Fail(tool, std::string("cannot open the X display '") + (display ? display : "") + "'");
    }
    if (verb == "windows") {
        std::printf("window manager: %s\n", desktop->HasWindowManager() ? "EWMH" : "none");
        for (const auto& w : desktop->TopLevelWindows()) PrintWindow(w);
    } else if (verb == "at") {
        auto id = desktop->TopLevelWindowAt({n[0], n[1]});
        if (id == desktop->DesktopWindow())
            std::printf("the desktop\n");
        else if (auto info = desktop->GetWindow(id))
            PrintWindow(*info);
        else
            std::printf("no window\n");
    } else if (verb == "active") {
        if (auto info = desktop->GetWindow(desktop->ForegroundWindow()))
            PrintWindow(*info);
        else
            std::printf("no active window\n");
    } else if (verb == "screen") {
        auto size = desktop->ScreenSize();
        auto p = desktop->PointerPosition();
        std::printf("screen %dx%d, %d bits per pixel, %d dpi\n", size.width, size.height,
                    desktop->ColourDepth(), desktop->LogicalDpi());
        std::printf("pointer (%d,%d), left %s, right %s, buttons %s, Ctrl %s\n", p.x, p.y,
                    desktop->IsButtonDown(MouseButton::Left) ? "down" : "up",
                    desktop->IsButtonDown(MouseButton::Right) ? "down" : "up",
                    desktop->ButtonsSwapped() ? "swapped" : "normal",
                    desktop->IsCtrlDown() ? "down" : "up");
    } else {  // capture
        const Rect rect{n[0], n[1], n[2], n[3]};
        ScreenImage image;
        if (!desktop->CaptureScreen(rect, image) || image.width <= 0 || image.height <= 0)
            return cli::Fail(tool, "nothing could be captured from that rectangle");
        if (!cli::WriteFileBytes(args[5], ToPpm(image), error)) return cli::Fail(tool, error);
        std::printf("%dx%d, depth %d, %s\n", image.width, image.height, image.depth,
                    desktop->LastCaptureUsedSharedMemory() ? "shared memory" : "XGetImage");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tavrin::cli::Run(kTool, argc, argv, Probe); }
