// tavrin-wlroots-shot: writes a picture of a wlroots compositor's output to stdout as a binary
// PPM (P6), through the wlroots backend without a pointer, for test harnesses (failure pictures,
// finding things on the output). The display is $WAYLAND_DISPLAY; an optional argument names
// the output. Exit 0 with the picture, 1 with the reason on stderr.

#include <cstdio>
#include <string>

#include "platform/wayland/wlroots/WlrootsBackend.h"

int main(int argc, char** argv) {
    tavrin::wayland::WlrootsOptions options;
    options.pointer = false;
    if (argc > 1) options.output = argv[1];
    tavrin::wayland::WlrootsBackend backend(options);
    std::string error;
    if (!backend.Start(5000, error)) {
        std::fprintf(stderr, "tavrin-wlroots-shot: %s\n", error.c_str());
        return 1;
    }
    const tavrin::Size size = backend.Output().size;
    tavrin::ScreenImage image;
    if (!backend.Capture(tavrin::Rect{0, 0, size.width, size.height}, image)) {
        std::fprintf(stderr, "tavrin-wlroots-shot: the screen copy failed\n");
        return 1;
    }
    std::printf("P6\n%d %d\n255\n", image.width, image.height);
    std::string row(static_cast<std::size_t>(image.width) * 3, '\0');
    for (int y = image.height - 1; y >= 0; --y) {  // the picture's rows are bottom-up
        const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            row[x * 3 + 0] = static_cast<char>(src[x * 4 + 2]);
            row[x * 3 + 1] = static_cast<char>(src[x * 4 + 1]);
            row[x * 3 + 2] = static_cast<char>(src[x * 4 + 0]);
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
