#include "studiowin/CStudioPicturesView.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "capture/ReadingMap.h"
#include "studiowin/StudioImage.h"

namespace tavrin {
namespace {

using studio::Part;
using studio::Picture;

constexpr int kTile = 76;        // a grid tile's picture square
constexpr int kBigSide = 220;    // the selected picture
constexpr int kContextW = 150;   // the frame around its first place, before magnifying
constexpr int kContextH = 84;
constexpr int kContextZoom = 2;

const QColor kTileBack(38, 42, 48);
const QColor kTileNamed(74, 160, 98);
const QColor kTileBorder(70, 76, 86);

int PartOrder(Part part) {
    switch (part) {
        case Part::Rank: return 0;
        case Part::Suit: return 1;
        case Part::Digit: return 2;
        case Part::Sign: return 3;
        case Part::Shown: return 4;
    }
    return 5;
}

bool InFilter(Part part, CStudioPicturesView::Filter filter) {
    using F = CStudioPicturesView::Filter;
    switch (filter) {
        case F::All: return true;
        case F::Ranks: return part == Part::Rank;
        case F::Suits: return part == Part::Suit;
        case F::Digits: return part == Part::Digit || part == Part::Sign;
        case F::Buttons: return part == Part::Shown;
    }
    return true;
}

// What a place is called on the table, for people.
QString PlaceText(const studio::Seen& s) {
    static const std::map<std::string, const char*> kFields = {
        {"dealer", "dealer's card"},     {"player", "your card"},         {"left", "left seat's card"},
        {"right", "right seat's card"},  {"sleeve", "sleeve card"},       {"betAmount", "bet"},
        {"totalWon", "round result"},    {"chipIndex", "chip"},           {"hit", "Hit button"},
        {"stand", "Stand button"},       {"doubleOffered", "Double button"}, {"betting", "betting sign"},
        {"newShoe", "new-shoe sign"},    {"onTable", "table sign"}};
    const auto it = kFields.find(s.field);
    const QString field = it != kFields.end() ? QObject::tr(it->second) : QString::fromStdString(s.field);
    if (s.part == Part::Rank || s.part == Part::Suit) {
        if (s.field == "sleeve") return field;
        return QObject::tr("%1 %2").arg(field).arg(s.index + 1);
    }
    if (s.part == Part::Digit) {
        if (s.field == "chipIndex") return field;
        return s.index == 0 ? QObject::tr("%1, units").arg(field) : QObject::tr("%1, digit %2 from the right").arg(field).arg(s.index + 1);
    }
    if (s.part == Part::Sign) return QObject::tr("%1 sign").arg(field);
    return field;
}

int FitZoom(int w, int h, int side) { return std::max(1, std::min(side / std::max(1, w), side / std::max(1, h))); }

QPixmap Tile(const Picture& p) {
    QPixmap tile(kTile, kTile);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addRoundedRect(QRectF(1, 1, kTile - 2, kTile - 2), 7, 7);
    painter.fillPath(round, kTileBack);
    painter.setPen(QPen(p.name ? kTileNamed : kTileBorder, p.name ? 2.0 : 1.0));
    painter.drawPath(round);
    const int zoom = FitZoom(p.cut.w, p.cut.h, kTile - 22);
    const QImage img = studiowin::Magnified(p.cut.w, p.cut.h, p.cut.bgr, zoom);
    if (!img.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawImage((kTile - img.width()) / 2, (kTile - 12 - img.height()) / 2 + 2, img);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    QFont small = painter.font();
    small.setPixelSize(10);
    painter.setFont(small);
    painter.setPen(QColor(200, 205, 212));
    painter.drawText(QRect(4, kTile - 15, kTile - 9, 12), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("\u00d7%1").arg(p.Count()));
    return tile;
}

}  // namespace

CStudioPicturesView::CStudioPicturesView(QWidget* parent) : QWidget(parent) {
    auto* top = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    m_filters = new QButtonGroup(this);
    m_filters->setExclusive(true);
    const std::pair<const char*, const char*> filters[] = {
        {"All", "filterAll"}, {"Ranks", "filterRanks"}, {"Suits", "filterSuits"}, {"Digits", "filterDigits"}, {"Buttons", "filterButtons"}};
    int id = 0;
    for (const auto& [text, name] : filters) {
        auto* b = new QPushButton(tr(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setChecked(id == 0);
        m_filters->addButton(b, id++);
        bar->addWidget(b);
    }
    connect(m_filters, &QButtonGroup::idClicked, this, [this](int which) { SetFilter(static_cast<Filter>(which)); });
    bar->addStretch(1);
    m_progress = new QLabel;
    m_progress->setObjectName(QStringLiteral("namingProgress"));
    bar->addWidget(m_progress);
    top->addLayout(bar);

    auto* body = new QHBoxLayout;
    m_grid = new QListWidget;
    m_grid->setObjectName(QStringLiteral("pictureGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(kTile, kTile));
    m_grid->setGridSize(QSize(kTile + 14, kTile + 30));
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    m_grid->setWordWrap(false);
    m_grid->setSpacing(2);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->installEventFilter(this);
    body->addWidget(m_grid, 1);
    connect(m_grid, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item == nullptr) return;
        m_selected = item->data(Qt::UserRole).toInt();
        ShowSelected();
    });

    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("pictureDetail"));
    side->setFixedWidth(340);
    auto* sl = new QVBoxLayout(side);
    sl->setContentsMargins(8, 0, 0, 0);
    m_big = new QLabel;
    m_big->setObjectName(QStringLiteral("pictureBig"));
    m_big->setFixedSize(kBigSide + 20, kBigSide + 20);
    m_big->setAlignment(Qt::AlignCenter);
    m_big->setStyleSheet(QStringLiteral("background: #262a30; border: 1px solid #464c56; border-radius: 8px;"));
    sl->addWidget(m_big, 0, Qt::AlignHCenter);
    m_title = new QLabel;
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_title->setFont(bold);
    sl->addWidget(m_title);
    m_where = new QLabel;
    m_where->setObjectName(QStringLiteral("pictureWhere"));
    m_where->setWordWrap(true);
    sl->addWidget(m_where);
    m_context = new QLabel;
    m_context->setObjectName(QStringLiteral("pictureContext"));
    m_context->setFixedSize(kContextW * kContextZoom, kContextH * kContextZoom);
    sl->addWidget(m_context, 0, Qt::AlignHCenter);
    m_suggestion = new QLabel;
    m_suggestion->setObjectName(QStringLiteral("pictureSuggestion"));
    m_suggestion->setWordWrap(true);
    sl->addWidget(m_suggestion);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Name:")));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("pictureName"));
    m_name->setClearButtonEnabled(true);
    m_name->installEventFilter(this);
    nameRow->addWidget(m_name, 1);
    sl->addLayout(nameRow);
    m_names = new QLabel;
    m_names->setObjectName(QStringLiteral("pictureNames"));
    m_names->setWordWrap(true);
    m_names->setStyleSheet(QStringLiteral("color: palette(mid);"));
    sl->addWidget(m_names);
    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("pictureError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #c0392b;"));
    sl->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    m_accept = new QPushButton(tr("Name it (Enter)"));
    m_accept->setObjectName(QStringLiteral("nameIt"));
    m_clear = new QPushButton(tr("Clear the name"));
    m_clear->setObjectName(QStringLiteral("clearName"));
    for (QPushButton* b : {m_accept, m_clear}) b->setAutoDefault(false);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    sl->addLayout(buttons);
    sl->addStretch(1);
    body->addWidget(side);
    top->addLayout(body, 1);

    connect(m_accept, &QPushButton::clicked, this, [this] { NameSelected(m_name->text()); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        std::string error;
        if (m_set == nullptr || m_selected == 0 || !m_namer) return;
        if (!m_namer(m_selected, std::nullopt, error)) {
            m_error->setText(QString::fromStdString(error));
            return;
        }
        Rebuild();
        Select(m_selected);
    });
    ShowPictures(nullptr, nullptr);
}

void CStudioPicturesView::ShowPictures(const studio::PictureSet* set, const std::vector<studio::Frame>* frames) {
    m_set = set;
    m_frames = frames;
    if (m_set == nullptr || m_set->Find(m_selected) == nullptr) m_selected = 0;
    Rebuild();
    const std::vector<int> ids = ShownIds();
    Select(m_selected != 0 ? m_selected : ids.empty() ? 0 : ids.front());
}

std::vector<int> CStudioPicturesView::ShownIds() const {
    std::vector<const Picture*> shown;
    if (m_set != nullptr)
        for (const Picture& p : m_set->pictures)
            if (InFilter(p.part, m_filter)) shown.push_back(&p);
    std::stable_sort(shown.begin(), shown.end(), [](const Picture* a, const Picture* b) {
        const auto key = [](const Picture* p) { return std::make_tuple(p->name.has_value(), PartOrder(p->part), -p->Count(), p->id); };
        return key(a) < key(b);
    });
    std::vector<int> ids;
    for (const Picture* p : shown) ids.push_back(p->id);
    return ids;
}

void CStudioPicturesView::SetFilter(Filter filter) {
    m_filter = filter;
    if (QAbstractButton* b = m_filters->button(static_cast<int>(filter))) b->setChecked(true);
    Rebuild();
    const std::vector<int> ids = ShownIds();
    const bool stillShown = std::find(ids.begin(), ids.end(), m_selected) != ids.end();
    Select(stillShown ? m_selected : ids.empty() ? 0 : ids.front());
}

void CStudioPicturesView::UpdateTile(QListWidgetItem* item, const Picture& p) const {
    item->setIcon(QIcon(Tile(p)));
    if (p.name) {
        item->setText(QString::fromStdString(*p.name));
        item->setForeground(palette().color(QPalette::Text));
    } else {
        item->setText(p.suggested ? QString::fromStdString(*p.suggested) + QStringLiteral("?") : QStringLiteral("?"));
        item->setForeground(palette().color(QPalette::PlaceholderText));
    }
    item->setToolTip(tr("Picture %1: %2, %3 times").arg(p.id).arg(QString::fromLatin1(studio::PartName(p.part))).arg(p.Count()));
}

void CStudioPicturesView::Rebuild() {
    const QSignalBlocker block(m_grid);
    m_grid->clear();
    for (int id : ShownIds()) {
        const Picture* p = m_set->Find(id);
        auto* item = new QListWidgetItem;
        item->setData(Qt::UserRole, id);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        UpdateTile(item, *p);
        m_grid->addItem(item);
    }
    UpdateProgress();
}

void CStudioPicturesView::UpdateProgress() {
    const int total = m_set ? static_cast<int>(m_set->pictures.size()) : 0;
    const int unnamed = m_set ? m_set->Unnamed() : 0;
    if (total == 0)
        m_progress->setText(tr("No pictures yet: record or open frames of the table."));
    else if (unnamed == 0)
        m_progress->setText(tr("All %1 pictures named: Learn next.").arg(total));
    else
        m_progress->setText(tr("%1 of %2 pictures named").arg(total - unnamed).arg(total));
    emit namingChanged(unnamed, total);
}

QListWidgetItem* CStudioPicturesView::ItemOf(int id) const {
    for (int i = 0; i < m_grid->count(); ++i)
        if (m_grid->item(i)->data(Qt::UserRole).toInt() == id) return m_grid->item(i);
    return nullptr;
}

void CStudioPicturesView::Select(int id) {
    m_selected = id;
    if (QListWidgetItem* item = ItemOf(id)) {
        const QSignalBlocker block(m_grid);
        m_grid->setCurrentItem(item);
        m_grid->scrollToItem(item);
    }
    ShowSelected();
}

void CStudioPicturesView::Step(int delta) {
    const std::vector<int> ids = ShownIds();
    if (ids.empty()) return;
    auto it = std::find(ids.begin(), ids.end(), m_selected);
    const int at = it == ids.end() ? 0 : static_cast<int>(it - ids.begin());
    Select(ids[static_cast<std::size_t>(std::clamp(at + delta, 0, static_cast<int>(ids.size()) - 1))]);
}

void CStudioPicturesView::ShowSelected() {
    m_error->clear();
    const Picture* p = m_set ? m_set->Find(m_selected) : nullptr;
    const bool any = p != nullptr;
    m_name->setEnabled(any);
    m_accept->setEnabled(any);
    m_clear->setEnabled(any && p->name.has_value());
    if (!any) {
        m_big->clear();
        m_title->setText(m_set && !m_set->pictures.empty() ? tr("Nothing of this kind") : QString());
        m_where->clear();
        m_context->clear();
        m_suggestion->clear();
        m_names->clear();
        m_name->clear();
        return;
    }
    m_big->setPixmap(QPixmap::fromImage(studiowin::Magnified(p->cut.w, p->cut.h, p->cut.bgr, FitZoom(p->cut.w, p->cut.h, kBigSide))));
    m_title->setText(p->name ? tr("Picture %1 \u00b7 %2 \u00b7 named \u201c%3\u201d")
                                   .arg(p->id)
                                   .arg(QString::fromLatin1(studio::PartName(p->part)))
                                   .arg(QString::fromStdString(*p->name))
                             : tr("Picture %1 \u00b7 %2").arg(p->id).arg(QString::fromLatin1(studio::PartName(p->part))));

    // Where it occurs: each place with how often, the most frequent first.
    std::map<QString, int> places;
    std::map<std::string, int> frames;
    for (const studio::Seen& s : p->seen) {
        ++places[PlaceText(s)];
        ++frames[s.frame];
    }
    std::vector<std::pair<QString, int>> sorted(places.begin(), places.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (std::size_t i = 0; i < sorted.size() && i < 5; ++i) parts << QStringLiteral("%1 \u00d7%2").arg(sorted[i].first).arg(sorted[i].second);
    if (sorted.size() > 5) parts << tr("%1 more places").arg(sorted.size() - 5);
    m_where->setText(tr("Seen %1 times in %2 frames: %3").arg(p->Count()).arg(frames.size()).arg(parts.join(QStringLiteral("; "))));

    // Its first place in its frame, for what a picture cannot say alone (which number, which row).
    m_context->clear();
    if (m_frames != nullptr && !p->seen.empty()) {
        const studio::Seen& s = p->seen.front();
        for (const studio::Frame& f : *m_frames) {
            if (f.path != s.frame) continue;
            const int cx = std::clamp(s.x + p->cut.w / 2 - kContextW / 2, 0, readmap::kGameW - kContextW);
            const int cy = std::clamp(s.y + p->cut.h / 2 - kContextH / 2, 0, readmap::kGameH - kContextH);
            QImage crop = studiowin::ToQImage(f.image).copy(cx, cy, kContextW, kContextH).scaled(kContextW * kContextZoom, kContextH * kContextZoom);
            QPainter painter(&crop);
            painter.setPen(QPen(QColor(255, 80, 255), 2));
            painter.drawRect((s.x - cx) * kContextZoom - 1, (s.y - cy) * kContextZoom - 1, p->cut.w * kContextZoom + 2, p->cut.h * kContextZoom + 2);
            m_context->setPixmap(QPixmap::fromImage(crop));
            break;
        }
    }

    if (p->suggested)
        m_suggestion->setText(tr("Suggested: <b>%1</b>%2 \u2014 Enter takes it.")
                                  .arg(QString::fromStdString(*p->suggested).toHtmlEscaped())
                                  .arg(p->suggestedWhy.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(p->suggestedWhy).toHtmlEscaped())));
    else
        m_suggestion->setText(tr("No suggestion: type its name."));
    const std::vector<std::string> names = studio::NamesFor(p->part, p->Field());
    QStringList list;
    for (const std::string& n : names) list << QString::fromStdString(n);
    m_names->setText(list.isEmpty() ? QString() : tr("Names: %1").arg(list.join(QStringLiteral("  "))));
    m_name->clear();
    m_name->setPlaceholderText(p->name ? QString::fromStdString(*p->name) : p->suggested ? QString::fromStdString(*p->suggested) : QString());
}

bool CStudioPicturesView::NameSelected(const QString& text) {
    const Picture* p = m_set ? m_set->Find(m_selected) : nullptr;
    if (p == nullptr) return false;
    std::string name = text.trimmed().toStdString();
    if (name.empty()) {
        if (!p->suggested) {
            m_error->setText(tr("There is no suggestion: type the name."));
            return false;
        }
        name = *p->suggested;
    }
    // The next to name: the first unnamed one after this in the grid, else the first before it.
    const std::vector<int> ids = ShownIds();
    const auto at = std::find(ids.begin(), ids.end(), m_selected);
    int next = 0;
    for (auto it = at == ids.end() ? ids.begin() : at + 1; it != ids.end() && next == 0; ++it)
        if (!m_set->Find(*it)->name) next = *it;
    for (auto it = ids.begin(); it != at && it != ids.end() && next == 0; ++it)
        if (!m_set->Find(*it)->name) next = *it;

    std::string error;
    const int named = m_selected;
    if (!m_namer || !m_namer(named, name, error)) {
        m_error->setText(QString::fromStdString(error.empty() ? "the name was refused" : error));
        return false;
    }
    Rebuild();
    Select(next != 0 ? next : named);
    m_name->setFocus();
    return true;
}

bool CStudioPicturesView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter names the picture and goes no further: in a dialog it would also press the
        // dialog's default button (closing the studio).
        if ((watched == m_name || watched == m_grid) && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            NameSelected(m_name->text());
            return true;
        }
        if (watched == m_name && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            Step(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (watched == m_name && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            Step(key->key() == Qt::Key_PageDown ? 8 : -8);
            return true;
        }
        // Typing on the grid types the name.
        if (watched == m_grid && !key->text().isEmpty() && key->text().at(0).isPrint() && m_name->isEnabled()) {
            m_name->setFocus();
            m_name->insert(key->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavrin
