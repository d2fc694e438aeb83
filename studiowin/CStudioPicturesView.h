#pragma once
// The Template Studio's Pictures view: teaching a look by naming each distinct picture once.
//
// A grid shows one tile per group of like pictures (the picture magnified, how often it occurs),
// the unnamed ones first; beside it the selected picture large, where it occurs, the place it
// was first cut from in its frame, and the suggestion. Typing a name and Enter (or Enter alone,
// which takes the suggestion) names the picture and moves on to the next unnamed one; Up and Down
// step through the grid. Buttons filter the grid by place kind: ranks, suits, digits (with the
// result's sign) or buttons (the yes/no signs).
//
// The view only shows: naming goes through the function SetNamer gives it, which stores the
// name (and may refuse it with a reason).

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "studio/Frames.h"
#include "studio/Pictures.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tavrin {

class CStudioPicturesView : public QWidget {
    Q_OBJECT
public:
    enum class Filter { All, Ranks, Suits, Digits, Buttons };

    // Names picture `id` (nullopt: unnames it). False with `error` when the name is refused.
    using Namer = std::function<bool(int id, const std::optional<std::string>& name, std::string& error)>;

    explicit CStudioPicturesView(QWidget* parent = nullptr);

    void SetNamer(Namer namer) { m_namer = std::move(namer); }

    // Shows `set` (null: none), whose pictures were cut from `frames` (their paths are the set's
    // frame names). Both must stay alive while shown; call again after they change. The
    // selection stays on the same picture when it is still there.
    void ShowPictures(const studio::PictureSet* set, const std::vector<studio::Frame>* frames);

    void SetFilter(Filter filter);
    Filter CurrentFilter() const { return m_filter; }
    // Picture ids in grid order under the current filter: unnamed first.
    std::vector<int> ShownIds() const;
    int Selected() const { return m_selected; }
    void Select(int id);

    // Names the selected picture with `text` (empty: its suggestion) and selects the next
    // unnamed one. False (the selection stays) when there is no name to give or it is refused.
    bool NameSelected(const QString& text);

signals:
    // The number of unnamed pictures changed (after a name or a new set).
    void namingChanged(int unnamed, int total);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebuild();
    void ShowSelected();
    void Step(int delta);
    QListWidgetItem* ItemOf(int id) const;
    void UpdateTile(QListWidgetItem* item, const studio::Picture& picture) const;
    void UpdateProgress();

    const studio::PictureSet* m_set = nullptr;
    const std::vector<studio::Frame>* m_frames = nullptr;
    Namer m_namer;
    Filter m_filter = Filter::All;
    int m_selected = 0;

    QLabel* m_progress = nullptr;
    QButtonGroup* m_filters = nullptr;
    QListWidget* m_grid = nullptr;
    QLabel* m_big = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_where = nullptr;
    QLabel* m_context = nullptr;
    QLabel* m_suggestion = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_names = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_clear = nullptr;
};

}  // namespace tavrin
