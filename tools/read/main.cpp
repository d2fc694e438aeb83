// tavrin-read CAPTURE.bmp
// tavrin-read --window SNAPSHOT.bmp   (see WindowMode.cpp)
//
// Reads a 510 x 500 game-area capture on a freshly built board, as the program's reader does, and
// prints one JSON object with what the read left in the board (docs/reading.md lists the keys).
// Exit status 0 after a read (whether or not the table was recognised); 2 with a one-line
// message on standard error when the input is not a readable BMP of that size.

#include <algorithm>
#include <cstdio>
#include <string>

#include "practice/render/Scene.h"
#include "vision/BmpFile.h"
#include "vision/ExtBitmap.h"
#include "vision/GameReader.h"
#include "tools/read/ReadTool.h"

namespace {

using namespace tavrin;

std::string CardList(const std::vector<Card>& cards) {
    std::string s = "[";
    for (std::size_t i = 0; i < cards.size(); ++i) s += (i ? ", \"" : "\"") + scene::FormatCard(cards[i]) + "\"";
    return s + "]";
}

const char* Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

// What one read of a game-area capture leaves, as JSON.
std::string tavrin::readtool::ReadGameArea(const CExtBitmap& image) {
    CTavrinBoard board;
    GameReader reader;
    board.SetReader(&reader);
    reader.ReadCapture(board, image, 32);
    std::vector<Card> dealer(board.m_handDealer.begin(), board.m_handDealer.end());
    std::vector<Card> player(board.m_handPlayer.begin(), board.m_handPlayer.end());
    std::vector<Card> left, right;
    for (const Card& c : board.m_cardsOnTable)
        if (c.m_nY == 68) (c.m_nX < 150 ? left : right).push_back(c);
    const bool newShoe =
        board.m_bOnTable && reader.Templates().m_tmplNewShoe.MatchAt(image, 199, 485, g_clrTemplateKey, 45.0);
    std::string out = "{";
    out += "\"onTable\": " + std::string(Bool(board.m_bOnTable));
    out += ", \"dealer\": " + CardList(dealer);
    out += ", \"player\": " + CardList(player);
    out += ", \"left\": " + CardList(left);
    out += ", \"right\": " + CardList(right);
    out += ", \"sleeve\": " +
           (board.m_cardSleeve.m_nRank == 0 ? std::string("null") : "\"" + scene::FormatCard(board.m_cardSleeve) + "\"");
    out += ", \"betting\": " + std::string(Bool(board.m_bBetting));
    out += ", \"hit\": " + std::string(Bool(board.m_bHitShown));
    out += ", \"stand\": " + std::string(Bool(board.m_bStandShown));
    out += ", \"doubleOffered\": " + std::string(Bool(board.m_bDoubleOffered != 0));
    out += ", \"betAmount\": " + std::to_string(board.m_nBetAmount);
    out += ", \"chipIndex\": " + std::to_string(board.m_nChipIndex);
    out += ", \"totalWon\": " + std::to_string(board.m_nTotalWon);
    out += ", \"newShoe\": " + std::string(Bool(newShoe));
    return out + "}";
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--window") return tavrin::readtool::ReadWindowMain(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavrin-read CAPTURE.bmp | tavrin-read --window SNAPSHOT.bmp\n");
        return 2;
    }
    BmpImage bmp;
    if (!ReadBmpFile(argv[1], bmp)) {
        std::fprintf(stderr, "tavrin-read: %s is not a readable BMP picture\n", argv[1]);
        return 2;
    }
    if (bmp.width != 510 || bmp.height != 500) {
        std::fprintf(stderr, "tavrin-read: %s is %dx%d, a game-area capture is 510x500\n", argv[1], bmp.width,
                     bmp.height);
        return 2;
    }
    CExtBitmap image;
    if (!image.Create(bmp.width, bmp.height)) {
        std::fprintf(stderr, "tavrin-read: out of memory\n");
        return 2;
    }
    std::copy(bmp.pixels.begin(), bmp.pixels.end(), image.MutableBits());
    std::printf("%s\n", tavrin::readtool::ReadGameArea(image).c_str());
    return 0;
}
