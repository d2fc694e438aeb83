#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace tavrin {
namespace {

class SteadyClock final : public IClock {
public:
    std::uint32_t TickCount() override {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Sleep(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

}  // namespace

IClock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace tavrin
