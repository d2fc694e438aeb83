// tavrin-e2e-cover DISPLAY LEFT TOP WIDTH HEIGHT SECONDS: shows a window kept above all others
// (_NET_WM_STATE_ABOVE, set before it maps) over the given screen rectangle for that long, then
// prints "presses N" with the number of button presses it received, and exits. End-to-end tests
// lay it over the game to prove that no click reaches it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/x11/testkit/TestDisplay.h"

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s DISPLAY LEFT TOP WIDTH HEIGHT SECONDS\n", argv[0]);
        return 2;
    }
    auto apps = tavrin::x11test::TestDisplay::Open(argv[1]);
    if (!apps) {
        std::fprintf(stderr, "cannot open display %s\n", argv[1]);
        return 1;
    }
    const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
    tavrin::x11test::TestWindowSpec spec;
    spec.title = "Kept above";
    spec.className = "TavrinCover";
    spec.rect = {left, top, left + std::atoi(argv[4]), top + std::atoi(argv[5])};
    spec.background = 0x4060A0;
    spec.above = true;
    const tavrin::WindowId id = apps->Create(spec);
    std::printf("window %lu\n", static_cast<unsigned long>(id));
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[6]));
    std::size_t presses = 0;
    while (std::chrono::steady_clock::now() < end)
        presses += apps->TakeButtonPresses(id, std::chrono::milliseconds(200)).size();
    apps->Destroy(id);
    std::printf("presses %zu\n", presses);
    return 0;
}
