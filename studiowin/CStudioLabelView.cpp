#include "studiowin/CStudioLabelView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <tuple>

#include "capture/GameReader.h"
#include "capture/ReadingMap.h"
#include "practice/render/Scene.h"
#include "studiowin/StudioImage.h"

namespace tavrin {
namespace {

using studiowin::KindColour;
using studiowin::ToQImage;

constexpr int kZoom = 2;
constexpr int kNoBet = -1, kNoChip = -1, kNoBadge = -1, kNoWon = -1000000;  // "not labelled"

// Card rows of the form, in TableFields order, then the sleeve.
struct RowDef {
    const char* label;
    const char* name;
    int cards;
};
constexpr RowDef kRowDefs[] = {{"Dealer", "dealer", readmap::kDealerRow.maxCards},
                               {"Player", "player", readmap::kPlayerRow.maxCards},
                               {"Left seat", "left", readmap::kLeftRow.maxCards},
                               {"Right seat", "right", readmap::kRightRow.maxCards},
                               {"Sleeve", "sleeve", 1}};
struct FlagDef {
    const char* label;
    const char* name;
};
constexpr FlagDef kFlagDefs[] = {{"On the table", "onTable"}, {"Betting", "betting"},
                                 {"Hit shown", "hit"},        {"Stand shown", "stand"},
                                 {"Double offered", "doubleOffered"}, {"New shoe", "newShoe"}};
constexpr const char* kScreens[] = {"", "table", "seat", "ok", "ok-lower", "shuffle", "insurance", "badge"};

std::string CardsJson(const std::vector<Card>& cards) {
    std::string out = "[";
    for (std::size_t i = 0; i < cards.size(); ++i) out += (i ? ", \"" : "\"") + scene::FormatCard(cards[i]) + "\"";
    return out + "]";
}

QStringList CardChoices() {
    QStringList out{QString(), QStringLiteral("X")};
    for (int suit = kSuitDiamonds; suit <= kSuitClubs; ++suit)
        for (int rank = 2; rank <= kRankAce; ++rank) out << QString::fromStdString(scene::FormatCard(Card(rank, suit)));
    return out;
}

void SetCombo(QComboBox* box, const QString& text) {
    int i = box->findText(text);
    if (i < 0) {
        box->addItem(text);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

QSpinBox* Amount(int min, int max) {
    auto* box = new QSpinBox;
    box->setRange(min, max);
    box->setSpecialValueText(QObject::tr("not labelled"));
    box->setValue(min);
    return box;
}

}  // namespace

std::string LabelsJson(const studio::TableFields& f) {
    std::vector<std::string> parts;
    auto flag = [&](const char* key, const std::optional<bool>& v) {
        if (v) parts.push_back(std::string("\"") + key + "\": " + (*v ? "true" : "false"));
    };
    auto cards = [&](const char* key, const std::optional<std::vector<Card>>& v) {
        if (v) parts.push_back(std::string("\"") + key + "\": " + CardsJson(*v));
    };
    auto number = [&](const char* key, const std::optional<int>& v) {
        if (v) parts.push_back(std::string("\"") + key + "\": " + std::to_string(*v));
    };
    flag("onTable", f.onTable);
    cards("dealer", f.dealer);
    cards("player", f.player);
    cards("left", f.left);
    cards("right", f.right);
    if (f.sleeve)
        parts.push_back(std::string("\"sleeve\": ") + (*f.sleeve ? "\"" + scene::FormatCard(**f.sleeve) + "\"" : "null"));
    flag("betting", f.betting);
    flag("hit", f.hit);
    flag("stand", f.stand);
    flag("doubleOffered", f.doubleOffered);
    number("betAmount", f.betAmount);
    number("chipIndex", f.chipIndex);
    number("totalWon", f.totalWon);
    flag("newShoe", f.newShoe);
    if (f.screen) parts.push_back("\"screen\": \"" + *f.screen + "\"");
    number("badgeAmount", f.badgeAmount);
    std::string out = "{";
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out + "}";
}

CStudioLabelView::CStudioLabelView(QWidget* parent) : QWidget(parent) {
    auto* ll = new QHBoxLayout(this);
    auto* view = new QVBoxLayout;
    auto* scroll = new QScrollArea;
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("frameView"));
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->installEventFilter(this);
    scroll->setWidget(m_picture);
    scroll->setWidgetResizable(false);
    view->addWidget(scroll, 1);
    view->addWidget(new QLabel(tr("What the pack reads here:")));
    m_read = new QPlainTextEdit;
    m_read->setObjectName(QStringLiteral("packReads"));
    m_read->setReadOnly(true);
    m_read->setMaximumHeight(70);
    view->addWidget(m_read);
    ll->addLayout(view, 1);

    auto* formBox = new QGroupBox(tr("Labels"));
    auto* form = new QFormLayout(formBox);
    const QStringList choices = CardChoices();
    for (const RowDef& def : kRowDefs) {
        CardRowUi row;
        auto* line = new QHBoxLayout;
        row.labelled = new QCheckBox;
        row.labelled->setToolTip(tr("Label this row"));
        line->addWidget(row.labelled);
        for (int i = 0; i < def.cards; ++i) {
            auto* box = new QComboBox;
            box->addItems(choices);
            box->setMinimumContentsLength(3);
            box->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(def.name)).arg(i));
            line->addWidget(box);
            row.cards.push_back(box);
        }
        line->addStretch(1);
        form->addRow(tr(def.label), line);
        m_rows.push_back(row);
    }
    for (const FlagDef& def : kFlagDefs) {
        auto* box = new QCheckBox(tr("shown"));
        box->setObjectName(QString::fromLatin1(def.name));
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        box->setToolTip(tr("Partly checked: not labelled"));
        form->addRow(tr(def.label), box);
        m_flags.push_back(box);
    }
    m_amounts = {Amount(kNoBet, 99999), Amount(kNoChip, 6), Amount(kNoWon, 999999), Amount(kNoBadge, 99999)};
    const char* amountNames[] = {"betAmount", "chipIndex", "totalWon", "badgeAmount"};
    for (std::size_t i = 0; i < m_amounts.size(); ++i) m_amounts[i]->setObjectName(QString::fromLatin1(amountNames[i]));
    form->addRow(tr("Bet"), m_amounts[0]);
    form->addRow(tr("Chip index"), m_amounts[1]);
    form->addRow(tr("Round result"), m_amounts[2]);
    m_screen = new QComboBox;
    m_screen->setObjectName(QStringLiteral("screen"));
    for (const char* s : kScreens) m_screen->addItem(QString::fromLatin1(s));
    form->addRow(tr("Screen"), m_screen);
    form->addRow(tr("Badge amount"), m_amounts[3]);
    auto* save = new QPushButton(tr("Save labels"));
    save->setObjectName(QStringLiteral("saveLabels"));
    form->addRow(save);
    connect(save, &QPushButton::clicked, this, &CStudioLabelView::saveRequested);
    ll->addWidget(formBox);
}

void CStudioLabelView::ShowFrame(const studio::Frame& frame, const std::shared_ptr<const TemplateSet>& reading) {
    m_shown = true;
    QImage image = ToQImage(frame.image).scaled(readmap::kGameW * kZoom, readmap::kGameH * kZoom);
    {
        QPainter p(&image);
        std::set<std::tuple<int, int, int, int>> drawn;
        for (const readmap::Entry& e : readmap::Entries()) {
            if (e.kind == readmap::Kind::Anchor) continue;
            for (const readmap::Place& pl : e.places) {
                const auto rect = std::make_tuple(pl.x, pl.y, pl.xTo - pl.x + e.w, e.h);
                if (!drawn.insert(rect).second) continue;
                p.setPen(QPen(KindColour(e.kind), 1));
                p.drawRect(pl.x * kZoom, pl.y * kZoom, std::get<2>(rect) * kZoom - 1, e.h * kZoom - 1);
            }
        }
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_picture->resize(image.size());

    GameReader reader(reading);
    const studio::TableFields read = studio::ReadFields(reader, frame.image);
    m_read->setPlainText(QString::fromStdString(studio::FieldsToJson(read)));
    FillForm(frame.labelled ? frame.labels : read);
}

void CStudioLabelView::FillForm(const studio::TableFields& f) {
    const std::optional<std::vector<Card>>* rows[] = {&f.dealer, &f.player, &f.left, &f.right};
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        std::vector<Card> cards;
        bool labelled = false;
        if (r < 4) {
            labelled = rows[r]->has_value();
            if (labelled) cards = **rows[r];
        } else {
            labelled = f.sleeve.has_value();
            if (labelled && *f.sleeve) cards.push_back(**f.sleeve);
        }
        m_rows[r].labelled->setChecked(labelled);
        for (std::size_t i = 0; i < m_rows[r].cards.size(); ++i)
            SetCombo(m_rows[r].cards[i], i < cards.size() ? QString::fromStdString(scene::FormatCard(cards[i])) : QString());
    }
    const std::optional<bool>* flags[] = {&f.onTable, &f.betting, &f.hit, &f.stand, &f.doubleOffered, &f.newShoe};
    for (std::size_t i = 0; i < m_flags.size(); ++i)
        m_flags[i]->setCheckState(!flags[i]->has_value() ? Qt::PartiallyChecked : **flags[i] ? Qt::Checked : Qt::Unchecked);
    const std::optional<int>* amounts[] = {&f.betAmount, &f.chipIndex, &f.totalWon, &f.badgeAmount};
    for (std::size_t i = 0; i < m_amounts.size(); ++i) m_amounts[i]->setValue(amounts[i]->value_or(m_amounts[i]->minimum()));
    SetCombo(m_screen, QString::fromStdString(f.screen.value_or("")));
}

studio::TableFields CStudioLabelView::FormLabels() const {
    studio::TableFields f;
    std::optional<std::vector<Card>>* rows[] = {&f.dealer, &f.player, &f.left, &f.right};
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (!m_rows[r].labelled->isChecked()) continue;
        std::vector<Card> cards;
        for (QComboBox* box : m_rows[r].cards) {
            Card c;
            if (!box->currentText().isEmpty() && scene::ParseCard(box->currentText().toStdString(), c)) cards.push_back(c);
        }
        if (r < 4)
            *rows[r] = cards;
        else
            f.sleeve = cards.empty() ? std::optional<Card>{} : std::optional<Card>{cards.front()};
    }
    std::optional<bool>* flags[] = {&f.onTable, &f.betting, &f.hit, &f.stand, &f.doubleOffered, &f.newShoe};
    for (std::size_t i = 0; i < m_flags.size(); ++i)
        if (m_flags[i]->checkState() != Qt::PartiallyChecked) *flags[i] = m_flags[i]->checkState() == Qt::Checked;
    std::optional<int>* amounts[] = {&f.betAmount, &f.chipIndex, &f.totalWon, &f.badgeAmount};
    for (std::size_t i = 0; i < m_amounts.size(); ++i)
        if (m_amounts[i]->value() != m_amounts[i]->minimum()) *amounts[i] = m_amounts[i]->value();
    if (!m_screen->currentText().isEmpty()) f.screen = m_screen->currentText().toStdString();
    // A prompt hides the table from the reader, which reads the prompt instead: a prompt frame
    // says its screen only (the badge screen also its amount), whatever the form still holds of
    // the table under it.
    if (f.screen && *f.screen != "table") {
        studio::TableFields prompt;
        prompt.screen = f.screen;
        if (*f.screen == "badge") prompt.badgeAmount = f.badgeAmount;
        return prompt;
    }
    return f;
}

QWidget* CStudioLabelView::FormFieldAt(int x, int y) const {
    const auto inside = [x, y](int left, int top, int w, int h) { return x >= left && x < left + w && y >= top && y < top + h; };
    // Cards: the glyph and the pip below it, fanned along the row.
    for (std::size_t r = 0; r < std::size(readmap::kCardRows); ++r) {
        const readmap::CardRow& row = readmap::kCardRows[r];
        const int height = readmap::kPipDY + 15;
        if (!inside(row.scanFrom, row.glyphY, row.scanTo + readmap::kCardSkip - row.scanFrom, height)) continue;
        const int k = std::clamp((x - row.glyphX + row.step / 2) / row.step, 0, row.maxCards - 1);
        return m_rows[r].cards[static_cast<std::size_t>(k)];
    }
    if (inside(readmap::kSleeveGlyphX - 4, readmap::kSleeveGlyphY, 24, readmap::kPipDY + 15)) return m_rows[4].cards[0];
    // Amounts.
    const readmap::NumberField* fields[] = {&readmap::kBetField, &readmap::kResultField, &readmap::kBadgeField};
    QSpinBox* amounts[] = {m_amounts[0], m_amounts[2], m_amounts[3]};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        if (inside(fields[i]->scanX, fields[i]->y - 2, fields[i]->span, 18)) return amounts[i];
    // Signs, and the chip.
    const std::pair<int, QWidget*> signs[] = {
        {readmap::kTableMark, m_flags[0]},   {readmap::kBetMarkA, m_flags[1]},      {readmap::kBetMarkB, m_flags[1]},
        {readmap::kHitMark, m_flags[2]},     {readmap::kStandMark, m_flags[3]},     {readmap::kDoubleAbsent, m_flags[4]},
        {readmap::kNewShoe, m_flags[5]},     {readmap::kSleeveMark, m_rows[4].cards[0]}, {readmap::kLossWord, m_amounts[2]}};
    for (const auto& [id, widget] : signs) {
        const readmap::Entry& e = readmap::At(id);
        for (const readmap::Place& p : e.places)
            if (inside(p.x, p.y, p.xTo - p.x + e.w, e.h)) return widget;
    }
    for (int id : readmap::kChipLabels) {
        const readmap::Entry& e = readmap::At(id);
        for (const readmap::Place& p : e.places)
            if (inside(p.x, p.y, p.xTo - p.x + e.w, e.h)) return m_amounts[1];
    }
    return nullptr;
}

bool CStudioLabelView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress && m_shown) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint() / kZoom;
        QWidget* field = FormFieldAt(at.x(), at.y());
        if (field == nullptr) return true;
        field->setFocus(Qt::MouseFocusReason);
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            combo->showPopup();
        } else if (auto* box = qobject_cast<QCheckBox*>(field)) {
            // A sign is shown or not; a click on its place flips between the two.
            box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        } else if (auto* spin = qobject_cast<QSpinBox*>(field)) {
            spin->selectAll();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavrin
