#include "tests/studio/StudioFrames.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "capture/GameReader.h"
#include "practice/render/SceneRenderer.h"
#include "vision/BmpFile.h"

namespace tavrin::testing {

namespace {

CExtBitmap ToImage(const art::Canvas& c) {
    const BmpImage bmp = scene::ToCapture(c);
    CExtBitmap img;
    img.Create(bmp.width, bmp.height);
    std::copy(bmp.pixels.begin(), bmp.pixels.end(), img.MutableBits());
    return img;
}

const scene::SceneRenderer& Renderer(const std::string& skin) {
    static std::map<std::string, scene::SceneRenderer> renderers;
    auto it = renderers.find(skin);
    if (it == renderers.end()) {
        scene::SceneRenderer r;
        std::string error;
        if (!r.Load(scene::DefaultPracticeDir(), error, skin)) throw std::runtime_error(error);
        it = renderers.emplace(skin, std::move(r)).first;
    }
    return it->second;
}

}  // namespace

scene::Scene RandomTableScene(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto card = [&] { return Card(pick(2, 14), pick(1, 4)); };
    auto row = [&](int lo, int hi) {
        std::vector<Card> v(static_cast<std::size_t>(pick(lo, hi)));
        for (Card& c : v) c = card();
        return v;
    };
    scene::Scene s;
    s.screen = scene::Screen::Table;
    s.betting = pick(0, 3) == 0;
    if (!s.betting) {
        s.dealer = row(1, 5);
        if (s.dealer.size() == 2 && pick(0, 1)) s.dealer[1] = Card(kRankFaceDown, kSuitNone);
        s.player = row(2, 6);
        s.left = row(0, 6);
        s.right = row(0, 6);
        s.hit = pick(0, 1);
        s.stand = pick(0, 1);
        s.doubleButton = pick(0, 1);
        s.split = pick(0, 3) == 0;
    }
    if (pick(0, 1)) s.sleeve = card();
    s.betAmount = pick(0, 50);
    static const int kChips[] = {5, 10, 15, 20, 25, 50};
    s.chip = kChips[pick(0, 5)];
    switch (pick(0, 5)) {
        case 0: s.newShoe = true; break;
        case 1: break;
        case 2: s.result = -pick(1, 999); s.lossWord = true; break;
        case 3: s.result = -pick(1, 999); s.lossWord = false; break;
        default: s.result = pick(1, 999); break;
    }
    return s;
}

std::vector<studio::Frame> MakeFrames(const std::string& skin, int count, unsigned seed) {
    std::mt19937 rng(seed);
    const scene::SceneRenderer& classic = Renderer("classic");
    const scene::SceneRenderer& look = Renderer(skin);
    GameReader stock;
    std::vector<studio::Frame> frames;
    for (int i = 0; i < count; ++i) {
        const scene::Scene s = RandomTableScene(rng);
        studio::Frame f;
        f.name = "frame" + std::to_string(seed) + "_" + std::to_string(i) + ".bmp";
        f.path = f.name;
        const CExtBitmap truth = ToImage(classic.RenderGame(s));
        f.labels = studio::ReadFields(stock, truth);
        f.labelled = true;
        f.image = ToImage(look.RenderGame(s));
        frames.push_back(std::move(f));
    }
    return frames;
}

std::vector<std::string> WriteFrames(const std::vector<studio::Frame>& frames, const std::string& dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    std::vector<std::string> paths;
    for (const studio::Frame& f : frames) {
        const fs::path bmp = fs::path(dir) / f.name;
        BmpImage img;
        img.width = f.image.m_nWidth;
        img.height = f.image.m_nHeight;
        img.pixels.assign(f.image.Bits(), f.image.Bits() + static_cast<std::size_t>(img.width) * img.height * 4);
        WriteBmpFile(bmp, img);
        std::ofstream(fs::path(dir) / (bmp.stem().string() + ".json")) << studio::FieldsToJson(f.labels) << "\n";
        paths.push_back(bmp.string());
    }
    return paths;
}

}  // namespace tavrin::testing
