#pragma once
// The Template Studio's Templates view: what Learn made of the frames (every template learnt,
// in collision, with too few samples or missing, with its samples, tolerance and nearest rival;
// the selected one magnified with its masked pixels), and the fields Check found misread.

#include <QWidget>

#include "studio/Learn.h"

class QLabel;
class QListWidget;
class QTableWidget;

namespace tavrin {

class CStudioTemplatesView : public QWidget {
    Q_OBJECT
public:
    explicit CStudioTemplatesView(QWidget* parent = nullptr);

    // Lists the report's templates (none for null) and selects the first. The report must stay
    // alive while it is shown.
    void ShowLearnt(const studio::LearnReport* report);
    void ShowCheck(const studio::CheckReport& report);

private:
    void ShowTemplate(int row);

    const studio::LearnReport* m_learnt = nullptr;
    QTableWidget* m_templates = nullptr;
    QLabel* m_templatePicture = nullptr;
    QLabel* m_templateInfo = nullptr;
    QListWidget* m_misreads = nullptr;
};

}  // namespace tavrin
