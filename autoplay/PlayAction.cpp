// The game's prompts and end-of-game screens: recognised on every capture before the table is
// read, answered with one click each when the step may click, and tallied.

#include <mutex>

#include "autoplay/AutoPlayer.h"
#include "capture/GameScreen.h"
#include "capture/ReadingMap.h"
#include "platform/Desktop.h"
#include "platform/Input.h"

namespace tavrin {
namespace {

constexpr COLORREF kWhiteKey = 0x00FFFFFF;
constexpr const char* kWaitingWindowTitle = "Waiting for Player(s)";

// Pictures of the buttons the prompt asks for, shown on the panel while it is answered.
constexpr int kPicStartGame = 5093;
constexpr int kPicSit = 5207;
constexpr int kPicOk = 5176;
constexpr int kPicYes = 5557;
constexpr int kPicNo = 5558;

bool WaitingWindowShows(IDesktop& desktop) {
    for (const WindowInfo& w : desktop.TopLevelWindows())
        if (w.title == kWaitingWindowTitle) return true;
    return false;
}

}  // namespace

AutoPlayer::AutoPlayer() { LoadTemplates(); }

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::LoadTemplates(const TemplateSet& set) {
    using namespace readmap;
    set.Load(kSeatPrompt, m_tmplSeatPrompt);
    set.Load(kOkPrompt, m_tmplOkPrompt);
    set.Load(kShufflePrompt, m_tmplShufflePrompt);
    set.Load(kInsurancePrompt, m_tmplInsurancePrompt);
    set.Load(kBadge, m_tmplBadge);
    m_tolSeat = set.Tolerance(kSeatPrompt);
    m_tolOk = set.Tolerance(kOkPrompt);
    m_tolShuffle = set.Tolerance(kShufflePrompt);
    m_tolInsurance = set.Tolerance(kInsurancePrompt);
    m_tolBadge = set.Tolerance(kBadge);
}

void AutoPlayer::ShowPrompt(CTavrinBoard& b, int pictureId) {
    b.m_bShowMessage = true;
    auto picture = std::make_shared<CExtBitmap>();
    picture->LoadFromResource(pictureId);  // a missing picture leaves it empty; nothing is painted
    b.m_imgMessage = std::move(picture);
    b.m_strStatus = kStatusMonitoring;
    b.m_bShowTable = false;
}

void AutoPlayer::Tally(CTavrinBoard& b, int won) {
    b.m_nTotalWon += won;
    if (won > b.m_nBestWin) b.m_nBestWin = won;
    // A 0 is added but not counted as a game, so the same screen is read again next time.
    if (won != 0) {
        b.m_nGames += 1;
        b.m_bGameCounted = true;
    }
}

bool AutoPlayer::EndOfGame(CTavrinBoard& b, const CExtBitmap& capture, bool bPanel) {
    if (!b.m_bGameCounted) {
        int won = 0;
        if (bPanel)
            won = b.m_screen ? b.m_screen->ReadResultAmount() : 0;
        else if (m_readAmount)
            won = m_readAmount(capture, readmap::kBadgeField.scanX, readmap::kBadgeField.y);
        Tally(b, won);
    }
    b.m_strStatus = kStatusMonitoring;
    if (b.m_bPlayMoves) b.m_bRoundOver = true;
    b.m_bShowTable = false;
    b.m_nPauseMs = 1000;
    if (!b.m_bPlayAgain) {
        b.m_strStatus = kStatusMonitoring;
        return true;
    }
    if (bPanel && b.m_bAutoPlay && b.m_screen)
        b.m_screen->CheckResultPanel(true, [&b] { return b.PlayStopRequested(); });
    b.m_bRoundOver = false;
    b.m_nPauseMs = 1500;
    return true;
}

bool AutoPlayer::PlayAction(CTavrinBoard& b, const CExtBitmap& capture) {
    std::lock_guard<std::recursive_mutex> hold(b.m_lock);  // the reader holds it already
    b.m_bShowMessage = false;

    IDesktop* desktop = b.Desktop();
    if (desktop && b.m_bPlayWithRobot && WaitingWindowShows(*desktop)) {
        ShowPrompt(b, kPicStartGame);
        b.m_nPauseMs = 500;
        if (b.m_bPlayMoves) b.ClickGamePoint({150, 120}, ClickSpec{});
        return true;
    }

    // Where each prompt is tested comes from the reading map; where it is answered is the play
    // step's own choice of a point on its button.
    using readmap::At;
    struct Prompt {
        const CExtBitmap& tmpl;
        double tolerance;
        readmap::Place at;
        int picture;
        Point click;
    };
    const Prompt prompts[] = {
        {m_tmplSeatPrompt, m_tolSeat, At(readmap::kSeatPrompt).places[0], kPicSit, {248, 346}},
        {m_tmplOkPrompt, m_tolOk, At(readmap::kOkPrompt).places[0], kPicOk, {254, 254}},
        {m_tmplOkPrompt, m_tolOk, At(readmap::kOkPrompt).places[1], kPicOk, {250, 339}},
        {m_tmplShufflePrompt, m_tolShuffle, At(readmap::kShufflePrompt).places[0], kPicOk, {243, 404}},
    };
    for (std::size_t i = 0; i < std::size(prompts); ++i) {
        const Prompt& p = prompts[i];
        if (!p.tmpl.MatchAt(capture, p.at.x, p.at.y, kWhiteKey, p.tolerance)) continue;
        ShowPrompt(b, p.picture);
        b.m_nPauseMs = 500;
        b.ClickAt(p.click);
        // The shuffle starts a new shoe, whether or not the notice was clicked away.
        if (&p.tmpl == &m_tmplShufflePrompt) b.ResetShoe();
        return true;
    }

    const readmap::Place& insurance = At(readmap::kInsurancePrompt).places[0];
    if (m_tmplInsurancePrompt.MatchAt(capture, insurance.x, insurance.y, kWhiteKey, m_tolInsurance)) {
        const bool buy = b.m_bBuyInsurance || b.GetTrueCount() >= 3;
        ShowPrompt(b, buy ? kPicYes : kPicNo);
        b.m_nPauseMs = 500;
        b.ClickAt(buy ? Point{201, 282} : Point{264, 282});
        return true;
    }

    const readmap::Place& badge = At(readmap::kBadge).places[0];
    if (m_tmplBadge.MatchAt(capture, badge.x, badge.y, kWhiteKey, m_tolBadge)) return EndOfGame(b, capture, false);
    if (b.m_screen && b.m_screen->CheckResultPanel(false)) return EndOfGame(b, capture, true);

    b.m_bGameCounted = false;
    return false;
}

}  // namespace tavrin
