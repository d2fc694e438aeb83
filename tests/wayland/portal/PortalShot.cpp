// tavrin-portal-shot: writes a picture of the shared monitor to stdout as a binary PPM (P6),
// through the portal backend, for test harnesses on the mutter portal session (failure pictures,
// finding things on the output). The session's bus is $DBUS_SESSION_BUS_ADDRESS; the test
// portal answers the dialog. Exit 0 with the picture, 1 with the reason on stderr.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/wayland/portal/PortalBackend.h"

int main() {
    auto backend = tavrin::wayland::MakePortalBackend("/dev/null/no-token");  // keeps no token
    std::string error;
    if (!backend->Start(20000, error)) {
        std::fprintf(stderr, "tavrin-portal-shot: %s\n", error.c_str());
        return 1;
    }
    const tavrin::Size size = backend->Output().size;
    tavrin::ScreenImage image;
    if (!backend->Capture(tavrin::Rect{0, 0, size.width, size.height}, image)) {
        std::fprintf(stderr, "tavrin-portal-shot: no picture\n");
        return 1;
    }
    std::printf("P6\n%d %d\n255\n", image.width, image.height);
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        // Rows are bottom-up, pixels blue-green-red-x.
        const unsigned char* src = image.pixels.data() + static_cast<std::size_t>(image.height - 1 - y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            row[x * 3] = src[x * 4 + 2];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4];
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
