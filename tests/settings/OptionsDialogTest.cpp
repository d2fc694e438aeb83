// The "Program Options" dialog driven like a user would, on a real (virtual) display.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "settings/Config.h"
#include "settings/ProgramOptions.h"
#include "settings/dialog/OptionsDialog.h"
#include "tests/settings/TempDir.h"

namespace tavrin {
namespace {

QApplication& App() {
    static int argc = 1;
    static char arg0[] = "test_options_dialog";
    static char* argv[] = {arg0, nullptr};
    static QApplication* s_app = new QApplication(argc, argv);
    return *s_app;
}

class OptionsDialogTest : public test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        App();
        CConfig::SetDefaultPath(PathOf("Tavrin.ini"));
    }
    void TearDown() override {
        CConfig::SetDefaultPath("");
        TempDirTest::TearDown();
    }

    // Opens the dialog the way the main window does: on a copy of the loaded record.
    std::unique_ptr<COptionsDialog> Open() {
        ProgramOptions options;
        options.Load();
        return Open(options);
    }
    std::unique_ptr<COptionsDialog> Open(const ProgramOptions& options) {
        auto dialog = std::make_unique<COptionsDialog>(options);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    template <class T>
    static T* Ctl(COptionsDialog& d, int id) {
        T* w = d.findChild<T*>(QStringLiteral("ctl%1").arg(id));
        EXPECT_NE(w, nullptr) << "control " << id;
        return w;
    }
    static void Click(QAbstractButton* b) {
        // On the indicator or the face, where a user clicks.
        const QPoint at = qobject_cast<QPushButton*>(b) ? b->rect().center() : QPoint(6, b->height() / 2);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
    }
    static QString Caption(COptionsDialog& d) { return Ctl<QGroupBox>(d, 1034)->title(); }
};

TEST_F(OptionsDialogTest, OpensInTheDefaultStateWithoutASettingsFile) {
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Program Options");

    struct Check {
        int id;
        bool checked;
        bool enabled;
    };
    const Check checks[] = {
        {1015, true, true},  {1016, true, true},  {1017, false, true}, {1018, true, true},
        {1020, false, true}, {1026, false, true}, {1027, false, true}, {1028, false, true},
        {1030, true, true},  {1042, true, true},  {1043, false, true}, {1044, true, false},
        {1045, false, false},
    };
    for (const Check& c : checks) {
        auto* b = Ctl<QAbstractButton>(*d, c.id);
        EXPECT_EQ(b->isChecked(), c.checked) << c.id;
        EXPECT_EQ(b->isEnabled(), c.enabled) << c.id;
    }
    EXPECT_EQ(Ctl<QAbstractButton>(*d, 1030)->text().remove('&'), "Use Up Your Sleeve card ");
    auto* playTime = Ctl<QComboBox>(*d, 1024);
    EXPECT_EQ(playTime->currentText(), "never stop");
    EXPECT_EQ(playTime->count(), 7);
    EXPECT_TRUE(playTime->isEnabled());
    auto* betValue = Ctl<QComboBox>(*d, 1032);
    EXPECT_EQ(betValue->currentText(), "Current");
    EXPECT_EQ(betValue->itemText(7), "Random");
    EXPECT_EQ(Ctl<QLineEdit>(*d, 1021)->text(), "Ondrel.wav");
    for (int id : {1021, 1022, 1023}) EXPECT_FALSE(Ctl<QWidget>(*d, id)->isEnabled()) << id;
    auto* slider = Ctl<QSlider>(*d, 1025);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 10);
    EXPECT_EQ(Caption(*d), "Play Speed      2");
    EXPECT_TRUE(Ctl<QPushButton>(*d, 1)->isDefault());
    // The template's 207 x 269 dialog units, in pixels for the font.
    EXPECT_EQ(d->size(), d->DialogRect(0, 0, 207, 269).size());
}

TEST_F(OptionsDialogTest, OkWritesTheSixteenKeysAndKeepsTheUsersText) {
    const std::string user = "; rooms I like\n[PogoRooms]\nLobby=https://example.org/lobby\n";
    WriteFile(PathOf("Tavrin.ini"), user);

    ProgramOptions mine;
    mine.Load();
    mine.PlayWithRobot = 0;  // no control: passes through
    auto d = Open(mine);
    Click(Ctl<QPushButton>(*d, 1));
    ASSERT_EQ(d->result(), QDialog::Accepted);

    mine = d->Values();  // the caller's contract: copy back, save
    mine.Save();
    EXPECT_EQ(ReadFile(PathOf("Tavrin.ini")),
              user +
                  "[OPTIONS]\nPlayWithRobot=0\nCardCount=0\nbMeldImmediately=0\nbSaveGoldCards=0\n"
                  "AlwaysOnTop=1\nAlwaysHint=1\nMinimizeToTray=0\nAlwaysPlayAgain=1\nPlayTime=0\n"
                  "PlaySoundStartup2=0\nSoundFile=Ondrel.wav\nPlaySpeed=1000\nSplitAAOnly=0\n"
                  "BuyInsurance=0\nUseWild=1\nvalue1=0\nTemplatePack=\nKeepHandHistory=1\n"
                  "StopKey=Pause\nDesktopBackend=auto\nAdvice=0\n");
}

TEST_F(OptionsDialogTest, CancelKeepsNothing) {
    auto d = Open();
    Click(Ctl<QAbstractButton>(*d, 1015));
    Click(Ctl<QPushButton>(*d, 2));
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(std::filesystem::exists(PathOf("Tavrin.ini")));
}

TEST_F(OptionsDialogTest, CardCountSwitchesTheBetControls) {
    auto d = Open();
    auto* cardCount = Ctl<QAbstractButton>(*d, 1028);
    auto enabled = [&](int id) { return Ctl<QWidget>(*d, id)->isEnabled(); };
    Click(cardCount);
    for (int id : {1042, 1032, 1043}) EXPECT_FALSE(enabled(id)) << id;
    for (int id : {1044, 1045}) EXPECT_TRUE(enabled(id)) << id;
    Click(Ctl<QAbstractButton>(*d, 1045));
    Click(cardCount);
    for (int id : {1042, 1032, 1043}) EXPECT_TRUE(enabled(id)) << id;
    for (int id : {1044, 1045}) EXPECT_FALSE(enabled(id)) << id;

    Click(cardCount);
    Click(Ctl<QPushButton>(*d, 1));
    EXPECT_EQ(d->Values().CardCount, 1);
    EXPECT_EQ(d->Values().value1, 1);
}

TEST_F(OptionsDialogTest, BetMaxSelectsFiftyAndAListChoiceSelectsBetValue) {
    auto d = Open();
    auto* betValue = Ctl<QComboBox>(*d, 1032);
    Click(Ctl<QAbstractButton>(*d, 1043));
    EXPECT_EQ(betValue->currentText(), "50");
    EXPECT_TRUE(Ctl<QAbstractButton>(*d, 1043)->isChecked());

    QTest::keyClick(betValue, Qt::Key_Down);  // a user's choice in the list
    EXPECT_EQ(betValue->currentText(), "Random");
    EXPECT_TRUE(Ctl<QAbstractButton>(*d, 1042)->isChecked());
    EXPECT_FALSE(Ctl<QAbstractButton>(*d, 1043)->isChecked());

    Click(Ctl<QPushButton>(*d, 1));
    EXPECT_EQ(d->Values().bMeldImmediately, 7);
    EXPECT_EQ(d->Values().bSaveGoldCards, 0);
}

TEST_F(OptionsDialogTest, SliderAtTenStoresTenStepsOfPlaySpeedMin) {
    WriteFile(PathOf("Tavrin.ini"), "[OPTIONS]\nPlaySpeedMin=300\n");
    auto d = Open();
    auto* slider = Ctl<QSlider>(*d, 1025);
    EXPECT_EQ(slider->value(), 4);  // 1000 / 300 rounded up
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(Caption(*d), "Play Speed      10");
    Click(Ctl<QPushButton>(*d, 1));
    EXPECT_EQ(d->Values().PlaySpeed, 3000);
}

TEST_F(OptionsDialogTest, StoredValuesOutsideTheControlsRanges) {
    WriteFile(PathOf("Tavrin.ini"), "[OPTIONS]\nPlaySpeedMin=0\n");
    ProgramOptions odd;
    odd.PlaySpeed = 6000;  // quotient 12 with the fallback step of 500
    odd.PlayTime = 9;
    odd.bMeldImmediately = -3;
    auto d = Open(odd);
    EXPECT_EQ(Ctl<QSlider>(*d, 1025)->value(), 10);
    EXPECT_EQ(Caption(*d), "Play Speed      12");
    EXPECT_EQ(Ctl<QComboBox>(*d, 1024)->currentIndex(), -1);
    EXPECT_EQ(Ctl<QComboBox>(*d, 1032)->currentIndex(), -1);
    Click(Ctl<QPushButton>(*d, 1));
    EXPECT_EQ(d->Values().PlayTime, -1);
    EXPECT_EQ(d->Values().bMeldImmediately, -1);
    EXPECT_EQ(d->Values().PlaySpeed, 5000);
}

TEST_F(OptionsDialogTest, DefaultRestoresAllButBetValueAndUpYourSleeve) {
    ProgramOptions changed;
    changed.bMeldImmediately = 3;
    changed.CardCount = 1;
    changed.AlwaysOnTop = 0;
    changed.AlwaysPlayAgain = 0;
    changed.PlayTime = 5;
    changed.PlaySoundStartup2 = 1;
    changed.SoundFile = "/tmp/other.wav";
    changed.PlaySpeed = 4000;
    changed.SplitAAOnly = 1;
    changed.BuyInsurance = 1;
    changed.value1 = 1;
    changed.PlayWithRobot = 0;
    auto d = Open(changed);
    Click(Ctl<QAbstractButton>(*d, 1030));  // Use Up Your Sleeve off, just now
    Click(Ctl<QPushButton>(*d, 1014));

    EXPECT_EQ(Caption(*d), "Play Speed      2");
    EXPECT_EQ(Ctl<QSlider>(*d, 1025)->value(), 2);
    EXPECT_TRUE(Ctl<QComboBox>(*d, 1024)->isEnabled());
    EXPECT_FALSE(Ctl<QLineEdit>(*d, 1021)->isEnabled());
    EXPECT_TRUE(Ctl<QWidget>(*d, 1032)->isEnabled());
    EXPECT_FALSE(Ctl<QWidget>(*d, 1044)->isEnabled());
    Click(Ctl<QPushButton>(*d, 1));

    ProgramOptions expected;
    expected.bMeldImmediately = 3;
    expected.UseWild = 0;
    expected.PlayWithRobot = 0;
    EXPECT_EQ(d->Values(), expected);
}

TEST_F(OptionsDialogTest, SoundControlsBrowseAndPlay) {
    auto d = Open();
    int asked = 0;
    QString answer = "/music/win.wav";
    d->SetFileChooser([&](QWidget*, const QString& current) {
        ++asked;
        EXPECT_EQ(current, "Ondrel.wav");
        return answer;
    });
    Click(Ctl<QAbstractButton>(*d, 1020));
    for (int id : {1021, 1022, 1023}) EXPECT_TRUE(Ctl<QWidget>(*d, id)->isEnabled()) << id;

    answer.clear();  // Cancel in the file dialog
    Click(Ctl<QPushButton>(*d, 1023));
    EXPECT_EQ(Ctl<QLineEdit>(*d, 1021)->text(), "Ondrel.wav");
    answer = "/music/win.wav";
    d->SetFileChooser([&](QWidget*, const QString&) { ++asked; return answer; });
    Click(Ctl<QPushButton>(*d, 1023));
    EXPECT_EQ(Ctl<QLineEdit>(*d, 1021)->text(), "/music/win.wav");
    EXPECT_EQ(asked, 2);

    QStringList messages;
    d->m_showMessage = [&](const QString& text) { messages << text; };
    Click(Ctl<QPushButton>(*d, 1022));  // a missing file plays nothing and says so
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("/music/win.wav")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("not found"));
    Click(Ctl<QPushButton>(*d, 1));
    EXPECT_EQ(d->Values().SoundFile, "/music/win.wav");
    EXPECT_EQ(d->Values().PlaySoundStartup2, 1);
}

// Every control a user can reach has a tooltip, and every captioned one a mnemonic of its own.
TEST_F(OptionsDialogTest, EveryControlHasATooltipAndAUniqueMnemonic) {
    auto d = Open();
    QSet<QChar> keys;
    for (QWidget* w : d->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QSlider*>(w);
        if (!control || w->parent() != d.get()) continue;
        EXPECT_FALSE(w->toolTip().isEmpty()) << w->objectName().toStdString();
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button || button->text().isEmpty() || button->text() == "OK" || button->text() == "Cancel") continue;
        const int amp = button->text().indexOf('&');
        ASSERT_GE(amp, 0) << button->text().toStdString();
        const QChar key = button->text().at(amp + 1).toLower();
        EXPECT_FALSE(keys.contains(key)) << "mnemonic used twice: " << button->text().toStdString();
        keys.insert(key);
    }
}

TEST_F(OptionsDialogTest, PlaySpeedTooltipGivesThePauseInMilliseconds) {
    WriteFile(PathOf("Tavrin.ini"), "[OPTIONS]\nPlaySpeedMin=300\nPlaySpeed=900\n");
    auto d = Open();
    auto* slider = Ctl<QSlider>(*d, 1025);
    EXPECT_EQ(slider->toolTip(), "Play Speed 3: 900 ms pause, a step every 1800 ms (1 fast ... 10 slow)");
    slider->setValue(10);
    EXPECT_TRUE(slider->toolTip().startsWith("Play Speed 10: 3000 ms pause")) << slider->toolTip().toStdString();
}

TEST_F(OptionsDialogTest, HandHistoryAndStopKeyRoundTrip) {
    ProgramOptions options;
    options.KeepHandHistory = 0;
    options.StopKey = "F12";
    auto d = Open(options);
    auto* keep = Ctl<QCheckBox>(*d, kCtlKeepHistory);
    auto* stop = Ctl<QLineEdit>(*d, kCtlStopKey);
    EXPECT_EQ(keep->text().remove('&'), "Keep a hand history");
    EXPECT_FALSE(keep->isChecked());
    EXPECT_EQ(stop->text(), "F12");
    Click(keep);
    stop->setText("  Scroll_Lock ");
    Click(Ctl<QPushButton>(*d, 1014));  // Default leaves both as the user set them
    Click(Ctl<QPushButton>(*d, 1));
    EXPECT_EQ(d->Values().KeepHandHistory, 1);
    EXPECT_EQ(d->Values().StopKey, "Scroll_Lock");
}

TEST_F(OptionsDialogTest, IconKeyColourBecomesTransparent) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    picture.setPixel(1, 1, qRgb(200, 30, 30));
    const QImage icon = KeyColourTransparent(picture);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(3, 3)), 0);
    EXPECT_EQ(icon.pixel(1, 1), qRgb(200, 30, 30));
    for (int id : {1022, 1023}) {
        const QImage shown = Ctl<QPushButton>(*Open(), id)->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull()) << id;
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << id << ": the corner is key colour";
    }
}

// Writes the picture of the dialog that the user guide shows, when asked to
// (TAVRIN_SCREENSHOT_DIR=docs/images); otherwise skipped.
TEST_F(OptionsDialogTest, PictureForTheGuide) {
    const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
    if (!dir) GTEST_SKIP() << "set TAVRIN_SCREENSHOT_DIR to write the picture";
    auto d = Open();
    QTest::qWait(200);
    ASSERT_TRUE(d->grab().save(QString::fromUtf8(dir) + "/options-dialog.png"));
}

}  // namespace
}  // namespace tavrin
