#include "tests/studio/StudioFrames.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "capture/GameReader.h"
#include "capture/ReadingMap.h"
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

studio::Frame MakeFrame(const std::string& skin, const scene::Scene& s, const std::string& name) {
    static GameReader stock;
    studio::Frame f;
    f.name = name;
    f.path = name;
    const CExtBitmap truth = ToImage(Renderer("classic").RenderGame(s));
    f.labels = studio::ReadFields(stock, truth);
    if (s.result && *s.result < 0 && !s.newShoe) f.labels.lossWord = s.lossWord;
    f.labelled = true;
    f.image = ToImage(Renderer(skin).RenderGame(s));
    return f;
}

BmpImage RenderWindow(const std::string& skin, const scene::Scene& s) { return scene::ToCapture(Renderer(skin).RenderWindow(s)); }

std::vector<studio::Frame> MakeFrames(const std::string& skin, int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<studio::Frame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(MakeFrame(skin, RandomTableScene(rng), "frame" + std::to_string(seed) + "_" + std::to_string(i) + ".bmp"));
    return frames;
}

std::vector<studio::Frame> MakeHands(const std::string& skin, int hands, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<studio::Frame> frames;
    auto add = [&](const scene::Scene& s) {
        frames.push_back(MakeFrame(skin, s, "hand" + std::to_string(seed) + "_" + std::to_string(frames.size()) + ".bmp"));
    };
    auto firstOf = [](const std::vector<Card>& row, std::size_t n) {
        return std::vector<Card>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(n, row.size())));
    };
    for (int h = 0; h < hands; ++h) {
        scene::Scene hand = RandomTableScene(rng);
        while (hand.betting) hand = RandomTableScene(rng);
        scene::Scene bet;
        bet.screen = scene::Screen::Table;
        bet.betting = true;
        bet.betAmount = hand.betAmount;
        bet.chip = hand.chip;
        bet.sleeve = hand.sleeve;
        add(bet);
        // The deal, a card more in each row at a time, then the result.
        const std::size_t most = std::max({hand.dealer.size(), hand.player.size(), hand.left.size(), hand.right.size()});
        for (std::size_t n = 2; n <= most; ++n) {
            scene::Scene s = hand;
            s.dealer = firstOf(hand.dealer, n);
            s.player = firstOf(hand.player, n);
            s.left = firstOf(hand.left, n);
            s.right = firstOf(hand.right, n);
            s.result.reset();
            s.newShoe = false;
            s.hit = s.stand = true;
            add(s);
        }
        scene::Scene end = hand;
        end.hit = end.stand = end.doubleButton = end.split = false;
        add(end);
    }
    return frames;
}

namespace {

// The digits of a number whose drawn glyphs start within a cut [x, x + w): each glyph starts
// where the previous one's map width ends (a cut may begin up to two blank columns early).
std::string DigitsUnder(int value, bool minus, bool yellow, int x, int w) {
    using namespace readmap;
    const NumberField& field = yellow ? kBetField : kResultField;
    int at = field.drawX;
    std::string out;
    if (minus) {
        if (at >= x - 2 && at < x + w - 2) out = "-";
        at += At(kMinus).w;
    }
    for (char ch : std::to_string(value < 0 ? -value : value)) {
        const int id = (yellow ? kDigitYellow0 : kDigitBlack0) + (ch - '0');
        if (at >= x - 2 && at < x + w - 2) out += ch;
        at += At(id).w;
    }
    if (out == "-") return "minus";
    if (!out.empty() && out[0] == '-') out.erase(0, 1);
    return out.empty() ? "nothing" : out;
}

}  // namespace

std::string NameFromTruth(const studio::TableFields& t, const studio::Seen& s, int w) {
    using studio::Part;
    static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    auto card = [&](const std::optional<Card>& c) -> std::string {
        if (!c) return "nothing";
        if (s.part == Part::Rank) return c->m_nRank == kRankFaceDown ? "X" : kRanks[c->m_nRank - 2];
        return c->m_nRank == kRankFaceDown ? "nothing" : std::string(1, "dhsc"[c->m_nSuit - 1]);
    };
    auto row = [&](const std::optional<std::vector<Card>>& r) {
        const std::vector<Card> cards = r.value_or(std::vector<Card>{});
        return card(s.index < static_cast<int>(cards.size()) ? std::optional<Card>(cards[static_cast<std::size_t>(s.index)])
                                                             : std::nullopt);
    };
    auto shown = [](const std::optional<bool>& b) { return b.value_or(false) ? "shown" : "not-shown"; };
    auto digits = [&](int value, bool minus) -> std::string {
        const std::string text = std::to_string(value < 0 ? -value : value);
        // A nought is drawn as the digit 0 where a look draws it; an empty place is "nothing".
        const int n = static_cast<int>(text.size());
        if (s.index < n) return std::string(1, text[static_cast<std::size_t>(n - 1 - s.index)]);
        if (minus && s.index == n) return "minus";
        return "nothing";
    };
    if (s.field == "dealer") return row(t.dealer);
    if (s.field == "player") return row(t.player);
    if (s.field == "left") return row(t.left);
    if (s.field == "right") return row(t.right);
    if (s.field == "sleeve") return card(t.sleeve.value_or(std::nullopt));
    if (s.field == "betAmount") return w > 0 ? DigitsUnder(t.betAmount.value_or(0), false, true, s.x, w) : digits(t.betAmount.value_or(0), false);
    if (s.field == "chipIndex") return std::to_string(t.chipIndex.value_or(1));
    const int won = t.newShoe.value_or(false) ? 0 : t.totalWon.value_or(0);
    const bool word = won < 0 && t.lossWord.value_or(true);
    if (s.field == "totalWon" && s.part == Part::Sign) return word ? "loss-word" : "nothing";
    if (s.field == "totalWon" && t.newShoe.value_or(false)) return "nothing";
    if (s.field == "totalWon") return w > 0 ? DigitsUnder(won, won < 0 && !word, false, s.x, w) : digits(won, won < 0 && !word);
    if (s.field == "betting") return shown(t.betting);
    if (s.field == "hit") return shown(t.hit);
    if (s.field == "stand") return shown(t.stand);
    if (s.field == "doubleOffered") return shown(t.doubleOffered);
    if (s.field == "newShoe") return shown(t.newShoe);
    return shown(t.onTable);
}

void NameAllFromTruth(studio::PictureSet& set, const std::vector<studio::Frame>& frames, std::vector<std::string>& mixed) {
    std::map<std::string, const studio::Frame*> byPath;
    for (const studio::Frame& f : frames) byPath[f.path] = &f;
    for (studio::Picture& p : set.pictures) {
        std::map<std::string, int> votes;
        for (const studio::Seen& s : p.seen) ++votes[NameFromTruth(byPath.at(s.frame)->labels, s, p.cut.w)];
        const std::string first = NameFromTruth(byPath.at(p.seen.front().frame)->labels, p.seen.front(), p.cut.w);
        p.name = first;
        if (votes.size() > 1) {
            std::string v;
            for (const auto& [name, n] : votes) v += " " + name + "x" + std::to_string(n);
            mixed.push_back("picture " + std::to_string(p.id) + " (" + studio::PartName(p.part) + " of " + p.Field() + "):" + v);
        }
    }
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
        std::string json = studio::FieldsToJson(f.labels);
        if (f.labels.lossWord) json.insert(json.size() - 1, std::string(", \"lossWord\": ") + (*f.labels.lossWord ? "true" : "false"));
        std::ofstream(fs::path(dir) / (bmp.stem().string() + ".json")) << json << "\n";
        paths.push_back(bmp.string());
    }
    return paths;
}

}  // namespace tavrin::testing
