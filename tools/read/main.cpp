// tavrin-read CAPTURE.bmp
// tavrin-read --window SNAPSHOT.bmp   (see WindowMode.cpp)
//
// Reads a 510 x 500 game-area capture on a freshly built board, as the program's reader does, and
// prints one JSON object with what the read left in the board (docs/reading.md lists the keys).
// Exit status 0 after a read (whether or not the table was recognised); 2 with a one-line
// message on standard error when the input is not a readable BMP of that size (see --help).

#include <algorithm>
#include <cstdio>
#include <string>

#include "practice/render/Scene.h"
#include "vision/BmpFile.h"
#include "vision/ExtBitmap.h"
#include "capture/GameReader.h"
#include "tools/cli/ToolCli.h"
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
    const bool newShoe = board.m_bOnTable && reader.NewShoeShown(image);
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

namespace {

constexpr tavrin::cli::Tool kTool = {"tavrin-read", R"(Usage: tavrin-read CAPTURE.bmp
       tavrin-read --window SNAPSHOT.bmp
       tavrin-read --help | --version

Reads a 510 x 500 game-area capture on a freshly built board, as the program's reader does, and
prints one JSON object with what the read left: onTable, dealer, player, left, right, sleeve,
betting, hit, stand, doubleOffered, betAmount, chipIndex, totalWon and newShoe.

  --window   the picture is a whole browser-window snapshot: the game is located in it first,
             and the output adds "anchor" ([x, y], or null when the game was not found),
             "resultPanel" and "resultAmount"

Pictures are uncompressed 24- or 32-bit BMP files of at most 256 MiB.

Exit status: 0 after a read, whether or not the table was recognised; 2 with a one-line message
on standard error for a bad argument or a file that is not a readable picture of the right size.
)"};

int Read(const tavrin::cli::Tool& tool, const std::vector<std::string>& args) {
    using namespace tavrin;
    bool window = false;
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--window") {
            window = true;
        } else if (options && cli::IsOption(arg)) {
            return cli::UsageError(tool, "unknown option '" + arg + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1)
        return cli::UsageError(tool, files.empty() ? "no picture given" : "one picture at a time");
    const std::string& path = files[0];
    BmpImage bmp;
    std::string error;
    if (!cli::ReadBmp(path, bmp, error)) return cli::Fail(tool, error);
    if (window) return readtool::ReadWindowMain(bmp);
    if (bmp.width != 510 || bmp.height != 500)
        return cli::Fail(tool, path + ": " + std::to_string(bmp.width) + "x" + std::to_string(bmp.height) +
                                   ", a game-area capture is 510x500 (use --window for a window snapshot)");
    CExtBitmap image;
    if (!image.Create(bmp.width, bmp.height)) return cli::Fail(tool, "out of memory");
    std::copy(bmp.pixels.begin(), bmp.pixels.end(), image.MutableBits());
    std::printf("%s\n", readtool::ReadGameArea(image).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tavrin::cli::Run(kTool, argc, argv, Read); }
