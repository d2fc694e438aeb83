#include "settings/dialog/OptionsDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "settings/Config.h"
#include "settings/OptionsLogic.h"
#include "settings/Paths.h"
#include "settings/dialog/SoundPlayer.h"

#ifdef TAVRIN_HAVE_EMBEDDED_RESOURCES
#include "res/Embedded.h"
#endif

namespace tavrin {
namespace {

constexpr int kIconBrowse = 137;  // an open folder
constexpr int kIconPlay = 138;    // a red play triangle
constexpr int kIconSize = 16;

// The embedded picture `id` as a 16 x 16 icon with its key colour (the colour of its top-left
// pixel, as with every keyed picture of the program) made transparent; an empty icon when it is
// missing or unreadable.
QIcon ResourceIcon(int id) {
#ifdef TAVRIN_HAVE_EMBEDDED_RESOURCES
    for (const EmbeddedResource& r : EmbeddedResources()) {
        if (r.id != id || !r.data) continue;
        QImage image;
        if (!image.loadFromData(r.data, static_cast<int>(r.size), "BMP")) return {};
        image = KeyColourTransparent(image);
        if (image.size() != QSize(kIconSize, kIconSize)) {
            image = image.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return QIcon(QPixmap::fromImage(image));
    }
#else
    (void)id;
#endif
    return {};
}

}  // namespace

QImage KeyColourTransparent(const QImage& picture) {
    if (picture.isNull()) return picture;
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] | 0xFF000000u) == key) row[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

namespace {

void SetRadioIndex(QButtonGroup* group, int index) {
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An index outside the group leaves no button checked, which an exclusive group only allows
    // while it is not exclusive.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

QString DefaultChooseFile(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.setNameFilters({QStringLiteral("Wave files (*.wav)"), QStringLiteral("All files (*)")});
    const QString folder = QString::fromStdString(GetModuleFolder());
    const QFileInfo info(current);
    dialog.setDirectory(!current.isEmpty() && info.isAbsolute() ? info.absolutePath() : folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// A group box drawn the classic way: an etched frame whose top line runs through the middle of
// the title, so that the template's coordinates (controls 9 units below the box's top) fit.
class CGroupFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics fm(font());
        const int top = fm.height() / 2;
        const QRect frame = rect().adjusted(0, top, -2, -2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.translated(1, 1));
        if (title().isEmpty()) return;
        const int x = fm.horizontalAdvance(QLatin1Char('x'));
        const QRect text(x, 0, fm.horizontalAdvance(title()) + x / 2, fm.height());
        painter.fillRect(text.adjusted(-2, 0, 0, 0), palette().color(QPalette::Window));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
    }
};

}  // namespace

COptionsDialog::COptionsDialog(const ProgramOptions& options, QWidget* parent)
    : QDialog(parent), m_values(options), m_chooseFile(DefaultChooseFile) {
    setWindowTitle(QStringLiteral("Program Options"));
    setModal(true);
    // A fixed frame with a title bar and a close box: no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    const QFontMetrics fm(font());
    const int alphabet = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nBaseX = std::max(1, (alphabet / 26 + 1) / 2);
    m_nBaseY = std::max(1, fm.height());

    CreateControls();
    setFixedSize(DialogRect(0, 0, 207, 269).size());
    OnInitDialog();
}

COptionsDialog::~COptionsDialog() = default;

QRect COptionsDialog::DialogRect(int x, int y, int w, int h) const {
    auto px = [this](int v) { return (v * m_nBaseX + 2) / 4; };
    auto py = [this](int v) { return (v * m_nBaseY + 4) / 8; };
    return QRect(px(x), py(y), px(x + w) - px(x), py(y + h) - py(y));
}

void COptionsDialog::CreateControls() {
    auto place = [this](QWidget* w, int id, int x, int y, int cx, int cy) {
        if (id) w->setObjectName(QStringLiteral("ctl%1").arg(id));
        w->setGeometry(DialogRect(x, y, cx, cy));
    };
    auto group = [&](const char* text, int id, int x, int y, int cx, int cy) {
        auto* g = new CGroupFrame(QString::fromLatin1(text), this);
        place(g, id, x, y, cx, cy);
        g->setFocusPolicy(Qt::NoFocus);
        return g;
    };
    // Text controls keep the template's place but grow to their text when the font or the style's
    // indicator needs more room than the template gave; a control created later lies on top.
    auto widen = [](QWidget* w) {
        if (w->sizeHint().width() > w->width()) w->resize(w->sizeHint().width(), w->height());
    };
    auto check = [&](const char* text, int id, int x, int y, int cx, int cy) {
        auto* c = new QCheckBox(QString::fromLatin1(text), this);
        place(c, id, x, y, cx, cy);
        widen(c);
        return c;
    };
    auto label = [&](const char* text, int x, int y, int cx, int cy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setTextFormat(Qt::PlainText);
        place(l, 0, x, y, cx, cy);
        widen(l);
        return l;
    };
    auto combo = [&](const auto& items, int id, int x, int y, int cx) {
        auto* c = new QComboBox(this);
        for (const char* item : items) c->addItem(QString::fromLatin1(item));
        // The template's height is that of the open list; the closed box is as tall as the style
        // needs, within one line of the template's spacing.
        place(c, id, x, y, cx, 12);
        c->setFixedHeight(std::max(DialogRect(0, 0, 1, 12).height(), std::min(c->sizeHint().height(), DialogRect(0, 0, 1, 14).height())));
        c->setMaxVisibleItems(static_cast<int>(items.size()));
        return c;
    };
    auto push = [&](const char* text, int id, int x, int y, int cx, int cy) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        place(b, id, x, y, cx, cy);
        return b;
    };
    auto radio = [&](const char* text, int id, int x, int y, int cx, int cy) {
        auto* r = new QRadioButton(QString::fromLatin1(text), this);
        place(r, id, x, y, cx, cy);
        widen(r);
        r->setAutoExclusive(false);  // the button groups below make each pair exclusive
        return r;
    };

    // Creation order is the tab order of the template.
    group("Game", 0, 7, 7, 86, 47);
    m_chkAlwaysOnTop = check("Always on &top", 1015, 12, 16, 60, 10);
    m_chkAlwaysHint = check("Always &hint", 1016, 12, 27, 51, 10);
    m_chkMinimizeToTray = check("&Minimize to tray", 1017, 12, 38, 64, 10);
    group("Auto Play", 0, 96, 7, 104, 47);
    m_chkAlwaysPlayAgain = check("Always &play again", 1018, 102, 16, 72, 8);
    QLabel* playTimeLabel = label("Play T&ime:", 102, 27, 34, 8);
    m_cmbPlayTime = combo(kPlayTimeItems, 1024, 140, 25, 57);
    group("Sound", 0, 8, 57, 192, 38);
    m_chkPlaySound = check("Play sound on &startup", 1020, 14, 65, 84, 10);
    m_editSoundFile = new QLineEdit(this);
    place(m_editSoundFile, 1021, 14, 78, 143, 12);
    m_btnPlay = push("", 1022, 161, 78, 16, 13);
    m_btnBrowse = push("", 1023, 182, 78, 15, 13);
    m_grpSpeed = group("Play Speed", 1034, 8, 99, 191, 30);
    QLabel* fastLabel = label("&fast", 14, 110, 12, 8);
    m_slider = new QSlider(Qt::Horizontal, this);
    place(m_slider, 1025, 33, 109, 140, 15);
    label("slow", 176, 110, 15, 8);
    group("", 0, 8, 132, 191, 108);
    m_radBetValue = radio("Bet &Value:", 1042, 14, 143, 46, 10);
    m_cmbBetValue = combo(kBetValueItems, 1032, 62, 143, 62);
    m_radBetMax = radio("Bet Ma&x", 1043, 139, 143, 42, 10);
    m_chkInsurance = check("Always buy i&nsurance", 1026, 14, 159, 84, 10);
    m_chkSplitAA = check("Split &AA only", 1027, 14, 170, 55, 10);
    m_chkCardCount = check("&Card Count", 1028, 14, 183, 51, 10);
    m_chkUseWild = check("&Use Up Your Sleeve card ", 1030, 14, 195, 99, 10);
    m_btnOK = push("OK", 1, 15, 245, 58, 16);
    m_btnCancel = push("Cancel", 2, 77, 245, 58, 16);
    m_btnDefault = push("&Default", 1014, 139, 245, 58, 16);
    group("Base bet", 0, 14, 209, 64, 26);
    m_radBase5 = radio("&5", 1044, 20, 220, 20, 10);
    m_radBase10 = radio("1&0", 1045, 44, 220, 24, 10);
    // Beside the base bet, inside the lower group: the two settings added after the classic ones.
    m_chkKeepHistory = check("&Keep a hand history", kCtlKeepHistory, 86, 209, 100, 10);
    QLabel* stopKeyLabel = label("Stop k&ey:", 86, 224, 34, 8);
    m_editStopKey = new QLineEdit(this);
    place(m_editStopKey, kCtlStopKey, 122, 222, 70, 12);
    label("Advice:", 120, 159, 40, 8);
    m_cmbAdvice = combo(kAdviceItems, kCtlAdvice, 120, 169, 76);
    playTimeLabel->setBuddy(m_cmbPlayTime);
    fastLabel->setBuddy(m_slider);
    stopKeyLabel->setBuddy(m_editStopKey);
    // The two picture buttons have no caption to carry a mnemonic; Alt+L and Alt+B reach them.
    m_btnPlay->setShortcut(QKeySequence(QStringLiteral("Alt+L")));
    m_btnBrowse->setShortcut(QKeySequence(QStringLiteral("Alt+B")));
    SetToolTips();

    // Group boxes only frame the controls; they sit behind them.
    for (QGroupBox* g : findChildren<QGroupBox*>()) g->lower();

    m_grpBetMode = new QButtonGroup(this);
    m_grpBetMode->addButton(m_radBetValue, 0);
    m_grpBetMode->addButton(m_radBetMax, 1);
    m_grpBaseBet = new QButtonGroup(this);
    m_grpBaseBet->addButton(m_radBase5, 0);
    m_grpBaseBet->addButton(m_radBase10, 1);

    m_editSoundFile->setTextMargins(0, 0, 0, 0);
    for (QPushButton* b : {m_btnPlay, m_btnBrowse}) b->setIconSize(QSize(kIconSize, kIconSize));
    m_btnOK->setDefault(true);
    for (QPushButton* b : {m_btnPlay, m_btnBrowse, m_btnCancel, m_btnDefault}) b->setAutoDefault(false);

    connect(m_chkAlwaysPlayAgain, &QCheckBox::clicked, this, &COptionsDialog::OnAlwaysPlayAgain);
    connect(m_chkPlaySound, &QCheckBox::clicked, this, &COptionsDialog::OnPlaySound);
    connect(m_chkCardCount, &QCheckBox::clicked, this, &COptionsDialog::OnCardCount);
    connect(m_cmbBetValue, &QComboBox::activated, this, &COptionsDialog::OnBetValueChanged);
    connect(m_radBetMax, &QRadioButton::clicked, this, &COptionsDialog::OnBetMax);
    connect(m_btnPlay, &QPushButton::clicked, this, &COptionsDialog::OnPlay);
    connect(m_btnBrowse, &QPushButton::clicked, this, &COptionsDialog::OnBrowse);
    connect(m_slider, &QSlider::valueChanged, this, &COptionsDialog::OnSliderMoved);
    connect(m_slider, &QSlider::sliderPressed, this, &COptionsDialog::OnSliderMoved);
    connect(m_btnOK, &QPushButton::clicked, this, &COptionsDialog::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnDefault, &QPushButton::clicked, this, &COptionsDialog::OnDefault);
}

void COptionsDialog::OnInitDialog() {
    DoDataExchange(true);

    const CConfig config;
    const int speedMin = ReadPlaySpeedMin(config);
    (void)config.GetInt(kOptionsSection, kKeyPlaySpeedMax, kDefaultPlaySpeedMax);  // read, not used
    const int position = SliderPositionFor(m_values.PlaySpeed, speedMin);

    m_slider->setRange(kSliderMin, kSliderMax);
    m_slider->setTickPosition(QSlider::TicksBothSides);
    m_slider->setTickInterval(1);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setValue(ClampSliderPosition(position));
    SetSpeedCaption(position);  // the quotient, even beyond the slider's range

    m_btnBrowse->setIcon(ResourceIcon(kIconBrowse));
    m_btnPlay->setIcon(ResourceIcon(kIconPlay));

    m_cmbBetValue->setCurrentIndex(ListSelectionFor(m_values.bMeldImmediately, static_cast<int>(kBetValueItems.size())));

    ApplyPlayTimeRule();
    ApplySoundRule();
    ApplyCardCountRule();
}

void COptionsDialog::DoDataExchange(bool toControls) {
    struct CheckField {
        QCheckBox* box;
        int* value;
    };
    const CheckField checks[] = {
        {m_chkAlwaysOnTop, &m_values.AlwaysOnTop},       {m_chkAlwaysHint, &m_values.AlwaysHint},
        {m_chkMinimizeToTray, &m_values.MinimizeToTray}, {m_chkAlwaysPlayAgain, &m_values.AlwaysPlayAgain},
        {m_chkPlaySound, &m_values.PlaySoundStartup2},   {m_chkInsurance, &m_values.BuyInsurance},
        {m_chkSplitAA, &m_values.SplitAAOnly},           {m_chkCardCount, &m_values.CardCount},
        {m_chkUseWild, &m_values.UseWild},               {m_chkKeepHistory, &m_values.KeepHandHistory},
    };
    if (toControls) {
        for (const CheckField& c : checks) c.box->setChecked(*c.value != 0);
        m_cmbPlayTime->setCurrentIndex(ListSelectionFor(m_values.PlayTime, static_cast<int>(kPlayTimeItems.size())));
        m_editSoundFile->setText(QString::fromStdString(m_values.SoundFile));
        m_editSoundFile->setCursorPosition(0);
        m_editStopKey->setText(QString::fromStdString(m_values.StopKey));
        m_cmbAdvice->setCurrentIndex(ListSelectionFor(m_values.Advice, static_cast<int>(kAdviceItems.size())));
        SetRadioIndex(m_grpBetMode, m_values.bSaveGoldCards);
        SetRadioIndex(m_grpBaseBet, m_values.value1);
    } else {
        for (const CheckField& c : checks) *c.value = c.box->isChecked() ? 1 : 0;
        m_values.PlayTime = m_cmbPlayTime->currentIndex();
        m_values.SoundFile = m_editSoundFile->text().toStdString();
        m_values.StopKey = m_editStopKey->text().trimmed().toStdString();
        m_values.Advice = m_cmbAdvice->currentIndex();
        m_values.bSaveGoldCards = m_grpBetMode->checkedId();
        m_values.value1 = m_grpBaseBet->checkedId();
    }
}

void COptionsDialog::ApplyPlayTimeRule() {
    DoDataExchange(false);
    m_cmbPlayTime->setEnabled(EnablingFor(m_values).playTimeList);
}

void COptionsDialog::ApplySoundRule() {
    DoDataExchange(false);
    const bool on = EnablingFor(m_values).soundControls;
    m_editSoundFile->setEnabled(on);
    m_btnPlay->setEnabled(on);
    m_btnBrowse->setEnabled(on);
}

void COptionsDialog::ApplyCardCountRule() {
    DoDataExchange(false);
    const OptionsEnabling e = EnablingFor(m_values);
    m_radBetValue->setEnabled(e.betModeControls);
    m_cmbBetValue->setEnabled(e.betModeControls);
    m_radBetMax->setEnabled(e.betModeControls);
    m_radBase5->setEnabled(e.baseBetRadios);
    m_radBase10->setEnabled(e.baseBetRadios);
}

void COptionsDialog::SetSpeedCaption(int position) {
    m_grpSpeed->setTitle(QString::fromStdString(PlaySpeedCaption(position)));
    const QString tip = QString::fromStdString(PlaySpeedToolTip(position, ReadPlaySpeedMin(CConfig())));
    m_slider->setToolTip(tip);
    m_grpSpeed->setToolTip(tip);
}

void COptionsDialog::SetToolTips() {
    struct Tip {
        QWidget* widget;
        const char* text;
    };
    const Tip tips[] = {
        {m_chkAlwaysOnTop, "Keep this window above other windows"},
        {m_chkAlwaysHint, "Show the advice markers whenever the table changes, without pressing Show Hint"},
        {m_chkMinimizeToTray, "Minimizing puts the window into the notification area"},
        {m_chkAlwaysPlayAgain, "During auto-play, start the next game when one ends"},
        {m_cmbPlayTime, "Stop auto-play after this long"},
        {m_chkPlaySound, "Play the sound file below when the program starts"},
        {m_editSoundFile, "Wave file to play; a relative name is looked up beside the program"},
        {m_btnPlay, "Play the sound file now (Alt+L)"},
        {m_btnBrowse, "Choose a wave file (Alt+B)"},
        {m_radBetValue, "Bet the amount chosen in the list"},
        {m_cmbBetValue, "The bet to place: Current keeps the game's chip"},
        {m_radBetMax, "Bet the largest chip, 50"},
        {m_chkInsurance, "Take insurance whenever it is offered"},
        {m_chkSplitAA, "Split only a pair of aces; play other pairs as totals"},
        {m_chkCardCount, "Count cards (Hi-Lo) and bet by the true count"},
        {m_chkUseWild, "Use the Up Your Sleeve card when it improves the hand"},
        {m_radBase5, "Card Count betting unit: 5"},
        {m_radBase10, "Card Count betting unit: 10"},
        {m_chkKeepHistory, "Record every hand played in the hand history"},
        {m_cmbAdvice, "Where the advice comes from: the built-in chart, the chart computed for the table's rules, "
                      "that chart with the Hi-Lo index plays, or the exact best play for the cards left in the shoe"},
        {m_editStopKey, "Key that stops auto-play from any window, as an X key name (Pause, F12, ...); empty for none"},
        {m_btnOK, "Save these settings and use them"},
        {m_btnCancel, "Close without changing anything"},
        {m_btnDefault, "Put the usual values back (bet list, Up Your Sleeve card and the new settings stay)"},
    };
    for (const Tip& t : tips) t.widget->setToolTip(QString::fromUtf8(t.text));
}

void COptionsDialog::OnAlwaysPlayAgain() { ApplyPlayTimeRule(); }
void COptionsDialog::OnPlaySound() { ApplySoundRule(); }
void COptionsDialog::OnCardCount() { ApplyCardCountRule(); }

void COptionsDialog::OnBetValueChanged() {
    DoDataExchange(false);
    m_values.bSaveGoldCards = 0;
    DoDataExchange(true);
}

void COptionsDialog::OnBetMax() {
    DoDataExchange(false);
    if (m_values.bSaveGoldCards == 1) m_cmbBetValue->setCurrentIndex(kBetMaxListIndex);
}

void COptionsDialog::OnPlay() {
    DoDataExchange(false);
    if (m_values.SoundFile.empty()) return;
    const std::string path = ResolveSoundFile(m_values.SoundFile);
    if (path.empty()) {
        const QString text = QStringLiteral("The sound file \u201c%1\u201d was not found.")
                                 .arg(QString::fromStdString(m_values.SoundFile));
        if (m_showMessage)
            m_showMessage(text);
        else
            QMessageBox::warning(this, QStringLiteral("Program Options"), text);
        return;
    }
    PlaySoundAsync(path);
}

void COptionsDialog::OnBrowse() {
    const QString chosen = m_chooseFile ? m_chooseFile(this, m_editSoundFile->text()) : QString();
    if (chosen.isEmpty()) return;
    DoDataExchange(false);
    m_values.SoundFile = chosen.toStdString();
    DoDataExchange(true);
}

void COptionsDialog::OnSliderMoved() { SetSpeedCaption(m_slider->value()); }

void COptionsDialog::OnDefault() {
    // Read first so that the controls Default leaves alone ("Use Up Your Sleeve card ") keep
    // what the user just set.
    DoDataExchange(false);
    ApplyDefaultButton(m_values);
    const int position = SliderPositionFor(m_values.PlaySpeed, ReadPlaySpeedMin(CConfig()));
    m_slider->setValue(ClampSliderPosition(position));
    SetSpeedCaption(position);
    DoDataExchange(true);
    ApplyPlayTimeRule();
    ApplySoundRule();
    ApplyCardCountRule();
}

void COptionsDialog::OnOK() {
    m_values.bMeldImmediately = m_cmbBetValue->currentIndex();
    m_values.PlaySpeed = PlaySpeedForPosition(m_slider->value(), ReadPlaySpeedMin(CConfig()));
    DoDataExchange(false);
    accept();
}

}  // namespace tavrin
