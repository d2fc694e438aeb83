// The Template Studio's Pictures view on a small hand-made set of pictures: unnamed first, Enter
// alone takes the suggestion and moves on to the next unnamed picture, a typed name wins over
// the suggestion, a refused name keeps the selection and says why, and the filters show one kind
// of place each.

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "studiowin/CStudioPicturesView.h"

namespace tavrin {
namespace {

using studio::Part;

QApplication& App() {
    static int argc = 1;
    static char arg0[] = "test_studio_pictures_view";
    static char* argv[] = {arg0, nullptr};
    static QApplication* s_app = new QApplication(argc, argv);
    return *s_app;
}

studio::Picture MakePicture(int id, Part part, const char* field, int count, const char* suggested,
                            const char* name = nullptr) {
    studio::Picture p;
    p.id = id;
    p.part = part;
    p.cut.w = 6;
    p.cut.h = 8;
    p.cut.bgr.assign(6 * 8 * 3, static_cast<std::uint8_t>(id * 20));
    if (suggested) p.suggested = suggested;
    if (name) p.name = name;
    for (int i = 0; i < count; ++i) p.seen.push_back({"f.bmp", field, 0, part, 10, 10});
    return p;
}

class PicturesView : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // In a dialog, as in the studio: Enter must not reach the dialog's default button.
        dialog = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(dialog.get());
        view = new CStudioPicturesView;
        layout->addWidget(view);
        auto* close = new QPushButton("Close");
        close->setDefault(true);
        layout->addWidget(close);
        QObject::connect(close, &QPushButton::clicked, dialog.get(), &QDialog::accept);
        set.pictures = {MakePicture(1, Part::Rank, "dealer", 3, "7", "7"),
                        MakePicture(2, Part::Rank, "player", 5, "K"),
                        MakePicture(3, Part::Suit, "player", 9, "h"),
                        MakePicture(4, Part::Digit, "betAmount", 4, nullptr),
                        MakePicture(5, Part::Shown, "hit", 12, "shown"),
                        MakePicture(6, Part::Sign, "totalWon", 2, "minus")};
        view->SetNamer([this](int id, const std::optional<std::string>& name, std::string& error) {
            if (name && *name == "Z") {
                error = "\"Z\" is no name for a rank";
                return false;
            }
            set.Find(id)->name = name;
            ++namings;
            return true;
        });
        view->ShowPictures(&set, nullptr);
        dialog->resize(1000, 640);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void Enter(const QString& text) {
        auto* edit = view->findChild<QLineEdit*>("pictureName");
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    studio::PictureSet set;
    std::unique_ptr<QDialog> dialog;
    CStudioPicturesView* view = nullptr;
    int namings = 0;
};

TEST_F(PicturesView, EnterNamesThePictureAndMovesToTheNextUnnamed) {
    // Unnamed first, by kind (ranks, suits, digits, signs, buttons); the named 7 last.
    EXPECT_EQ(view->ShownIds(), (std::vector<int>{2, 3, 4, 6, 5, 1}));
    EXPECT_EQ(view->Selected(), 2);
    EXPECT_EQ(view->findChild<QLabel*>("namingProgress")->text(), "1 of 6 pictures named");

    Enter("");  // the suggestion
    EXPECT_EQ(set.Find(2)->name, "K");
    EXPECT_EQ(view->Selected(), 3);
    Enter("d");  // a typed name wins over the suggestion
    EXPECT_EQ(set.Find(3)->name, "d");
    EXPECT_EQ(view->Selected(), 4);

    // No suggestion and nothing typed: nothing is named and the picture stays selected.
    Enter("");
    EXPECT_FALSE(set.Find(4)->name);
    EXPECT_EQ(view->Selected(), 4);
    EXPECT_FALSE(view->findChild<QLabel*>("pictureError")->text().isEmpty());
    // A refused name says why and keeps the selection.
    Enter("Z");
    EXPECT_FALSE(set.Find(4)->name);
    EXPECT_EQ(view->Selected(), 4);
    EXPECT_TRUE(view->findChild<QLabel*>("pictureError")->text().contains("no name")) << view->findChild<QLabel*>("pictureError")->text().toStdString();
    Enter("5");
    EXPECT_EQ(view->Selected(), 6);

    // Typing on the grid goes to the name; Down steps on without naming.
    QTest::keyClick(view->findChild<QLineEdit*>("pictureName"), Qt::Key_Down);
    EXPECT_EQ(view->Selected(), 5);
    QTest::keyClicks(view->findChild<QListWidget*>("pictureGrid"), "shown");
    EXPECT_EQ(view->findChild<QLineEdit*>("pictureName")->text(), "shown");
    QTest::keyClick(view->findChild<QLineEdit*>("pictureName"), Qt::Key_Return);
    EXPECT_EQ(set.Find(5)->name, "shown");
    EXPECT_EQ(view->Selected(), 6) << "the last unnamed one, before it in the grid";
    Enter("");
    EXPECT_EQ(set.Unnamed(), 0);
    EXPECT_EQ(view->findChild<QLabel*>("namingProgress")->text(), "All 6 pictures named: Learn next.");

    // A name is mended in place: the picture keeps its selection.
    view->Select(2);
    Enter("Q");
    EXPECT_EQ(set.Find(2)->name, "Q");
    EXPECT_EQ(namings, 6);
    EXPECT_TRUE(dialog->isVisible()) << "Enter pressed the dialog's default button";
}

TEST_F(PicturesView, FiltersShowOneKindOfPlace) {
    const struct {
        CStudioPicturesView::Filter filter;
        const char* button;
        std::vector<int> ids;
    } cases[] = {
        {CStudioPicturesView::Filter::Ranks, "filterRanks", {2, 1}},
        {CStudioPicturesView::Filter::Suits, "filterSuits", {3}},
        {CStudioPicturesView::Filter::Digits, "filterDigits", {4, 6}},
        {CStudioPicturesView::Filter::Buttons, "filterButtons", {5}},
        {CStudioPicturesView::Filter::All, "filterAll", {2, 3, 4, 6, 5, 1}},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(view->findChild<QPushButton*>(c.button), Qt::LeftButton);
        EXPECT_EQ(view->CurrentFilter(), c.filter) << c.button;
        EXPECT_EQ(view->ShownIds(), c.ids) << c.button;
        EXPECT_EQ(view->findChild<QListWidget*>("pictureGrid")->count(), static_cast<int>(c.ids.size())) << c.button;
    }
    // Under a filter, naming moves on within it.
    view->SetFilter(CStudioPicturesView::Filter::Digits);
    EXPECT_EQ(view->Selected(), 4);
    Enter("3");
    EXPECT_EQ(view->Selected(), 6);
}

}  // namespace
}  // namespace tavrin
