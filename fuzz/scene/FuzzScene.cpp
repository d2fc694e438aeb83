// Any bytes as a tavrin-render scene: the check never crashes or throws, a refusal always says
// why in one line, and an accepted scene is accepted again when checked twice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/render/SceneCheck.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tavrin::scene::Scene scene;
    std::string error;
    const bool ok = tavrin::scene::ParseSceneChecked(text, scene, error);
    if (!ok) {
        Check(!error.empty());
        Check(error.find('\n') == std::string::npos);
        return 0;
    }
    tavrin::scene::Scene again;
    std::string second;
    Check(tavrin::scene::ParseSceneChecked(text, again, second));
    return 0;
}
