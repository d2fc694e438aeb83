#include "practice/render/SceneRenderer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavrin::scene {

namespace {

std::string Replace(std::string s, const std::string& what, const std::string& with) {
    const auto at = s.find(what);
    if (at != std::string::npos) s.replace(at, what.size(), with);
    return s;
}

// Every string value in the layout that names a sprite, with its {placeholders} expanded.
void CollectSprites(const JsonValue& v, std::vector<std::string>& out) {
    if (v.IsString() && v.text.size() > 4 && v.text.compare(v.text.size() - 4, 4, ".bmp") == 0) {
        if (v.text.find('{') == std::string::npos) out.push_back(v.text);
        else if (v.text.find("{d}") != std::string::npos)
            for (int d = 0; d < 10; ++d) out.push_back(Replace(v.text, "{d}", std::to_string(d)));
        else if (v.text.find("{value}") != std::string::npos)
            for (int value : {5, 10, 15, 20, 25, 50}) out.push_back(Replace(v.text, "{value}", std::to_string(value)));
        else if (v.text.find("{rank}") != std::string::npos)
            for (const char* r : {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"})
                for (const char* s : {"d", "h", "s", "c"}) out.push_back(Replace(Replace(v.text, "{rank}", r), "{suit}", s));
    }
    for (const auto& item : v.items) CollectSprites(item, out);
    for (const auto& [key, member] : v.members) CollectSprites(member, out);
}

}  // namespace

std::string DefaultPracticeDir() { return std::string(TAVRIN_SOURCE_DIR) + "/practice"; }

bool SceneRenderer::Load(const std::string& practiceDir, std::string& error, const std::string& skin) {
    m_sprites.clear();
    std::ifstream in(std::filesystem::path(practiceDir) / "layout.json", std::ios::binary);
    if (!in) {
        error = "cannot read " + practiceDir + "/layout.json";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseJson(text.str(), m_layout, error)) {
        error = "layout.json: " + error;
        return false;
    }
    std::string known;
    bool listed = false;
    for (const JsonValue& name : m_layout["skins"].items) {
        listed = listed || name.Str() == skin;
        known += (known.empty() ? "" : ", ") + name.Str();
    }
    if (!listed) {
        error = "unknown skin \"" + skin + "\" (the table has " + (known.empty() ? std::string("none") : known) + ")";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(practiceDir) / "skins" / skin;
    std::vector<std::string> names;
    CollectSprites(m_layout, names);
    for (const std::string& name : names) {
        if (m_sprites.count(name)) continue;
        BmpImage bmp;
        if (!ReadBmpFile(folder / name, bmp)) {
            error = "cannot read sprite " + name + " of skin " + skin;
            return false;
        }
        m_sprites[name] = art::Canvas::FromBmp(bmp);
    }
    return true;
}

const art::Canvas& SceneRenderer::Sprite(const std::string& name) const {
    static const art::Canvas s_empty;
    const auto it = m_sprites.find(name);
    return it == m_sprites.end() ? s_empty : it->second;
}

void SceneRenderer::DrawAt(art::Canvas& c, const JsonValue& place, int dx, int dy) const {
    c.Draw(Sprite(place["sprite"].Str()), place["x"].Int() + dx, place["y"].Int() + dy);
}

int SceneRenderer::DrawDigits(art::Canvas& c, int x, int y, const std::string& pattern, int value, int gap,
                              bool bottomAlign, int height) const {
    for (char ch : std::to_string(std::max(value, 0))) {
        const art::Canvas& d = Sprite(Replace(pattern, "{d}", std::string(1, ch)));
        c.Draw(d, x, bottomAlign ? y + height - d.Height() : y);
        x += d.Width() + gap;
    }
    return x;
}

void SceneRenderer::DrawCard(art::Canvas& c, int x, int y, const Card& card) const {
    const JsonValue& cards = m_layout["cards"];
    if (card.m_nRank == kRankFaceDown) {
        c.Draw(Sprite(cards["back"].Str()), x, y);
        return;
    }
    if (card.m_nRank < 2 || card.m_nRank > 14 || card.m_nSuit < 1 || card.m_nSuit > 4) return;
    const std::string name = Replace(Replace(cards["face"].Str(), "{rank}", cards["ranks"].items[card.m_nRank - 2].Str()),
                                     "{suit}", cards["suits"].items[card.m_nSuit - 1].Str());
    c.Draw(Sprite(name), x, y);
}

void SceneRenderer::DrawRow(art::Canvas& c, const JsonValue& row, const std::vector<Card>& cards) const {
    const int step = m_layout["cards"]["step"].Int();
    const int n = std::min(static_cast<int>(cards.size()), row["max"].Int());
    for (int i = 0; i < n; ++i) DrawCard(c, row["x"].Int() + i * step, row["y"].Int(), cards[static_cast<std::size_t>(i)]);
}

void SceneRenderer::DrawMessage(art::Canvas& c, const Scene& s) const {
    const JsonValue& m = m_layout["message"];
    DrawAt(c, m["bar"]);
    const int y = m["textY"].Int();
    if (s.newShoe) {
        DrawAt(c, m["newShoe"]);
        return;
    }
    if (!s.result) return;
    const int r = *s.result;
    std::string word = r > 0 ? "win" : r == 0 ? "push" : s.lossWord ? "loss" : "result";
    const art::Canvas& w = Sprite(m["words"][word].Str());
    c.Draw(w, m["wordRight"].Int() + 1 - w.Width(), y);
    int x = m["amountX"].Int();
    if (r < 0 && !s.lossWord) {
        const art::Canvas& minus = Sprite(m["minus"].Str());
        c.Draw(minus, x, y);
        x += minus.Width();
    }
    DrawDigits(c, x, y, m["digit"].Str(), r < 0 ? -r : r, m["gap"].Int());
}

void SceneRenderer::DrawTable(art::Canvas& c, const Scene& s) const {
    c.Paste(Sprite(m_layout["screens"]["table"].Str()), 0, 0);
    DrawAt(c, m_layout["medallion"]);
    const JsonValue& rows = m_layout["cards"]["rows"];
    DrawRow(c, rows["left"], s.left);
    DrawRow(c, rows["right"], s.right);
    DrawRow(c, rows["dealer"], s.dealer);
    DrawRow(c, rows["player"], s.player);
    const JsonValue& sleeve = m_layout["cards"]["sleeve"];
    if (s.sleeve) DrawCard(c, sleeve["x"].Int(), sleeve["y"].Int(), *s.sleeve);
    DrawAt(c, m_layout["sleeve"][s.sleeve ? "filled" : "empty"]);
    const JsonValue& bet = m_layout["bet"];
    DrawAt(c, bet["plaque"]);
    DrawDigits(c, bet["digits"]["x"].Int(), bet["digits"]["y"].Int(), bet["digits"]["sprite"].Str(), s.betAmount,
               bet["digits"]["gap"].Int());
    const JsonValue& chip = m_layout["chip"];
    c.Draw(Sprite(Replace(chip["sprite"].Str(), "{value}", std::to_string(s.chip))), chip["x"].Int(), chip["y"].Int());
    const JsonValue& b = m_layout["buttons"];
    if (s.betting) {
        DrawAt(c, b["betDown"]);
        DrawAt(c, b["deal"]);
        DrawAt(c, b["betUp"]);
        DrawAt(c, m_layout["betsSign"]);
    } else {
        if (s.doubleButton) DrawAt(c, b["double"]);
        if (s.hit) DrawAt(c, b["hit"]);
        if (s.stand) DrawAt(c, b["stand"]);
        if (s.split) DrawAt(c, b["split"]);
    }
    DrawMessage(c, s);
}

void SceneRenderer::DrawPrompt(art::Canvas& c, const char* which) const {
    const JsonValue& p = m_layout["prompts"][which];
    DrawAt(c, p["box"]);
    if (p.Has("picture")) DrawAt(c, p["picture"]);
    for (const JsonValue& button : p["buttons"].items) DrawAt(c, button);
}

art::Canvas SceneRenderer::RenderGame(const Scene& s) const {
    const JsonValue& area = m_layout["gameArea"];
    art::Canvas c(area["width"].Int(510), area["height"].Int(500), art::kBlack);
    switch (s.screen) {
        case Screen::Blank:
            c.Paste(Sprite(m_layout["screens"]["blank"].Str()), 0, 0);
            DrawAt(c, m_layout["medallion"]);
            return c;
        case Screen::Badge: {
            c.Paste(Sprite(m_layout["screens"]["badge"].Str()), 0, 0);
            DrawAt(c, m_layout["medallion"]);
            const JsonValue& d = m_layout["badge"]["digits"];
            DrawDigits(c, d["x"].Int(), d["y"].Int(), d["sprite"].Str(), s.badgeAmount, d["gap"].Int());
            return c;
        }
        default: break;
    }
    DrawTable(c, s);
    switch (s.screen) {
        case Screen::Seat: DrawPrompt(c, "seat"); break;
        case Screen::Ok: DrawPrompt(c, "ok"); break;
        case Screen::OkLower: DrawPrompt(c, "ok-lower"); break;
        case Screen::Shuffle: DrawPrompt(c, "shuffle"); break;
        case Screen::Insurance: DrawPrompt(c, "insurance"); break;
        default: break;
    }
    return c;
}

art::Canvas SceneRenderer::RenderWindow(const Scene& s) const {
    const WindowView view = s.window.value_or(WindowView{});
    const JsonValue& w = m_layout["window"];
    art::Canvas c(view.width, view.height, art::kBlack);
    const art::Canvas& tile = Sprite(w["page"].Str());
    if (tile.Width() > 0 && tile.Height() > 0)
        for (int y = 0; y < view.height; y += tile.Height())
            for (int x = 0; x < view.width; x += tile.Width()) c.Paste(tile, x, y);
    c.Draw(Sprite(w["frame"]["sprite"].Str()), view.gameX + w["frame"]["dx"].Int(), view.gameY + w["frame"]["dy"].Int());
    c.Paste(RenderGame(s), view.gameX, view.gameY);
    if (view.resultPanel) {
        const JsonValue& p = w["resultPanel"];
        const int ax = view.gameX + m_layout["anchor"]["x"].Int(), ay = view.gameY + m_layout["anchor"]["y"].Int();
        c.Draw(Sprite(p["sprite"].Str()), ax + p["dx"].Int(), ay + p["dy"].Int());
        const JsonValue& d = p["digits"];
        DrawDigits(c, ax + d["dx"].Int(), ay + d["dy"].Int(), d["sprite"].Str(), *view.resultPanel, d["gap"].Int(), true,
                   d["height"].Int());
    }
    // The browser's bars stay on top of the page, as a scrolled page slides under them.
    c.Paste(Sprite(w["browserBar"].Str()).Crop(0, 0, view.width, 74), 0, 0);
    return c;
}

art::Canvas SceneRenderer::Render(const Scene& s) const { return s.window ? RenderWindow(s) : RenderGame(s); }

}  // namespace tavrin::scene
