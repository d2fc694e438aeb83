// The skinned dialog's status slots and skin rows, the picture buttons' faces and hover rules, and
// the notification-area icon with and without a notification area.

#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "tests/ui-widgets/QtTestApp.h"
#include "ui/CBitmapBtn.h"
#include "ui/CSkinDialog.h"
#include "ui/CSystemTray.h"
#include "ui/ResourceImage.h"

namespace tavrin::test {
namespace {

class Widgets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QtTestApp(); }
};

// A skinned dialog with its collapse switch open to the test.
class TestSkin : public CSkinDialog {
public:
    TestSkin() : CSkinDialog(577) { InitSkin(); }
    void Collapse(bool collapsed) {
        m_nCollapseOffset = 234;
        m_bExpanded = !collapsed;
        SetClientSize(kClientWidth, collapsed ? kClientHeight - 234 : kClientHeight);
    }
};

QIcon TestIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    return QIcon(picture);
}

bool IsWhite(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }

int WhitePixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (area.contains(x, y) && x < image.width() && y < image.height() &&
                IsWhite(image.pixel(x, y)))
                ++n;
    return n;
}

TEST_F(Widgets, StatusSlotsSitOnTheLowerEdge) {
    TestSkin dlg;
    dlg.show();
    // (9, H - 20, W - 60, H - 2) and (158, H - 20, W, H - 2), right and bottom exclusive.
    EXPECT_EQ(dlg.StatusRect(0), QRect(9, 308, 158, 18));
    EXPECT_EQ(dlg.StatusRect(1), QRect(158, 308, 69, 18));
    EXPECT_FALSE(dlg.SetStatusText(2, "x"));
    EXPECT_FALSE(dlg.SetStatusText(-1, "x"));
    EXPECT_TRUE(dlg.SetStatusText(0, "Monitoring game"));
    EXPECT_TRUE(dlg.SetStatusText(1, "01:02:03"));
    EXPECT_EQ(dlg.StatusText(0), "Monitoring game");

    dlg.Collapse(true);
    EXPECT_EQ(dlg.StatusRect(0), QRect(9, 74, 158, 18));
}

TEST_F(Widgets, StatusTextsAreWhiteAndStayInTheirRectangles) {
    TestSkin dlg;
    dlg.show();
    const QImage before = dlg.Client()->grab().toImage();
    dlg.SetStatusText(0, "Monitoring game");
    dlg.SetStatusText(1, "12:34:56");
    const QImage after = dlg.Client()->grab().toImage();
    const QRect slot0 = dlg.StatusRect(0);
    const QRect slot1 = dlg.StatusRect(1);
    EXPECT_GT(WhitePixels(after, slot0) - WhitePixels(before, slot0), 20);
    EXPECT_GT(WhitePixels(after, slot1) - WhitePixels(before, slot1), 20);
    // Nothing changes outside the two slots.
    const QRect both = slot0.united(slot1);
    for (int y = 0; y < after.height(); y += 3)
        for (int x = 0; x < after.width(); x += 3)
            if (!both.contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
}

// A long status (an instruction) uses slot 1's place while no play time is shown there.
TEST_F(Widgets, LongStatusRunsOnWhileSlotOneIsEmpty) {
    TestSkin dlg;
    dlg.show();
    const QImage before = dlg.Client()->grab().toImage();
    dlg.SetStatusText(0, "Scroll the game fully into view");
    const QRect tail(dlg.StatusRect(0).right() + 1, dlg.StatusRect(0).top(), 30, dlg.StatusRect(0).height());
    EXPECT_GT(WhitePixels(dlg.Client()->grab().toImage(), tail) - WhitePixels(before, tail), 10);
    dlg.SetStatusText(1, "00:00:01");  // the time takes its place back
    const QImage timed = dlg.Client()->grab().toImage();
    dlg.SetStatusText(0, "");
    const QImage timeOnly = dlg.Client()->grab().toImage();
    EXPECT_EQ(WhitePixels(timed, tail), WhitePixels(timeOnly, tail));
}

TEST_F(Widgets, CollapsedSkinIsDrawnFromRow234) {
    const QImage skin = LoadResourceImage(577);
    if (skin.isNull()) GTEST_SKIP() << "skin 577 not in the resources";
    TestSkin dlg;
    for (CBitmapBtn* b : {dlg.m_btnStart, dlg.m_btnPlayHint, dlg.m_btnShowHint, dlg.m_btnCollapse})
        b->hide();  // only the skin
    dlg.show();
    dlg.Collapse(true);
    const QImage shot = dlg.Client()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(227, 94));
    for (int y = 0; y < 94; y += 3)
        for (int x = 0; x < 227; x += 3) {
            ASSERT_EQ(shot.pixel(x, y), skin.pixel(x, y + 234)) << x << "," << y;
        }
}

TEST_F(Widgets, PictureButtonFacesFollowTheOrderPressedHoverDisabledNormal) {
    QWidget host;
    host.resize(200, 100);
    auto* btn = new CBitmapBtn(&host);
    btn->setGeometry(10, 10, 105, 31);
    btn->SetBitmaps(52, 50, 51, 53);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    EXPECT_EQ(btn->CurrentFace(), CBitmapBtn::Face::Normal);
    btn->setEnabled(false);
    EXPECT_EQ(btn->CurrentFace(), CBitmapBtn::Face::Disabled);
    btn->setEnabled(true);

    QTest::mouseMove(btn, QPoint(50, 15));
    QTRY_VERIFY(btn->IsMouseOver());
    EXPECT_EQ(btn->CurrentFace(), CBitmapBtn::Face::Hover);
    btn->setEnabled(false);  // disabled while the mouse is over it: keeps the hover face
    EXPECT_EQ(btn->CurrentFace(), CBitmapBtn::Face::Hover);
    btn->setEnabled(true);
    btn->setDown(true);
    EXPECT_EQ(btn->CurrentFace(), CBitmapBtn::Face::Pressed);
    btn->setDown(false);

    btn->SetBitmaps(56, 54, 55, 57);  // new faces end the mouse-over state
    EXPECT_FALSE(btn->IsMouseOver());
    EXPECT_EQ(btn->CurrentFace(), CBitmapBtn::Face::Normal);

    QTest::mouseMove(&host, QPoint(180, 90));
    QTest::mouseMove(btn, QPoint(40, 12));
    QTRY_VERIFY(btn->IsMouseOver());
    QTest::mouseMove(&host, QPoint(180, 90));
    QTRY_VERIFY(!btn->IsMouseOver());
}

TEST_F(Widgets, PictureButtonShowsItsFacePicture) {
    if (LoadResourceImage(52).isNull() || LoadResourceImage(53).isNull())
        GTEST_SKIP() << "button faces not in the resources";
    QWidget host;
    host.resize(130, 50);
    auto* btn = new CBitmapBtn(&host);
    btn->setGeometry(0, 0, 105, 31);
    btn->SetBitmaps(52, 50, 51, 53);
    host.show();
    EXPECT_EQ(btn->grab().toImage().convertToFormat(QImage::Format_RGB32),
              LoadResourceImage(52));
    btn->setEnabled(false);
    EXPECT_EQ(btn->grab().toImage().convertToFormat(QImage::Format_RGB32),
              LoadResourceImage(53));
}

TEST_F(Widgets, PictureButtonsHaveNoTabStopAndAHandCursor) {
    CBitmapBtn btn;
    EXPECT_EQ(btn.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(btn.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Widgets, DragFromElsewhereDoesNotLightTheButton) {
    QWidget host;
    host.resize(200, 100);
    auto* btn = new CBitmapBtn(&host);
    btn->setGeometry(10, 10, 105, 31);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QTest::mouseMove(&host, QPoint(180, 90));
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(180, 90));
    QTest::mouseMove(btn, QPoint(50, 15));
    QTest::qWait(50);
    EXPECT_FALSE(btn->IsMouseOver());
    QTest::mouseRelease(&host, Qt::LeftButton, {}, QPoint(180, 90));
}

// --- notification-area icon ---

TEST_F(Widgets, TrayWithoutANotificationAreaStaysDisabled) {
    CSystemTray tray([] { return false; });
    EXPECT_FALSE(tray.Create("Tavrin", TestIcon(), 129));
    EXPECT_FALSE(tray.IsEnabled());
    tray.ShowIcon();
    EXPECT_FALSE(tray.IsVisible());
    EXPECT_FALSE(tray.SetIcon(QIcon()));
    tray.HideIcon();
    EXPECT_FALSE(tray.IsHidden());
}

TEST_F(Widgets, TrayMenuRestoreIsTheDefault) {
    CSystemTray tray([] { return true; });
    ASSERT_TRUE(tray.Create("Tavrin", TestIcon(), 129));
    EXPECT_TRUE(tray.SetMenuDefaultItem(kCmdRestore, false));
    QStringList texts;
    for (QAction* action : tray.Menu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"&Restore", "-", "&Options...", "-", "&Exit"}));
    ASSERT_NE(tray.Menu()->defaultAction(), nullptr);
    EXPECT_EQ(tray.Menu()->defaultAction()->text(), "&Restore");

    QSignalSpy spy(&tray, &CSystemTray::command);
    EXPECT_EQ(tray.OnTrayNotification(130, QSystemTrayIcon::DoubleClick), 0);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(tray.OnTrayNotification(129, QSystemTrayIcon::DoubleClick), 1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), kCmdRestore);
    tray.Menu()->actions()[4]->trigger();
    EXPECT_EQ(spy.at(1).at(0).toInt(), kCmdExit);
}

TEST_F(Widgets, TrayShowAndHideRules) {
    CSystemTray tray([] { return true; });
    ASSERT_TRUE(tray.Create(QString(200, QChar('x')), TestIcon(), 129));
    EXPECT_EQ(tray.ToolTip().size(), CSystemTray::kMaxTip);
    EXPECT_FALSE(tray.IsHidden());
    tray.HideIcon();
    EXPECT_TRUE(tray.IsHidden());
    tray.ShowIcon();
    EXPECT_FALSE(tray.IsHidden());
    tray.RemoveIcon();
    EXPECT_FALSE(tray.IsEnabled());
    EXPECT_FALSE(tray.SetIcon(QIcon()));
}

}  // namespace
}  // namespace tavrin::test
