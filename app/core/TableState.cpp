#include "app/core/TableState.h"

#include <algorithm>

namespace tavrin {
namespace {

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

bool Overlaps(const Rect& a, const Rect& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

TableProblem DiagnoseTable(const TableFacts& f) {
    if (!f.windowKnown) return TableProblem::NoGame;
    if (!f.windowShown) return TableProblem::BringToFront;
    if (f.gameArea) {
        const Rect screen{0, 0, f.screen.width, f.screen.height};
        if (!Inside(*f.gameArea, f.window) || (!screen.IsEmpty() && !Inside(*f.gameArea, screen)))
            return TableProblem::ScrollIntoView;
    }
    if (f.ownCover) return TableProblem::OwnWindowCovers;
    if (f.tableRead) return TableProblem::None;
    if (f.foreignCover) return TableProblem::BringToFront;
    if (!f.gameArea && f.readBefore) return TableProblem::ScrollIntoView;
    if (!f.readBefore && f.zoomResetSent) return TableProblem::SetZoom;
    return TableProblem::NotRecognised;
}

const char* ProblemStatus(TableProblem problem) {
    switch (problem) {
        case TableProblem::BringToFront: return kStatusBringToFront;
        case TableProblem::ScrollIntoView: return kStatusScrollIntoView;
        case TableProblem::SetZoom: return kStatusSetZoom;
        case TableProblem::OwnWindowCovers: return kStatusOwnWindowCovers;
        default: return "";
    }
}

void TeachOffer::Update(TableProblem problem, WindowId window, bool readBefore, std::uint32_t now) {
    const bool unread = window != kNoWindow && !readBefore &&
                        (problem == TableProblem::NotRecognised || problem == TableProblem::SetZoom);
    if (!unread) {
        m_window = kNoWindow;
        m_offered = false;
        return;
    }
    if (window != m_window) {
        m_window = window;
        m_since = now;
        m_offered = false;
    }
    m_offered = now - m_since >= kTeachAfterMs;
}

std::optional<Point> PlaceBeside(const Rect& game, Size own, Size screen, int gap) {
    auto clampY = [&](int y) { return std::max(0, std::min(y, screen.height - own.height)); };
    auto clampX = [&](int x) { return std::max(0, std::min(x, screen.width - own.width)); };
    if (game.right + gap + own.width <= screen.width) return Point{game.right + gap, clampY(game.top)};
    if (game.left - gap - own.width >= 0) return Point{game.left - gap - own.width, clampY(game.top)};
    if (game.bottom + gap + own.height <= screen.height) return Point{clampX(game.left), game.bottom + gap};
    if (game.top - gap - own.height >= 0) return Point{clampX(game.left), game.top - gap - own.height};
    return std::nullopt;
}

}  // namespace tavrin
