// The Template Studio driven as a person drives it, after a recording session with the program:
//
//   studio_teach_session FRAME_DIR TRUTH_DIR GAME_X GAME_Y PACK_NAME [SHOTS_DIR]
//
// FRAME_DIR is the studio's frame folder as the program left it (window captures waiting for
// Locate...). TRUTH_DIR holds what the page showed at each moment of the recording, one
// HASH.json per picture of the game area (tavrin-read's form; HASH: FrameHash below), and
// (GAME_X, GAME_Y) is where the game area lies in the recorded window captures: what a person
// sees on the screen. The driver only presses keys and clicks on the window's own widgets:
//
//  1. Locate...: reads where the frame is ("Game area at (x, y)"), nudges it with the arrow keys
//     (Shift: 10 px) onto the game and presses "Cut the anchor here".
//  2. Label: each frame that shows a prompt gets its screen (the picture cannot say it).
//  3. Pictures: for the selected picture, Enter when the suggestion is right, else its name
//     typed and Enter, until none is unnamed.
//  4. Learn, Check, Save as pack... (typing PACK_NAME), Use this pack.
//
// Prints one JSON object: the counts and each step's status line. Pictures of the window go to
// SHOTS_DIR. Exits 0 when every step went through, 1 when one failed (its status says why), 2 on
// bad arguments.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "studio/Fields.h"
#include "studiowin/CStudioPicturesView.h"
#include "studiowin/CTemplateStudioDlg.h"
#include "tests/studio/StudioFrames.h"

namespace {

using namespace tavrin;
namespace fs = std::filesystem;

// FNV-1a over the frame's red, green and blue bytes, rows top-down: the page computes the same
// over its canvas, so that a recorded frame finds what the page showed when it was taken.
std::uint32_t FrameHash(const CExtBitmap& image) {
    std::uint32_t h = 2166136261u;
    const auto size = image.GetSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const COLORREF c = image.GetPixelColor(x, y);
            for (const int byte : {RedOf(c), GreenOf(c), BlueOf(c)}) {
                h ^= static_cast<std::uint32_t>(byte);
                h *= 16777619u;
            }
        }
    return h;
}

std::string Quote(const QString& text) {
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Where a key goes: the focused widget, else the active window, else (with no window manager to
// activate anything) the modal window on top.
QWidget* Focused() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    return QApplication::activeModalWidget();
}

void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Focused(), key, mods);
    QTest::qWait(15);
}

void Type(const QString& text) {
    QTest::keyClicks(Focused(), text);
    QTest::qWait(15);
}

void Click(QWidget* w, QPoint at = {}) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
    QTest::qWait(30);
}

void ClickTab(QTabWidget* tabs, const QString& text) {
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == text) Click(bar, bar->tabRect(i).center());
}

QPushButton* Button(QWidget* in, const char* name) { return in->findChild<QPushButton*>(QString::fromLatin1(name)); }

// Waits for a modal window other than `not_` to come up.
QWidget* AwaitModal(QWidget* not_) {
    for (int i = 0; i < 200; ++i) {
        QWidget* m = QApplication::activeModalWidget();
        if (m != nullptr && m != not_ && m->isVisible()) return m;
        QTest::qWait(25);
    }
    return nullptr;
}

void Shot(QWidget* w, const std::string& dir, const char* name) {
    if (!dir.empty()) w->grab().save(QString::fromStdString((fs::path(dir) / name).string()), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: studio_teach_session FRAME_DIR TRUTH_DIR GAME_X GAME_Y PACK_NAME [SHOTS_DIR]\n");
        return 2;
    }
    const std::string frameDir = argv[1], truthDir = argv[2], packName = argv[5];
    const int gameX = std::atoi(argv[3]), gameY = std::atoi(argv[4]);
    const std::string shots = argc > 6 ? argv[6] : "";
    std::map<std::uint32_t, studio::TableFields> truth;
    for (const auto& e : fs::directory_iterator(truthDir)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        studio::TableFields t;
        std::string error;
        if (!studio::ParseLabels(text.str(), t, error)) {
            std::fprintf(stderr, "%s: %s\n", e.path().c_str(), error.c_str());
            return 2;
        }
        truth[static_cast<std::uint32_t>(std::stoul(e.path().stem().string(), nullptr, 16))] = t;
    }

    std::ostringstream report;
    report << "{\"truths\": " << truth.size();
    int failed = 0;
    auto finish = [&](const char* step, CTemplateStudioDlg& d) {
        report << ", \"" << step << "\": " << Quote(d.StatusText());
    };

    CTemplateStudioDlg dlg(frameDir);
    dlg.SetConfirm([](const QString&) { return false; });  // the pack is new: nothing is overwritten
    dlg.resize(1500, 960);
    dlg.show();
    QTest::qWait(500);
    report << ", \"waitingWindows\": " << dlg.WaitingWindows();

    // 1. Locate once (a folder whose captures were placed in an earlier session has none waiting).
    int nudges = 0;
    const bool locating = dlg.WaitingWindows() > 0;
    if (locating) QTimer::singleShot(0, [&] {
        QWidget* place = AwaitModal(&dlg);
        if (place == nullptr) return;
        QTest::qWait(300);
        auto* where = place->findChild<QLabel*>(QStringLiteral("where"));
        const QRegularExpression at(QStringLiteral("\\((-?\\d+), (-?\\d+)\\)"));
        for (int guard = 0; guard < 400; ++guard) {
            const QRegularExpressionMatch m = at.match(where->text());
            const int dx = gameX - m.captured(1).toInt(), dy = gameY - m.captured(2).toInt();
            if (dx == 0 && dy == 0) break;
            if (std::abs(dx) >= std::abs(dy))
                Key(dx > 0 ? Qt::Key_Right : Qt::Key_Left, std::abs(dx) >= 10 ? Qt::ShiftModifier : Qt::NoModifier);
            else
                Key(dy > 0 ? Qt::Key_Down : Qt::Key_Up, std::abs(dy) >= 10 ? Qt::ShiftModifier : Qt::NoModifier);
            ++nudges;
        }
        Shot(place, shots, "template-studio-locate-session.png");
        for (QAbstractButton* b : place->findChildren<QAbstractButton*>())
            if (b->text() == QObject::tr("Cut the anchor here")) Click(b);
    });
    if (locating) {
        Click(Button(&dlg, "locate"));
        QTest::qWait(300);
        finish("locate", dlg);
        if (!dlg.HasAnchor()) ++failed;
    }
    report << ", \"nudges\": " << nudges << ", \"frames\": " << dlg.FrameCount();

    // What each frame shows, as far as the page said.
    std::map<std::string, const studio::TableFields*> shows;
    int unknown = 0;
    for (int i = 0; i < dlg.FrameCount(); ++i) {
        const auto it = truth.find(FrameHash(dlg.FrameAt(i).image));
        if (it == truth.end()) {
            ++unknown;
            std::fprintf(stderr, "frame %s has no truth\n", dlg.FrameAt(i).name.c_str());
        } else
            shows[dlg.FrameAt(i).path] = &it->second;
    }
    report << ", \"framesWithoutTruth\": " << unknown;

    // 2. Prompts: their screen on the Label tab.
    auto* tabs = dlg.findChild<QTabWidget*>(QStringLiteral("tabs"));
    auto* list = dlg.findChild<QListWidget*>(QStringLiteral("frames"));
    int promptLabels = 0;
    for (int i = 0; i < dlg.FrameCount(); ++i) {
        const auto it = shows.find(dlg.FrameAt(i).path);
        if (it == shows.end() || !it->second->screen || *it->second->screen == "table") continue;
        if (promptLabels == 0) ClickTab(tabs, QObject::tr("Label"));
        list->scrollToItem(list->item(i));
        Click(list->viewport(), list->visualItemRect(list->item(i)).center());
        QComboBox* screen = nullptr;
        for (QComboBox* c : tabs->currentWidget()->findChildren<QComboBox*>())
            if (c->findText(QStringLiteral("insurance")) >= 0) screen = c;
        if (screen == nullptr) break;
        // The screen list opens on a click and takes a click on the screen's name (a click
        // within the double-click time of its opening is taken for the opening click).
        Click(screen);
        QAbstractItemView* items = screen->view();
        const int row = screen->findText(QString::fromStdString(*it->second->screen));
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        if (row < 0 || !items->isVisible()) break;
        Click(items->viewport(), items->visualRect(screen->model()->index(row, 0)).center());
        if (screen->currentIndex() != row) break;
        Click(Button(tabs->currentWidget(), "saveLabels"));
        ++promptLabels;
    }
    report << ", \"promptLabels\": " << promptLabels;

    // 3. Name the pictures.
    const auto naming = std::chrono::steady_clock::now();
    ClickTab(tabs, QObject::tr("Pictures"));
    for (int i = 0; i < 200 && (dlg.Pictures().pictures.empty() || dlg.Pictures().frames.size() != static_cast<std::size_t>(dlg.FrameCount())); ++i)
        QTest::qWait(50);
    auto* view = dlg.findChild<CStudioPicturesView*>();
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("pictureName"));
    const int groups = static_cast<int>(dlg.Pictures().pictures.size());
    int typed = 0, accepted = 0, guessed = 0, mixed = 0, refused = 0;
    Click(name);
    for (int guard = 0; guard < 2 * groups + 10 && dlg.Pictures().Unnamed() > 0; ++guard) {
        const studio::Picture* p = dlg.Pictures().Find(view->Selected());
        if (p == nullptr || p->name) break;
        // What the picture shows: what the page showed at its places (a person sees it).
        std::map<std::string, int> votes;
        std::map<std::string, std::string> examples;  // the first frames of each vote, for the report
        for (const studio::Seen& s : p->seen) {
            const auto it = shows.find(s.frame);
            if (it == shows.end()) continue;
            // A bet of no chip's amount shows no chip label (the truth leaves chipIndex out).
            const bool noChip = s.field == "chipIndex" && !it->second->chipIndex;
            const std::string n = noChip ? std::string("nothing") : testing::NameFromTruth(*it->second, s, p->cut.w);
            if (++votes[n] <= 2) examples[n] += " " + fs::path(s.frame).filename().string();
        }
        std::string want;
        int best = 0;
        for (const auto& [n, c] : votes)
            if (c > best) want = n, best = c;
        if (votes.size() > 1) {
            ++mixed;
            std::string v;
            for (const auto& [n, c] : votes) v += " " + n + " x" + std::to_string(c) + " (" + examples[n].substr(1) + ")";
            std::fprintf(stderr, "picture %d (%s of %s, %dx%d) shows different things:%s\n", p->id, studio::PartName(p->part),
                         p->Field().c_str(), p->cut.w, p->cut.h, v.c_str());
        }
        if (want.empty()) {
            ++guessed;
            // Seen only where the page said nothing: its suggestion, else a name its part takes.
            want = p->suggested.value_or(p->part == studio::Part::Shown ? "not-shown" : "nothing");
        }
        if (Focused() != name) Click(name);
        if (p->suggested && want == *p->suggested) {
            ++accepted;
        } else {
            Type(QString::fromStdString(want));
            ++typed;
        }
        const int before = dlg.Pictures().Unnamed();
        Key(Qt::Key_Return);
        if (dlg.Pictures().Unnamed() == before) {
            ++refused;
            std::fprintf(stderr, "picture %d (%s of %s) refused the name %s\n", p->id, studio::PartName(p->part), p->Field().c_str(), want.c_str());
            break;
        }
        if (dlg.Pictures().Unnamed() == groups / 3) {
            view->Select(view->ShownIds().front());
            QTest::qWait(100);
            Shot(&dlg, shots, "template-studio-pictures.png");
            Click(name);
        }
    }
    const double namingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - naming).count();
    report << ", \"groups\": " << groups << ", \"typed\": " << typed << ", \"accepted\": " << accepted
           << ", \"guessed\": " << guessed << ", \"mixedGroups\": " << mixed << ", \"refused\": " << refused
           << ", \"unnamed\": " << dlg.Pictures().Unnamed() << ", \"namingSeconds\": " << namingSeconds;
    if (refused > 0 || dlg.Pictures().Unnamed() > 0) ++failed;

    // 4. Learn, Check, save and use.
    Click(Button(&dlg, "learn"));
    finish("learn", dlg);
    if (!dlg.HasLearnt()) ++failed;
    report << ", \"templates\": " << (dlg.HasLearnt() ? dlg.Learnt()->learnt.size() : 0u);
    Click(Button(&dlg, "check"));
    finish("check", dlg);
    QTest::qWait(200);
    Shot(&dlg, shots, "template-studio-check.png");
    QTimer::singleShot(0, [&] {
        QWidget* ask = AwaitModal(&dlg);
        if (ask == nullptr) return;
        auto* edit = ask->findChild<QLineEdit*>();
        if (edit == nullptr) return;
        Click(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromStdString(packName));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Click(Button(&dlg, "saveAsPack"));
    QTest::qWait(200);
    finish("save", dlg);
    Click(Button(&dlg, "usePack"));
    finish("use", dlg);
    if (!dlg.StatusText().contains(QString::fromStdString(packName))) ++failed;
    report << ", \"failed\": " << failed << "}";
    std::printf("%s\n", report.str().c_str());
    return failed == 0 ? 0 : 1;
}
