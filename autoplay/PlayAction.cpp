// The game's prompts and end-of-game screens: recognised on every capture before the table is
// read, answered with one click each when the step may click, and tallied.

#include <mutex>

#include "autoplay/AutoPlayer.h"
#include "capture/GameScreen.h"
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

void AutoPlayer::LoadTemplates() {
    m_tmplSeatPrompt.LoadFromResource(5122);
    m_tmplOkPrompt.LoadFromResource(5549);
    m_tmplShufflePrompt.LoadFromResource(5555);
    m_tmplInsurancePrompt.LoadFromResource(5551);
    m_tmplBadge.LoadFromResource(5146);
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
            won = m_readAmount(capture, 245, 281);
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

    struct Prompt {
        const CExtBitmap& tmpl;
        Point at;
        int picture;
        Point click;
    };
    const Prompt prompts[] = {
        {m_tmplSeatPrompt, {235, 338}, kPicSit, {248, 346}},
        {m_tmplOkPrompt, {232, 241}, kPicOk, {254, 254}},
        {m_tmplOkPrompt, {232, 326}, kPicOk, {250, 339}},
        {m_tmplShufflePrompt, {202, 112}, kPicOk, {243, 404}},
    };
    for (std::size_t i = 0; i < std::size(prompts); ++i) {
        const Prompt& p = prompts[i];
        if (!p.tmpl.MatchAt(capture, p.at.x, p.at.y, kWhiteKey, 28)) continue;
        ShowPrompt(b, p.picture);
        b.m_nPauseMs = 500;
        b.ClickAt(p.click);
        // The shuffle starts a new shoe, whether or not the notice was clicked away.
        if (&p.tmpl == &m_tmplShufflePrompt) b.ResetShoe();
        return true;
    }

    if (m_tmplInsurancePrompt.MatchAt(capture, 197, 241, kWhiteKey, 28)) {
        const bool buy = b.m_bBuyInsurance || b.GetTrueCount() >= 3;
        ShowPrompt(b, buy ? kPicYes : kPicNo);
        b.m_nPauseMs = 500;
        b.ClickAt(buy ? Point{201, 282} : Point{264, 282});
        return true;
    }

    if (m_tmplBadge.MatchAt(capture, 101, 86, kWhiteKey, 75)) return EndOfGame(b, capture, false);
    if (b.m_screen && b.m_screen->CheckResultPanel(false)) return EndOfGame(b, capture, true);

    b.m_bGameCounted = false;
    return false;
}

}  // namespace tavrin
