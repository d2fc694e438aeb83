#include "engine/Board.h"

#include <cstdlib>
#include <ctime>

namespace tavrin {

Board::Board(IClock& clock) : m_clock(&clock) {
    // The random bet and the end-of-game click point draw from the C generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Board::ResetState();
}

Board::~Board() = default;

void Board::ResetState() {
    m_dwLastActionTick = m_clock->TickCount();
    m_bShowTable = false;
    m_nPauseMs = 0;
    m_nStepCount = 0;
}

bool Board::ReadGame(const Rect&) { return true; }
bool Board::PlayAction(const CExtBitmap&) { return false; }
bool Board::PlayStep(bool) { return true; }
void Board::ClearMoves() {}

CTavrinBoard::CTavrinBoard(IClock& clock) : Board(clock) {}

CTavrinBoard::~CTavrinBoard() {
    // A worker still running at exit is stopped first, without resetting the counters.
    StopPlayThread(false);
}

std::string CTavrinBoard::GetTitleSuffix() { return " in Casino Island Blackjack"; }

void CTavrinBoard::ResetState() {}

bool CTavrinBoard::ReadGame(const Rect& rcGame) {
    if (m_reader) m_reader->ReadGame(*this, rcGame);
    return true;
}

void CTavrinBoard::Paint(IPaintDevice& dc) {
    if (m_painter) m_painter->Paint(*this, dc);
}

bool CTavrinBoard::PlayAction(const CExtBitmap& capture) {
    return m_player ? m_player->PlayAction(*this, capture) : Board::PlayAction(capture);
}

bool CTavrinBoard::PlayStep(bool bRead) {
    return m_player ? m_player->PlayStep(*this, bRead) : Board::PlayStep(bRead);
}

void CTavrinBoard::ClearMoves() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_arrMoves.clear();
}

void CTavrinBoard::ResetCounters() {
    m_nPauseMs = 0;
    m_nStepCount = 0;
}

void CTavrinBoard::PaintMessage(IPaintDevice&) {}

void CTavrinBoard::SnapshotMoves() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_arrLastMoves = m_arrMoves;
}

bool CTavrinBoard::MovesUnchanged() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_arrMoves == m_arrLastMoves;
}

void CTavrinBoard::GetGameRect(Rect& rc) {
    if (m_locator)
        m_locator->GetGameRect(*this, rc);
    else
        rc = Rect{};
}

void CTavrinBoard::StartPlayThread() {
    if (m_player) m_player->StartPlayThread(*this);
}

void CTavrinBoard::StopPlayThread(bool bResetCounters) {
    if (m_player)
        m_player->StopPlayThread(*this, bResetCounters);
    else if (bResetCounters)
        ResetCounters();
}

}  // namespace tavrin
