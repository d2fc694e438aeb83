#pragma once
// The Template Studio's Label view: one frame at twice its size with every place of the reading
// map outlined over it, what the pack reads there, and the form that labels the frame field by
// field (each card's rank and suit, each sign, each amount, the screen). A click on a place of
// the frame goes to the form field that labels it.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "capture/TemplateSet.h"
#include "studio/Fields.h"
#include "studio/Frames.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace tavrin {

class CStudioLabelView : public QWidget {
    Q_OBJECT
public:
    explicit CStudioLabelView(QWidget* parent = nullptr);

    // Shows `frame` and what `reading` reads in it; the form gets the frame's labels, or the read
    // when it has none (so that only the misread fields need correcting).
    void ShowFrame(const studio::Frame& frame, const std::shared_ptr<const TemplateSet>& reading);

    // The form's content: only the fields it labels.
    studio::TableFields FormLabels() const;
    // The form field that labels what the frame shows at game-area point (x, y): a card box, a
    // sign's check box or an amount; nullptr off every place.
    QWidget* FormFieldAt(int x, int y) const;

signals:
    // "Save labels" was pressed.
    void saveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillForm(const studio::TableFields& fields);

    bool m_shown = false;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_read = nullptr;
    struct CardRowUi {
        QCheckBox* labelled = nullptr;
        std::vector<QComboBox*> cards;
    };
    std::vector<CardRowUi> m_rows;     // dealer, player, left, right, sleeve
    std::vector<QCheckBox*> m_flags;   // onTable, betting, hit, stand, doubleOffered, newShoe
    std::vector<QSpinBox*> m_amounts;  // betAmount, chipIndex, totalWon, badgeAmount
    QComboBox* m_screen = nullptr;
};

// Only the labelled keys of `fields`, in the form ParseLabels reads (a frame's NAME.json).
std::string LabelsJson(const studio::TableFields& fields);

}  // namespace tavrin
