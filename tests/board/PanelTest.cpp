// The advice panel painted for a few board states: card geometry and colours checked pixel by
// pixel, and whole panels compared with reference images (tests/board/reference). After a
// deliberate change of the artwork or the painting, run with TAVRIN_UPDATE_REFERENCES=1 to
// rewrite the references, and look at them before committing.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <cstdlib>

#include "board/CBoardPainter.h"
#include "board/CBoardPanel.h"
#include "board/PaintDevice.h"
#include "board/PanelPictures.h"
#include "tests/ui-widgets/QtTestApp.h"
#include "ui/ResourceImage.h"
#include "vision/ExtBitmap.h"

namespace tavrin::test {
namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBack = qRgb(110, 81, 169);

class Panel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QtTestApp(); }
    Panel() { board.SetPainter(&painter); }
    ~Panel() override { board.SetPainter(nullptr); }

    QImage Render() { return RenderPanel(board, QSize(kPanelWidth, kPanelHeight)); }

    // Draws one card on a grey canvas.
    QImage DrawCard(const Card& card) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(qRgb(128, 128, 128));
        QPainter p(&image);
        QtPaintDevice dc(p);
        card.Draw(dc, {10, 5});
        return image;
    }

    // A table in the middle of a hand: the player's two cards and a neighbour's, the dealer's
    // up card and hole card, the sleeve card, Card Count on, the chip and two hint markers.
    void SetUpTable() {
        board.m_bShowTable = true;
        Card a(14, kSuitSpades), b(7, kSuitHearts), c(10, kSuitClubs);
        a.m_nX = 100; a.m_nY = 150;
        b.m_nX = 112; b.m_nY = 150;
        c.m_nX = 30; c.m_nY = 100;
        board.m_cardsOnTable.Add(a);
        board.m_cardsOnTable.Add(b);
        board.m_cardsOnTable.Add(c);
        board.m_handDealer.Add(Card(6, kSuitDiamonds));
        board.m_handDealer.Add(Card(kRankFaceDown, 0));
        board.m_bUseWild = 1;
        board.m_cardSleeve = Card(5, kSuitHearts);
        board.m_bActionShown = true;
        board.m_bCardCount = 1;
        board.m_nBetUnits = 2;
        board.m_nWantedChip = 1;
        board.m_bShowHint = true;
        board.m_handPlayer.Add(a);
        board.m_handPlayer.Add(b);
        board.m_bHitShown = true;
        board.m_bStandShown = true;
        // The stand marker where the play step puts it; the painter draws it beside the label.
        board.m_arrMoves = {Move(136, 154, 0, 0)};
        board.m_nGames = 12;
        board.m_nTotalWon = 340;
        board.m_nBestWin = 75;
    }

    void ExpectLooksLike(const QImage& shot, const char* name) {
        const QString path = QStringLiteral(TAVRIN_SOURCE_DIR "/tests/board/reference/%1.png").arg(name);
        if (std::getenv("TAVRIN_UPDATE_REFERENCES")) {
            ASSERT_TRUE(shot.save(path)) << path.toStdString();
            return;
        }
        QImage ref(path);
        if (ref.isNull()) GTEST_SKIP() << "no reference image " << path.toStdString();
        ref = ref.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ref.size(), shot.size());
        // Text may be anti-aliased a little differently by another font renderer: allow a few
        // pixels to differ by a small amount, none by much.
        int differing = 0;
        for (int y = 0; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x) {
                const QRgb a = ref.pixel(x, y), b = shot.pixel(x, y);
                const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
                if (d > 0) ++differing;
                ASSERT_LE(d, 3 * 96) << name << " at " << x << "," << y;
            }
        EXPECT_LE(differing, 60) << name;
    }

    CTavrinBoard board;
    CBoardPainter painter;
};

TEST_F(Panel, NoCardIsASlotBar) {
    const QImage img = DrawCard(Card());
    EXPECT_EQ(img.pixel(10, 5), kBlack);
    EXPECT_EQ(img.pixel(25, 5), kBlack);
    EXPECT_EQ(img.pixel(11, 6), kWhite);
    EXPECT_EQ(img.pixel(24, 7), kWhite);
    EXPECT_EQ(img.pixel(10, 7), kBlack);
    EXPECT_EQ(img.pixel(10, 8), qRgb(128, 128, 128));  // three rows high
    EXPECT_EQ(img.pixel(26, 5), qRgb(128, 128, 128));  // sixteen wide
}

TEST_F(Panel, FaceDownCardHasTheBackColourAndRoundedCorners) {
    const QImage img = DrawCard(Card(kRankFaceDown, 0));
    EXPECT_EQ(img.pixel(10, 5), kBlack);
    EXPECT_EQ(img.pixel(11, 6), kBlack);     // 2-pixel border
    EXPECT_EQ(img.pixel(12, 7), kBlack);     // rounded inner corner
    EXPECT_EQ(img.pixel(13, 7), kBack);
    EXPECT_EQ(img.pixel(24, 7), kBlack);     // corner at x + 14
    EXPECT_EQ(img.pixel(23, 8), kBack);
    EXPECT_EQ(img.pixel(25, 20), kBlack);    // 1-pixel border at the right
    EXPECT_EQ(img.pixel(12, 30), kBlack);    // corner at y + 25
    EXPECT_EQ(img.pixel(13, 30), kBack);
    EXPECT_EQ(img.pixel(13, 31), kBlack);    // bottom border rows y + 26, y + 27
    EXPECT_EQ(img.pixel(13, 33), qRgb(128, 128, 128));
}

TEST_F(Panel, FaceUpCardHasAWhiteFace) {
    const QImage img = DrawCard(Card(9, kSuitClubs));
    EXPECT_EQ(img.pixel(12, 7), kBlack);
    EXPECT_EQ(img.pixel(24, 29), kWhite);
    EXPECT_EQ(img.pixel(12, 29), kWhite);
    // Unknown rank codes draw nothing.
    const QImage none = DrawCard(Card(42, kSuitClubs));
    EXPECT_EQ(none.pixel(10, 5), qRgb(128, 128, 128));
}

TEST_F(Panel, DealerCardsOverlapTwelvePixelsApart) {
    board.m_bShowTable = true;
    board.m_bUseWild = 0;
    for (int i = 0; i < 5; ++i) board.m_handDealer.Add(Card(kRankFaceDown, 0));
    const QImage shot = Render();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shot.pixel(92 + 12 * i, 36), kBlack) << i;
        EXPECT_EQ(shot.pixel(92 + 12 * i + 5, 50), kBack) << i;
    }
    EXPECT_EQ(shot.pixel(155, 63), kBlack);  // the last card's right edge and bottom row
}

TEST_F(Panel, PromptHidesTheTable) {
    SetUpTable();
    auto prompt = std::make_shared<CExtBitmap>();
    ASSERT_TRUE(prompt->Create(60, 30, 0x000000FF));  // pure red: transparent like its corner
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 55; ++x) prompt->SetPixelColor(x, y, 0x00FF0000);  // blue
    board.m_imgMessage = prompt;
    board.m_bShowMessage = true;
    const QImage shot = Render();
    EXPECT_EQ(shot.pixel(84 + 10, 110 + 10), qRgb(0, 0, 255));
    // No card of the table: the dealer's first card would be black at (92, 36).
    const QImage plain = [&] {
        CTavrinBoard empty;
        return RenderPanel(empty, QSize(kPanelWidth, kPanelHeight));
    }();
    EXPECT_EQ(shot.pixel(92, 36), plain.pixel(92, 36));
    EXPECT_EQ(shot.pixel(84, 110), plain.pixel(84, 110));  // the key colour is transparent
}

// The play step's marker points (hit, stand, double, split, sleeve): the marker never covers
// the picture it points at.
TEST_F(Panel, MarkersSitBesideThePicturesNotOverThem) {
    struct Case {
        Point mark;
        QRect picture;
    };
    const Case cases[] = {
        {{70, 154}, {72, 145, 30, 26}},  {{136, 154}, {120, 145, 30, 26}}, {{22, 144}, {20, 135, 31, 27}},
        {{184, 144}, {172, 135, 31, 27}}, {{197, 115}, {200, 110, 16, 28}},
    };
    const QSize marker = PanelPictures::Get().hintMarker.size();
    for (const Case& c : cases) {
        const QRect at = MarkerRect(Move(c.mark.x, c.mark.y, 0, 0), marker);
        EXPECT_FALSE(at.intersects(c.picture)) << c.mark.x << "," << c.mark.y;
        EXPECT_LE(c.picture.left() - at.right(), 2) << "right beside it";
        EXPECT_TRUE(at.top() <= c.picture.center().y() && c.picture.center().y() <= at.bottom());
    }
    // A point away from every picture keeps its place.
    EXPECT_EQ(MarkerRect(Move(5, 5, 0, 0), marker).topLeft(), QPoint(5, 5));
}

TEST_F(Panel, AdviceIsWrittenBelowTheButtonsWhileMarkersShow) {
    SetUpTable();
    const QImage with = Render();
    board.m_bShowHint = false;
    const QImage without = Render();
    const QRect strip = AdviceTextRect();
    int changed = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x) changed += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(changed, strip.width() * strip.height() / 2);
}

TEST_F(Panel, WithoutATableTheNoteSaysWhy) {
    const QImage plain = RenderPanel(board, QSize(kPanelWidth, kPanelHeight));
    const QImage noted = RenderPanel(board, QSize(kPanelWidth, kPanelHeight), "Scroll the game fully into view");
    EXPECT_NE(plain.pixel(kPanelWidth / 2, 90), noted.pixel(kPanelWidth / 2, 90));
    SetUpTable();  // a table is shown: the note is not painted over it
    EXPECT_EQ(RenderPanel(board, QSize(kPanelWidth, kPanelHeight), "x"), Render());
}

TEST_F(Panel, ReferenceNoGame) { ExpectLooksLike(Render(), "no-game"); }

TEST_F(Panel, ReferenceTableWithMarkers) {
    SetUpTable();
    ExpectLooksLike(Render(), "table");
}

TEST_F(Panel, ReferenceBettingDuringAutoPlay) {
    SetUpTable();
    board.m_bBetting = true;
    board.m_bAutoPlay = true;  // no chip, no markers
    board.m_bCardCount = 0;
    ExpectLooksLike(Render(), "autoplay-betting");
}

TEST_F(Panel, ReferencePrompt) {
    SetUpTable();
    auto prompt = std::make_shared<CExtBitmap>();
    if (!prompt->LoadFromResource(5557)) {  // the insurance prompt's "yes" answer
        ASSERT_TRUE(prompt->Create(70, 40, 0x000000FF));
        for (int y = 4; y < 36; ++y)
            for (int x = 4; x < 66; ++x) prompt->SetPixelColor(x, y, 0x00306020);
    }
    board.m_imgMessage = prompt;
    board.m_bShowMessage = true;
    ExpectLooksLike(Render(), "prompt");
}

}  // namespace
}  // namespace tavrin::test
