#pragma once
// CBoardPanel: the advice panel at the top of the main window. It paints the board under the
// board lock into an off-screen image and puts that on the screen in one copy, so the frequent
// repaints of the main loop never flicker or show a half-read table.

#include <QImage>
#include <QWidget>

#include "engine/Board.h"

namespace tavrin {

// Paints the whole panel for the board's present state: the background, then the prompt picture
// with its marker or the table, then the three statistics lines. Takes the board lock. `note`,
// when not empty, says why no table is shown: it is written in the table's place whenever
// neither a prompt nor the table is painted.
QImage RenderPanel(CTavrinBoard& board, QSize size, const QString& note = {});

class CBoardPanel final : public QWidget {
    Q_OBJECT
public:
    explicit CBoardPanel(CTavrinBoard& board, QWidget* parent = nullptr);

    // Why no table is shown (empty while one is); repaints.
    void SetNote(const QString& note);
    const QString& Note() const { return m_strNote; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTavrinBoard& m_board;
    QString m_strNote;
};

}  // namespace tavrin
