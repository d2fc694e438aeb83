#include "studiowin/CTemplateStudioDlg.h"

#include "studiowin/CLocateFrameDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "capture/GameReader.h"
#include "capture/ReadingMap.h"
#include "log/Log.h"
#include "practice/render/Scene.h"
#include "settings/ProgramOptions.h"
#include "studio/Pack.h"
#include "vision/BmpFile.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr int kZoom = 2;          // the frame view
constexpr int kPixelZoom = 8;     // the template view
constexpr int kNoBet = -1, kNoChip = -1, kNoBadge = -1, kNoWon = -1000000;  // "not labelled"

// Card rows of the form, in TableFields order, then the sleeve.
struct RowDef {
    const char* label;
    int cards;
};
constexpr RowDef kRowDefs[] = {{"Dealer", readmap::kDealerRow.maxCards},
                               {"Player", readmap::kPlayerRow.maxCards},
                               {"Left seat", readmap::kLeftRow.maxCards},
                               {"Right seat", readmap::kRightRow.maxCards},
                               {"Sleeve", 1}};
constexpr const char* kFlagNames[] = {"On the table", "Betting", "Hit shown", "Stand shown", "Double offered",
                                      "New shoe"};
constexpr const char* kScreens[] = {"", "table", "seat", "ok", "ok-lower", "shuffle", "insurance", "badge"};

// The frame's pixels, independent of how the picture was stored (alpha is not compared).
std::uint64_t HashOf(const CExtBitmap& image) {
    std::uint64_t h = 1469598103934665603ull;
    const auto size = image.GetSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const COLORREF c = image.GetPixelColor(x, y) & 0xFFFFFFu;
            for (int b = 0; b < 3; ++b) {
                h ^= (c >> (8 * b)) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    return h;
}

// In the order people number frames: runs of digits compare as numbers (frame2 before frame10).
bool NumberedBefore(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie])) ++ie;
            while (je < b.size() && digit(b[je])) ++je;
            std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

QImage ToQImage(const CExtBitmap& image) {
    const auto size = image.GetSize();
    QImage out(size.width, size.height, QImage::Format_RGB32);
    for (int y = 0; y < size.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width; ++x) {
            const COLORREF c = image.GetPixelColor(x, y);
            line[x] = qRgb(RedOf(c), GreenOf(c), BlueOf(c));
        }
    }
    return out;
}

QColor KindColour(readmap::Kind kind) {
    switch (kind) {
        case readmap::Kind::RankBlack:
        case readmap::Kind::RankRed:
        case readmap::Kind::CardBack:
        case readmap::Kind::Suit: return QColor(255, 215, 0);
        case readmap::Kind::DigitBlack:
        case readmap::Kind::DigitGold:
        case readmap::Kind::DigitYellow:
        case readmap::Kind::Minus: return QColor(0, 220, 255);
        case readmap::Kind::Mark:
        case readmap::Kind::ChipLabel: return QColor(80, 255, 80);
        default: return QColor(255, 80, 255);
    }
}

std::string CardsJson(const std::vector<Card>& cards) {
    std::string out = "[";
    for (std::size_t i = 0; i < cards.size(); ++i) out += (i ? ", \"" : "\"") + scene::FormatCard(cards[i]) + "\"";
    return out + "]";
}

// Only the labelled keys, in the form ParseLabels reads.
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

QStringList CardChoices() {
    QStringList out{QString(), QStringLiteral("X")};
    for (int suit = kSuitDiamonds; suit <= kSuitClubs; ++suit)
        for (int rank = 2; rank <= kRankAce; ++rank)
            out << QString::fromStdString(scene::FormatCard(Card(rank, suit)));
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

CTemplateStudioDlg::CTemplateStudioDlg(const std::string& frameDir, QWidget* parent)
    : QDialog(parent), m_frameDir(frameDir.empty() ? DefaultFrameDir() : frameDir) {
    setWindowTitle(tr("Template Studio"));
    m_confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    ProgramOptions options;
    options.Load();
    auto current = std::make_shared<TemplateSet>();
    const studio::PackStatus status = studio::UseConfiguredPack(options.TemplatePack, *current);
    m_current = current;
    m_reading = m_current;
    BuildUi();
    std::error_code ec;
    fs::create_directories(m_frameDir, ec);
    if (ec) LogWarning(LogCategory::Studio, "cannot create the frame folder " + m_frameDir + ": " + ec.message());
    SetStatus(QString::fromStdString(status.text));
    LoadFolder();  // a frame that does not load says so in the status instead
    if (!m_frames.empty()) SelectFrame(0);
}

CTemplateStudioDlg::~CTemplateStudioDlg() = default;

std::string CTemplateStudioDlg::DefaultFrameDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
    return (base / "tavrin" / "studio" / "frames").string();
}

void CTemplateStudioDlg::BuildUi() {
    auto* top = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal);
    top->addWidget(split, 1);

    // Frames.
    auto* framesBox = new QGroupBox(tr("Frames"));
    auto* fl = new QVBoxLayout(framesBox);
    auto* folder = new QLabel(QString::fromStdString(m_frameDir));
    folder->setWordWrap(true);
    folder->setObjectName(QStringLiteral("frameFolder"));
    fl->addWidget(folder);
    auto* open = new QPushButton(tr("Open pictures..."));
    open->setObjectName(QStringLiteral("openPictures"));
    fl->addWidget(open);
    m_record = new QCheckBox(tr("Record while I play (auto-play off)"));
    m_record->setObjectName(QStringLiteral("record"));
    m_record->setToolTip(tr("Saves each distinct game-area capture the main window takes into the frame folder"));
    fl->addWidget(m_record);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("frames"));
    fl->addWidget(m_list, 1);
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("counter"));
    fl->addWidget(m_counter);
    split->addWidget(framesBox);
    connect(open, &QPushButton::clicked, this, [this] {
        const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open pictures"), QString(),
                                                                tr("Pictures (*.bmp *.png)"));
        std::vector<std::string> paths;
        for (const QString& f : files) paths.push_back(f.toStdString());
        std::string error;
        const int added = AddPictures(paths, error);
        SetStatus(tr("%1 frames added. %2").arg(added).arg(QString::fromStdString(error)));
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row != m_selected) SelectFrame(row);
    });

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    split->addWidget(tabs);
    split->setStretchFactor(1, 1);

    // Label: the frame with the map over it, the pack's read, and the label form.
    auto* labelPage = new QWidget;
    auto* ll = new QHBoxLayout(labelPage);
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
    const char* rowNames[] = {"dealer", "player", "left", "right", "sleeve"};
    for (const RowDef& def : kRowDefs) {
        const char* rowName = rowNames[m_rows.size()];
        CardRowUi row;
        auto* line = new QHBoxLayout;
        row.labelled = new QCheckBox;
        row.labelled->setToolTip(tr("Label this row"));
        line->addWidget(row.labelled);
        for (int i = 0; i < def.cards; ++i) {
            auto* box = new QComboBox;
            box->addItems(choices);
            box->setMinimumContentsLength(3);
            box->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(rowName)).arg(i));
            line->addWidget(box);
            row.cards.push_back(box);
        }
        line->addStretch(1);
        form->addRow(tr(def.label), line);
        m_rows.push_back(row);
    }
    const char* flagNames[] = {"onTable", "betting", "hit", "stand", "doubleOffered", "newShoe"};
    for (const char* name : kFlagNames) {
        auto* box = new QCheckBox(tr("shown"));
        box->setObjectName(QString::fromLatin1(flagNames[m_flags.size()]));
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        box->setToolTip(tr("Partly checked: not labelled"));
        form->addRow(tr(name), box);
        m_flags.push_back(box);
    }
    m_amounts = {Amount(kNoBet, 99999), Amount(kNoChip, 6), Amount(kNoWon, 999999), Amount(kNoBadge, 99999)};
    const char* amountNames[] = {"betAmount", "chipIndex", "totalWon", "badgeAmount"};
    for (std::size_t i = 0; i < m_amounts.size(); ++i) m_amounts[i]->setObjectName(QString::fromLatin1(amountNames[i]));
    form->addRow(tr("Bet"), m_amounts[0]);
    form->addRow(tr("Chip index"), m_amounts[1]);
    form->addRow(tr("Round result"), m_amounts[2]);
    m_screen = new QComboBox;
    for (const char* s : kScreens) m_screen->addItem(QString::fromLatin1(s));
    form->addRow(tr("Screen"), m_screen);
    form->addRow(tr("Badge amount"), m_amounts[3]);
    auto* save = new QPushButton(tr("Save labels"));
    save->setObjectName(QStringLiteral("saveLabels"));
    form->addRow(save);
    connect(save, &QPushButton::clicked, this, [this] { SaveLabels(); });
    ll->addWidget(formBox);
    tabs->addTab(labelPage, tr("Label"));

    // Templates: what Learn made of the frames, and what Check found.
    auto* tplPage = new QWidget;
    auto* tl = new QGridLayout(tplPage);
    m_templates = new QTableWidget(0, 5);
    m_templates->setObjectName(QStringLiteral("templates"));
    m_templates->setHorizontalHeaderLabels({tr("Template"), tr("State"), tr("Samples"), tr("Tolerance"), tr("Nearest rival")});
    m_templates->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_templates->setSelectionMode(QAbstractItemView::SingleSelection);
    m_templates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_templates->horizontalHeader()->setStretchLastSection(true);
    m_templates->verticalHeader()->setVisible(false);
    m_templates->verticalHeader()->setDefaultSectionSize(m_templates->fontMetrics().height() + 6);
    tl->addWidget(m_templates, 0, 0, 2, 1);
    m_templatePicture = new QLabel;
    m_templatePicture->setObjectName(QStringLiteral("templateView"));
    m_templatePicture->setMinimumSize(200, 200);
    m_templatePicture->setAlignment(Qt::AlignCenter);
    tl->addWidget(m_templatePicture, 0, 1);
    m_templateInfo = new QLabel;
    m_templateInfo->setWordWrap(true);
    m_templateInfo->setMinimumWidth(260);
    m_templateInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tl->addWidget(m_templateInfo, 1, 1);
    tl->addWidget(new QLabel(tr("Frames the pack misreads:")), 2, 0, 1, 2);
    m_misreads = new QListWidget;
    m_misreads->setObjectName(QStringLiteral("misreads"));
    m_misreads->setMaximumHeight(160);
    tl->addWidget(m_misreads, 3, 0, 1, 2);
    tl->setColumnStretch(0, 1);
    tl->setRowStretch(0, 1);
    tabs->addTab(tplPage, tr("Templates"));
    connect(m_templates, &QTableWidget::currentCellChanged, this, [this](int row) { ShowTemplate(row); });

    // Actions.
    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* learn = add(tr("Learn"), "learn");
    QPushButton* check = add(tr("Check"), "check");
    QPushButton* locate = add(tr("Locate..."), "locate");
    locate->setToolTip(tr("Place the game area on a capture of the whole game window to cut the anchor"));
    QPushButton* saveAs = add(tr("Save as pack..."), "saveAsPack");
    QPushButton* use = add(tr("Use this pack"), "usePack");
    buttons->addStretch(1);
    QPushButton* close = add(tr("Close"), "close");
    top->addLayout(buttons);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    top->addWidget(m_status);

    connect(learn, &QPushButton::clicked, this, [this, tabs, tplPage] {
        if (LearnPack()) tabs->setCurrentWidget(tplPage);
    });
    connect(check, &QPushButton::clicked, this, [this, tabs, tplPage] {
        CheckPack();
        tabs->setCurrentWidget(tplPage);
    });
    connect(locate, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("A capture of the whole game window"), QString(),
                                                          tr("Pictures (*.bmp *.png)"));
        if (file.isEmpty()) return;
        CExtBitmap window;
        std::string error;
        if (!studio::LoadPicture(file.toStdString(), window, error)) {
            SetStatus(QString::fromStdString(error));
            return;
        }
        CLocateFrameDlg place(ToQImage(window), this);
        if (place.exec() != QDialog::Accepted) return;
        CutAnchorAt(window, place.Place().x(), place.Place().y(), error);
    });
    connect(saveAs, &QPushButton::clicked, this, [this] {
        if (!HasLearnt()) {
            SetStatus(tr("Learn a pack first."));
            return;
        }
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("Save as pack"),
                                                   tr("Pack name (a folder under the packs folder) or an absolute folder:"),
                                                   QLineEdit::Normal, QStringLiteral("mine"), &ok);
        if (!ok || name.trimmed().isEmpty()) return;
        std::string error;
        if (SaveAsPack(studio::ResolvePackDir(name.trimmed().toStdString()), error)) {
            setProperty("savedPack", name.trimmed());
        }
    });
    connect(use, &QPushButton::clicked, this, [this] {
        const QString saved = property("savedPack").toString();
        if (saved.isEmpty()) {
            SetStatus(tr("Save the pack first (Save as pack...)."));
            return;
        }
        std::string error;
        UsePack(saved.toStdString(), error);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(1500, 900);
}

QWidget* CTemplateStudioDlg::FormFieldAt(int x, int y) const {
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

bool CTemplateStudioDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress && m_selected >= 0) {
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
    return QDialog::eventFilter(watched, event);
}

bool CTemplateStudioDlg::Recording() const { return m_record->isChecked(); }

void CTemplateStudioDlg::SetRecording(bool on) { m_record->setChecked(on); }

QString CTemplateStudioDlg::StatusText() const { return m_status->text(); }

void CTemplateStudioDlg::SetStatus(const QString& text) { m_status->setText(text); }

void CTemplateStudioDlg::LoadFolder() {
    std::vector<std::string> paths;
    std::error_code ec;
    for (fs::directory_iterator it(m_frameDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (it->is_regular_file() && (ext == ".bmp" || ext == ".png")) paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end(), NumberedBefore);
    for (const std::string& p : paths) AddFrameFile(p);
    RefreshList();
}

bool CTemplateStudioDlg::AddFrameFile(const std::string& path) {
    studio::Frame frame;
    std::string error;
    if (!studio::LoadFrame(path, false, frame, error)) {
        LogWarning(LogCategory::Studio, error);
        SetStatus(QString::fromStdString(error));
        // A picture whose labels do not parse is still listed, unlabelled, so that it can be
        // labelled again here; a picture that does not load is left out.
        studio::Frame bare;
        std::string why;
        if (!studio::LoadPicture(path, bare.image, why) || bare.image.GetSize().width != readmap::kGameW ||
            bare.image.GetSize().height != readmap::kGameH)
            return false;
        bare.path = path;
        bare.name = fs::path(path).filename().string();
        frame = std::move(bare);
    }
    m_hashes.insert(HashOf(frame.image));
    m_frames.push_back(std::move(frame));
    return true;
}

void CTemplateStudioDlg::RefreshList() {
    const QSignalBlocker block(m_list);
    m_list->clear();
    int labelled = 0;
    for (const studio::Frame& f : m_frames) {
        labelled += f.labelled ? 1 : 0;
        m_list->addItem(QString::fromStdString(f.name) + (f.labelled ? QStringLiteral("  \u2713") : QString()));
    }
    m_list->setCurrentRow(m_selected);
    m_counter->setText(tr("%1 frames, %2 labelled").arg(m_frames.size()).arg(labelled));
}

bool CTemplateStudioDlg::AddCapture(const CExtBitmap& image) {
    const auto size = image.GetSize();
    if (image.IsEmpty() || size.width != readmap::kGameW || size.height != readmap::kGameH) return false;
    const std::uint64_t hash = HashOf(image);
    if (m_hashes.count(hash)) return false;
    char name[40];
    std::snprintf(name, sizeof name, "capture-%016llx.bmp", static_cast<unsigned long long>(hash));
    const fs::path path = fs::path(m_frameDir) / name;
    BmpImage bmp;
    bmp.width = size.width;
    bmp.height = size.height;
    bmp.pixels.assign(image.Bits(), image.Bits() + static_cast<std::size_t>(size.width) * size.height * 4);
    if (!WriteBmpFile(path, bmp)) {
        LogWarning(LogCategory::Studio, "cannot save the capture " + path.string());
        SetStatus(tr("Cannot save the capture into %1").arg(QString::fromStdString(m_frameDir)));
        return false;
    }
    if (!AddFrameFile(path.string())) return false;
    RefreshList();
    return true;
}

int CTemplateStudioDlg::AddPictures(const std::vector<std::string>& paths, std::string& error) {
    int added = 0;
    for (const std::string& p : paths) {
        CExtBitmap image;
        std::string why;
        if (!studio::LoadPicture(p, image, why)) {
            error += why + "\n";
            continue;
        }
        if (image.GetSize().width != readmap::kGameW || image.GetSize().height != readmap::kGameH) {
            error += p + ": not a 510 x 500 game-area frame\n";
            continue;
        }
        if (m_hashes.count(HashOf(image))) continue;
        const fs::path src(p);
        fs::path dest = fs::path(m_frameDir) / src.filename();
        if (fs::exists(dest)) dest = fs::path(m_frameDir) / (src.stem().string() + "-" + std::to_string(m_frames.size()) + src.extension().string());
        std::error_code ec;
        fs::copy_file(src, dest, ec);
        const fs::path labels = src.parent_path() / (src.stem().string() + ".json");
        if (!ec && fs::exists(labels))
            fs::copy_file(labels, dest.parent_path() / (dest.stem().string() + ".json"), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error += p + ": " + ec.message() + "\n";
            continue;
        }
        if (AddFrameFile(dest.string())) ++added;
    }
    RefreshList();
    if (m_selected < 0 && !m_frames.empty()) SelectFrame(0);
    return added;
}

void CTemplateStudioDlg::SelectFrame(int index) {
    if (index < 0 || index >= FrameCount()) return;
    m_selected = index;
    {
        const QSignalBlocker block(m_list);
        m_list->setCurrentRow(index);
    }
    ShowFrame();
}

void CTemplateStudioDlg::ShowFrame() {
    const studio::Frame& frame = m_frames[static_cast<std::size_t>(m_selected)];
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

    GameReader reader(m_reading);
    const studio::TableFields read = studio::ReadFields(reader, frame.image);
    m_read->setPlainText(QString::fromStdString(studio::FieldsToJson(read)));
    FillForm(frame.labelled ? frame.labels : read);
}

void CTemplateStudioDlg::FillForm(const studio::TableFields& f) {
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
    for (std::size_t i = 0; i < m_amounts.size(); ++i)
        m_amounts[i]->setValue(amounts[i]->value_or(m_amounts[i]->minimum()));
    SetCombo(m_screen, QString::fromStdString(f.screen.value_or("")));
}

studio::TableFields CTemplateStudioDlg::FormLabels() const {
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
    return f;
}

bool CTemplateStudioDlg::SaveLabels() {
    if (m_selected < 0) return false;
    studio::Frame& frame = m_frames[static_cast<std::size_t>(m_selected)];
    const std::string json = LabelsJson(FormLabels());
    studio::TableFields parsed;
    std::string error;
    if (!studio::ParseLabels(json, parsed, error)) {
        SetStatus(tr("Labels not saved: %1").arg(QString::fromStdString(error)));
        return false;
    }
    const fs::path path = fs::path(frame.path).parent_path() / (fs::path(frame.path).stem().string() + ".json");
    std::ofstream out(path, std::ios::trunc);
    out << json << "\n";
    if (!out.flush()) {
        LogWarning(LogCategory::Studio, "cannot write " + path.string());
        SetStatus(tr("Cannot write %1").arg(QString::fromStdString(path.string())));
        return false;
    }
    frame.labels = parsed;
    frame.labelled = true;
    RefreshList();
    SetStatus(tr("Labels saved in %1").arg(QString::fromStdString(path.filename().string())));
    return true;
}

bool CTemplateStudioDlg::LearnPack() {
    int labelled = 0;
    for (const studio::Frame& f : m_frames) labelled += f.labelled ? 1 : 0;
    if (labelled == 0) {
        SetStatus(tr("No frame is labelled yet: label some frames, then learn."));
        return false;
    }
    // Unlabelled frames give no samples and no misreads; only the labelled ones are named in
    // the manifest.
    auto report = std::make_unique<studio::LearnReport>(studio::Learn(m_frames, {}));
    std::vector<std::string> names;
    for (const studio::Frame& f : m_frames)
        if (f.labelled) names.push_back(f.name);
    report->manifest.frames = names;
    m_reading = studio::SetOf(*report);
    m_learnt = std::move(report);
    FillTemplates();
    SetStatus(tr("Learnt %1 of %2 templates from %3 labelled frames; %4 collisions, %5 missing.")
                  .arg(m_learnt->learnt.size())
                  .arg(readmap::Entries().size())
                  .arg(labelled)
                  .arg(m_learnt->collisions.size())
                  .arg(m_learnt->missing.size()));
    if (m_selected >= 0) ShowFrame();
    return true;
}

void CTemplateStudioDlg::FillTemplates() {
    m_templates->setRowCount(0);
    if (!m_learnt) return;
    auto addRow = [this](const QStringList& cells, int reportIndex) {
        const int row = m_templates->rowCount();
        m_templates->insertRow(row);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, reportIndex);
            m_templates->setItem(row, c, item);
        }
    };
    int index = 0;
    auto addReports = [&](const std::vector<studio::TemplateReport>& list, const QString& state) {
        for (const studio::TemplateReport& t : list)
            addRow({QString::fromStdString(t.name), state, QString::number(t.samples), QString::number(t.tolerance, 'f', 1),
                    t.rival >= 0 ? QStringLiteral("%1 (%2)").arg(QString::fromStdString(t.rivalName)).arg(t.rival, 0, 'f', 1)
                                 : QString::fromStdString(t.rivalName)},
                   index++);
    };
    addReports(m_learnt->learnt, tr("learnt"));
    addReports(m_learnt->collisions, tr("collision"));
    auto addTexts = [&](const std::vector<std::string>& list, const QString& state) {
        for (const std::string& s : list) {
            const auto colon = s.find(':');
            addRow({QString::fromStdString(s.substr(0, colon)), state, QString(), QString(),
                    QString::fromStdString(colon == std::string::npos ? std::string() : s.substr(colon + 1))},
                   -1);
        }
    };
    addTexts(m_learnt->tooFew, tr("too few"));
    addTexts(m_learnt->missing, tr("missing"));
    m_templates->resizeColumnsToContents();
    if (m_templates->rowCount() > 0) m_templates->selectRow(0);
}

void CTemplateStudioDlg::ShowTemplate(int row) {
    m_templatePicture->clear();
    m_templateInfo->clear();
    if (!m_learnt || row < 0 || row >= m_templates->rowCount()) return;
    const int index = m_templates->item(row, 0)->data(Qt::UserRole).toInt();
    if (index < 0) {
        m_templateInfo->setText(m_templates->item(row, 0)->text() + QStringLiteral(": ") + m_templates->item(row, 4)->text());
        return;
    }
    const std::size_t learnt = m_learnt->learnt.size();
    const studio::TemplateReport& t = static_cast<std::size_t>(index) < learnt
                                          ? m_learnt->learnt[static_cast<std::size_t>(index)]
                                          : m_learnt->collisions[static_cast<std::size_t>(index) - learnt];
    const studio::Cut& cut = t.built.picture;
    if (cut.w > 0 && cut.h > 0) {
        QImage img(cut.w * kPixelZoom, cut.h * kPixelZoom, QImage::Format_RGB32);
        QPainter p(&img);
        for (int y = 0; y < cut.h; ++y)
            for (int x = 0; x < cut.w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * cut.w + x;
                const QRect cell(x * kPixelZoom, y * kPixelZoom, kPixelZoom, kPixelZoom);
                if (i < t.built.masked.size() && t.built.masked[i]) {
                    // Masked pixels as a grey checker: they are not compared.
                    p.fillRect(cell, QColor(90, 90, 90));
                    p.fillRect(cell.adjusted(0, 0, -kPixelZoom / 2, -kPixelZoom / 2), QColor(160, 160, 160));
                    p.fillRect(cell.adjusted(kPixelZoom / 2, kPixelZoom / 2, 0, 0), QColor(160, 160, 160));
                } else {
                    p.fillRect(cell, QColor(cut.bgr[i * 3 + 2], cut.bgr[i * 3 + 1], cut.bgr[i * 3]));
                }
            }
        m_templatePicture->setPixmap(QPixmap::fromImage(img));
    }
    QString info = tr("%1 (id %2)\n%3 samples; %4 of %5 pixels masked\nown samples within %6; tolerance %7")
                       .arg(QString::fromStdString(t.name))
                       .arg(t.id)
                       .arg(t.samples)
                       .arg(t.masked)
                       .arg(cut.w * cut.h)
                       .arg(t.own, 0, 'f', 1)
                       .arg(t.tolerance, 0, 'f', 1);
    info += t.rival >= 0 ? tr("\nnearest rival: %1 at %2").arg(QString::fromStdString(t.rivalName)).arg(t.rival, 0, 'f', 1)
                         : tr("\nno rival known");
    if (t.collision) info += tr("\ncollision: label or record more frames showing both");
    m_templateInfo->setText(info);
}

studio::CheckReport CTemplateStudioDlg::CheckPack() {
    const studio::CheckReport report = studio::Check(m_reading, m_frames);
    m_misreads->clear();
    for (const std::string& line : report.lines) m_misreads->addItem(QString::fromStdString(line));
    SetStatus(tr("Check (%1): fields right %2 of %3; %4 misread.")
                  .arg(m_learnt ? tr("learnt pack") : tr("current pack"))
                  .arg(report.right)
                  .arg(report.total)
                  .arg(report.lines.size()));
    return report;
}

bool CTemplateStudioDlg::CutAnchorAt(const CExtBitmap& window, int x, int y, std::string& error) {
    std::vector<std::uint8_t> bmp;
    int found = 0;
    if (!studio::CutAnchor(window, x, y, bmp, found, error)) {
        SetStatus(tr("Anchor not cut: %1").arg(QString::fromStdString(error)));
        return false;
    }
    m_anchor = std::move(bmp);
    SetStatus(tr("Anchor cut with the game area at (%1, %2); Save as pack writes it.").arg(x).arg(y));
    return true;
}

bool CTemplateStudioDlg::SaveAsPack(const std::string& dir, std::string& error) {
    if (!m_learnt) {
        error = "nothing learnt yet";
        SetStatus(tr("Learn a pack first."));
        return false;
    }
    std::error_code ec;
    const bool occupied = fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec));
    if (occupied && !m_confirm(tr("%1 already exists. Overwrite its templates with the learnt ones?")
                                   .arg(QString::fromStdString(dir)))) {
        error = dir + ": exists, not overwritten";
        SetStatus(tr("Not saved: %1 already exists.").arg(QString::fromStdString(dir)));
        return false;
    }
    studio::PackManifest manifest = m_learnt->manifest;
    manifest.name = fs::path(dir).filename().string();
    manifest.date = studio::NowUtc();
    std::map<int, std::vector<std::uint8_t>> templates = m_learnt->bmps;
    if (!m_anchor.empty()) templates[readmap::kAnchorImage] = m_anchor;
    if (!studio::WritePack(dir, manifest, templates, error)) {
        LogWarning(LogCategory::Studio, error);
        SetStatus(QString::fromStdString(error));
        return false;
    }
    LogInfo(LogCategory::Studio, "pack saved in " + dir);
    SetStatus(tr("Pack saved in %1.").arg(QString::fromStdString(dir)));
    return true;
}

bool CTemplateStudioDlg::UsePack(const std::string& setting, std::string& error) {
    (void)error;
    ProgramOptions options;
    options.Load();
    options.TemplatePack = setting;
    options.Save();
    LogInfo(LogCategory::Studio, "TemplatePack set to " + setting);
    SetStatus(tr("Tavrin reads with the pack \"%1\" from its next start.").arg(QString::fromStdString(setting)));
    return true;
}

}  // namespace tavrin
