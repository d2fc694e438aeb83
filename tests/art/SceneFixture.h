#pragma once
// Shared by the art and reader tests: one renderer loaded from the source tree, and rendered
// pictures turned into captures, optionally with a little noise.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "practice/render/SceneRenderer.h"
#include "vision/ExtBitmap.h"

namespace tavrin::testing {

inline const scene::SceneRenderer& Renderer() {
    static const scene::SceneRenderer* s_renderer = [] {
        auto* r = new scene::SceneRenderer;
        std::string error;
        if (!r->Load(std::string(TAVRIN_SOURCE_DIR) + "/practice", error)) ADD_FAILURE() << error;
        return r;
    }();
    return *s_renderer;
}

// The renderer of the night skin, the look no embedded template is cut from.
inline const scene::SceneRenderer& NightRenderer() {
    static const scene::SceneRenderer* s_renderer = [] {
        auto* r = new scene::SceneRenderer;
        std::string error;
        if (!r->Load(std::string(TAVRIN_SOURCE_DIR) + "/practice", error, "night")) ADD_FAILURE() << error;
        return r;
    }();
    return *s_renderer;
}

// The picture as a capture; with a generator, every channel moves by up to `noise` either way
// (4 keeps every pixel within an RGB distance of 7, far inside the smallest tolerance, 28).
inline void ToCapture(const art::Canvas& c, CExtBitmap& out, std::mt19937* rng = nullptr, int noise = 4) {
    const BmpImage bmp = c.ToBmp();
    out.Create(bmp.width, bmp.height);
    std::uint8_t* bits = out.MutableBits();
    std::copy(bmp.pixels.begin(), bmp.pixels.end(), bits);
    if (rng == nullptr) return;
    std::uniform_int_distribution<int> jitter(-noise, noise);
    for (std::size_t i = 0; i < bmp.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        bits[i] = static_cast<std::uint8_t>(std::clamp(bits[i] + jitter(*rng), 0, 255));
    }
}

inline void RenderCapture(const scene::Scene& s, CExtBitmap& out, std::mt19937* rng = nullptr) {
    ToCapture(Renderer().RenderGame(s), out, rng);
}

}  // namespace tavrin::testing
