#pragma once
// The board: everything the assistant knows about the game table, the user's strategy options,
// the clicks planned for the next step and the flags that pace auto-play.
//
// `Board` is the base with the pacing, recognition and statistics state; `CTavrinBoard` adds the
// table of this game, the options, the count and the move lists. The class has its whole shape
// here, but its reading, locating, playing and painting bodies belong to other layers: the
// board delegates those virtual operations to small objects that the program (or a tool or a
// test) installs, and the non-virtual operations of those layers are member functions defined in
// their own folders (capture/, autoplay/). With nothing installed every operation is the harmless
// default of the base class.
//
// Threads: the user-interface thread and the auto-play worker share the board. Every field that
// one of them writes while the other may read it without `m_lock` is a std::atomic; the rest
// (the table, the count, the moves, the status, the options) is read and written under `m_lock`.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Card.h"
#include "engine/ModeAdvice.h"
#include "platform/Clock.h"
#include "platform/Geometry.h"

namespace tavrin {

class CExtBitmap;    // vision/: a captured image or reference picture
class GameScreen;    // capture/: the game-window finder
class IDesktop;      // platform/: windows, screen and input
class IPaintDevice;  // board/: where the panel paints
struct ClickSpec;    // platform/Input.h: how a click is made
enum class ClickResult;
class CTavrinBoard;

// --- the delegates that give the board's operations their bodies ---

// Reads the game area of the screen into the table fields (vision/).
class IBoardReader {
public:
    virtual ~IBoardReader() = default;
    // Called under the board lock only. Returns true (a read always "succeeds"; what it saw is in
    // the board's fields).
    virtual bool ReadGame(CTavrinBoard& board, const Rect& rcGame) = 0;
};

// Knows where the game area is on the screen (capture/).
class IBoardLocator {
public:
    virtual ~IBoardLocator() = default;
    virtual void GetGameRect(const CTavrinBoard& board, Rect& rc) = 0;
};

// Answers prompts, plans and clicks, runs the auto-play worker (autoplay/).
class IBoardPlayer {
public:
    virtual ~IBoardPlayer() = default;
    virtual bool PlayAction(CTavrinBoard& board, const CExtBitmap& capture) = 0;
    virtual bool PlayStep(CTavrinBoard& board, bool bRead) = 0;
    virtual void StartPlayThread(CTavrinBoard& board) = 0;
    virtual void StopPlayThread(CTavrinBoard& board, bool bResetCounters) = 0;
    // True on the board's auto-play worker thread once it has been asked to stop: no further
    // click may start. False on every other thread.
    virtual bool StopRequested() { return false; }
};

// Paints the advice panel (board/, with Qt).
class IBoardPainter {
public:
    virtual ~IBoardPainter() = default;
    virtual void Paint(CTavrinBoard& board, IPaintDevice& dc) = 0;
};

// String-table texts that the reader, the window search and the play step set as the board's
// status (the main window shows them in status slot 0).
inline constexpr const char* kStatusGameNotFound = "Game Not Found";                // string 503
inline constexpr const char* kStatusPlaying = "Playing";                            // string 504
inline constexpr const char* kStatusWaiting = " Waiting";                           // string 505
inline constexpr const char* kStatusMonitoring = "Monitoring game";                 // strings 508, 513
inline constexpr const char* kStatus256Colours = "256 color mode is not supported";  // string 517
// One of the program's own windows lies over the game: over the game area when the table is read,
// or over a point auto-play would click (a window manager's invisible shadow margin included).
inline constexpr const char* kStatusOwnWindowCovers = "Tavrin's window covers the game: move it aside";

class Board {
public:
    explicit Board(IClock& clock = SystemClock());
    virtual ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // --- virtual operations, in slot order ---
    virtual std::string GetTitleSuffix() = 0;                      // 1
    virtual void ResetState();                                     // 2
    virtual bool ReadGame(const Rect& rcGame);                     // 3
    virtual void Paint(IPaintDevice& dc) = 0;                      // 4
    virtual bool PlayAction(const CExtBitmap& capture);            // 5
    virtual bool PlayStep(bool bRead);                             // 6
    virtual void ClearMoves();                                     // 7
    virtual void ResetCounters() = 0;                              // 8
    virtual void PaintMessage(IPaintDevice& dc) = 0;               // 9
    virtual void SnapshotMoves() = 0;                              // 10
    virtual bool MovesUnchanged() = 0;                             // 11
    virtual void GetGameRect(Rect& rc) = 0;                        // 12

    IClock& Clock() const { return *m_clock; }

    // --- game window (capture/ fills these) ---
    std::shared_ptr<GameScreen> m_screen;
    std::atomic<std::uint64_t> m_hGameWnd{0};      // WindowId in use; 0 when lost
    std::atomic<std::uint64_t> m_hLastGameWnd{0};  // last one found; kept when m_hGameWnd clears

    // --- recognition and status (under m_lock) ---
    bool m_bOnTable = false;
    bool m_bShowTable = false;
    std::shared_ptr<CExtBitmap> m_imgMessage;  // prompt picture being answered; may be null
    bool m_bShowMessage = false;
    std::string m_strStatus = kStatusGameNotFound;
    int m_nOffTableCount = 0;
    int m_nColorDepth = 0;
    // The game-area picture of the last read (a hash of its pixels) and that read's number; and
    // the same for the read the last click was planned from. A browser repaints a moment after a
    // click: a read in that moment still shows the old picture, and a click planned from it would
    // land where the game has already moved on. ClickGamePoint refuses such a click for a while.
    std::uint64_t m_nReadHash = 0;
    std::uint64_t m_nReadSeq = 0;
    std::uint64_t m_nClickedHash = 0;
    std::uint64_t m_nClickedSeq = 0;
    std::uint32_t m_dwClickedTick = 0;
    // Auto-play is paused because another window covers a point it would click; the log says so
    // once when the pause begins and once when it ends.
    std::atomic<bool> m_bCoverPaused{false};

    // --- timing (shared with the worker) ---
    std::atomic<std::uint32_t> m_dwLastActionTick{0};
    std::atomic<int> m_nPauseMs{0};
    std::atomic<int> m_nCycleMs{500};
    double m_dSpeedFactor = 1.0;
    std::atomic<std::int32_t> m_nStepCount{0};

    // --- auto-play flags (shared with the worker) ---
    std::atomic<bool> m_bAutoPlay{false};
    std::atomic<bool> m_bPlayMoves{false};
    std::atomic<bool> m_bShowHint{false};
    std::atomic<bool> m_bPlayAgain{true};
    std::atomic<bool> m_bRoundOver{false};

    // --- play statistics (under m_lock) ---
    int m_nGames = 0;
    int m_nTotalWon = 0;
    int m_nBestWin = 0;
    bool m_bGameCounted = false;

    // Guards the table, the planning of a step, each click, the move lists and the paint.
    std::recursive_mutex m_lock;

protected:
    IClock* m_clock;
};

class CTavrinBoard : public Board {
public:
    explicit CTavrinBoard(IClock& clock = SystemClock());
    ~CTavrinBoard() override;

    // --- delegates; the board does not own them and they must outlive it ---
    void SetReader(IBoardReader* reader) { m_reader = reader; }
    void SetLocator(IBoardLocator* locator) { m_locator = locator; }
    void SetPlayer(IBoardPlayer* player) { m_player = player; }
    void SetPainter(IBoardPainter* painter) { m_painter = painter; }
    void SetDesktop(IDesktop* desktop) { m_desktop = desktop; }
    IDesktop* Desktop() const { return m_desktop; }

    // --- virtual operations ---
    std::string GetTitleSuffix() override;
    void ResetState() override;
    bool ReadGame(const Rect& rcGame) override;
    void Paint(IPaintDevice& dc) override;
    bool PlayAction(const CExtBitmap& capture) override;
    bool PlayStep(bool bRead) override;
    void ClearMoves() override;
    void ResetCounters() override;
    void PaintMessage(IPaintDevice& dc) override;
    void SnapshotMoves() override;
    bool MovesUnchanged() override;
    void GetGameRect(Rect& rc) override;

    // --- hand totals over m_handPlayer ---
    int GetSoftTotal() const;
    int GetHardTotal() const;
    int GetChartTotal() const;
    int GetHardTotalWithSleeve() const;
    int GetSoftTotalWithSleeve() const;

    // --- strategy (caller holds m_lock) ---
    // The move letter for the hand against the up-card (H, S, D or P); a D on more than two cards
    // is already replaced by GetNoDoubleLetter. engine/Advice.h gives the same letter in words.
    char GetAdvice() const;
    char GetCountAdvice() const;
    // The advice of the Advice setting's computed modes (m_nAdvice 1..3) for the hand in view;
    // not valid in mode 0 or when the hand or up-card is not readable. Caller holds m_lock.
    ModeAdvice GetModeAdvice() const;
    char ResolveEntry(const char* entry) const;
    // What a D means when the hand cannot double (more than two cards, or the table offers no
    // double): S for a soft 18, whose chart cells read "double, otherwise stand"; H for any other
    // hand.
    char GetNoDoubleLetter() const;
    // The Up Your Sleeve rule: a sleeve card is held and the hand with it makes 19, 20 or 21
    // (counting the hand soft or hard). Reads m_cardSleeve only; the caller checks m_bUseWild.
    bool SleeveMakesHand() const;
    // The total the sleeve card makes (the soft one when it is 19 to 21, else the hard one).
    int GetSleeveTotal() const;

    // --- counting (under m_lock) ---
    void CountRound();
    void EndRound();
    // The shuffle: running and round count to 0, a full shoe. Round cards are kept.
    void ResetShoe();
    int GetDecksLeft() const;
    int GetTrueCount() const;

    // --- bet plan helpers ---
    int GetBaseBet() const;
    void AddBaseBetClicks();

    // --- auto-play worker (delegated to the installed player) ---
    void StartPlayThread();
    void StopPlayThread(bool bResetCounters);
    // Whether the calling thread is the board's worker and has been asked to stop.
    bool PlayStopRequested() const { return m_player != nullptr && m_player->StopRequested(); }

    // --- defined in capture/ ---
    bool FindGame();
    bool ReadGameLocked();

    // --- defined in autoplay/ (the mouse driver) ---
    bool CanAct();
    void ToScreen(Point& pt);
    void MoveMouseTo(int x, int y);
    // One guarded click (platform/Input.h) at a game-area click point, timed as `how` says; no
    // press once the board's worker has been asked to stop.
    ClickResult ClickGamePoint(Point pt, const ClickSpec& how);
    // The prompt answer: one click 4 ms after the move, nothing unless m_bPlayMoves is set.
    void ClickAt(Point pt);

    // --- the table as last read (under m_lock) ---
    CardSet m_handDealer;
    CardSet m_handPlayer;
    CardSet m_cardsOnTable;
    Card m_cardSleeve;
    bool m_bBetting = false;
    bool m_bHitShown = false;
    bool m_bStandShown = false;
    int m_bDoubleOffered = 0;
    bool m_bActionShown = false;
    int m_nBetAmount = 0;
    int m_nChipIndex = 0;
    bool m_bResultCounted = false;

    // --- options (the main window writes them under m_lock) ---
    int m_bCardCount = 0;
    int m_bSplitAAOnly = 0;
    int m_bBuyInsurance = 0;
    int m_bUseWild = 1;
    int m_bPlayWithRobot = 1;
    int m_nBetValue = 0;  // 0 Current, 1..6 for 5,10,15,20,25,50, 7 Random
    int m_bBetMax = 0;
    int m_nBaseBet = 0;   // 0 for 5, 1 for 10, ...
    // The Advice setting (AdviceMode): 0 the built-in chart (and its count deviations), 1 the chart
    // computed for m_strRules, 2 that chart with the Hi-Lo index plays, 3 exact for the cards left.
    int m_nAdvice = 0;
    std::string m_strRules;  // the table's rules words; empty or unreadable: the defaults

    // --- count state ---
    int m_nRunningCount = 0;
    int m_nRoundCount = 0;
    int m_nRoundCards = 0;
    int m_nCardsLeft = 312;
    // Cards seen since the shuffle by value index (ace, 2..9, ten): the rounds folded, and the
    // round in view (recomputed by CountRound like m_nRoundCards).
    std::array<int, kValueCount> m_arrSeen{};
    std::array<int, kValueCount> m_arrRoundSeen{};

    // --- bet plan ---
    int m_nWantedChip = -1;
    int m_nBetUnits = 0;
    bool m_bNewRandomBet = true;
    int m_nRandomBet = 0;

    // --- moves (under m_lock) ---
    MoveList m_arrMoves;
    MoveList m_arrLastMoves;

protected:
    IBoardReader* m_reader = nullptr;
    IBoardLocator* m_locator = nullptr;
    IBoardPlayer* m_player = nullptr;
    IBoardPainter* m_painter = nullptr;
    IDesktop* m_desktop = nullptr;
};

}  // namespace tavrin
