// The Statistics window on a sample history: the numbers agree with the file for each scope, the
// curve ends at the net, the exports write what the command line writes, and a damaged file is
// reported in the window instead of failing.

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLineSeries>

#include <cstdlib>
#include <fstream>

#include "history/Csv.h"
#include "history/HistoryQueries.h"
#include "statistics/StatisticsWindow.h"
#include "tests/history/HistoryFixture.h"
#include "tests/history/SampleHistory.h"

namespace tavrin {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "tavrin-statistics-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class StatisticsWindowTest : public test::HistoryDirTest {
protected:
    void SetUp() override {
        App();
        m_file = PathOf("history.sqlite");
        ASSERT_TRUE(test::WriteSampleHistory(m_file, 3, 120));
    }
    std::string m_file;
};

TEST_F(StatisticsWindowTest, ScopesAgreeWithTheFile) {
    StatisticsWindow window(m_file);
    // This session: the newest one's 120 hands.
    const StatisticsData& data = window.Data();
    EXPECT_TRUE(window.LoadError().isEmpty()) << window.LoadError().toStdString();
    ASSERT_EQ(data.sessions.size(), 3u);
    EXPECT_EQ(data.summary.hands, 120);
    EXPECT_EQ(data.summary.net, data.sessions.back().net);
    EXPECT_EQ(data.summary.games, 12);
    EXPECT_EQ(data.summary.tokens, data.sessions.back().tokens);
    ASSERT_NE(window.Series(), nullptr);
    const auto points = window.Series()->points();
    ASSERT_EQ(points.size(), 121);  // the start at 0, then one point a hand
    EXPECT_EQ(points.last().x(), 120);
    EXPECT_EQ(points.last().y(), data.summary.net);

    window.SetScope(StatisticsWindow::Scope::Everything);
    EXPECT_EQ(window.Data().summary.hands, 360);
    int net = 0;
    for (const auto& s : window.Data().sessions) net += s.net;
    EXPECT_EQ(window.Data().summary.net, net);

    // The sessions are a day apart: a range of the first session's day holds its hands only.
    const QDate first = QDateTime::fromMSecsSinceEpoch(window.Data().sessions.front().firstHand).date();
    window.SetScope(StatisticsWindow::Scope::DateRange);
    window.SetDateRange(first, first);
    EXPECT_EQ(window.Data().summary.hands, window.Data().sessions.front().hands);

    if (const char* picture = std::getenv("TAVRIN_STATISTICS_PICTURE")) {
        StatisticsWindow shown(m_file);
        shown.resize(860, 700);
        shown.show();
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        EXPECT_TRUE(shown.grab().save(QString::fromLocal8Bit(picture), "PNG"));
    }
}

TEST_F(StatisticsWindowTest, ExportsMatchTheFileAndTheChartSaves) {
    StatisticsWindow window(m_file);
    window.SetScope(StatisticsWindow::Scope::Everything);
    const QString hands = QString::fromStdString(PathOf("hands.csv"));
    const QString decisions = QString::fromStdString(PathOf("decisions.csv"));
    const QString png = QString::fromStdString(PathOf("chart.png"));
    QString error;
    ASSERT_TRUE(window.ExportCsv(false, hands, &error)) << error.toStdString();
    ASSERT_TRUE(window.ExportCsv(true, decisions, &error)) << error.toStdString();
    ASSERT_TRUE(window.SaveChartPng(png, &error)) << error.toStdString();

    history::HistoryDb db;
    ASSERT_TRUE(db.Open(m_file).ok);
    std::vector<history::HandRow> rows;
    std::string why;
    ASSERT_TRUE(history::LoadHands(db, {}, rows, why));
    std::ifstream in(hands.toStdString(), std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(csv, history::HandsCsv(rows));
    QFile picture(png);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_FALSE(window.ExportCsv(false, QString::fromStdString(PathOf("no/such/folder/x.csv")), &error));
}

TEST_F(StatisticsWindowTest, UnreadableFileIsSaidInTheWindow) {
    const std::string damaged = PathOf("damaged.sqlite");
    std::ofstream(damaged) << "this is not a database but a line of words, long enough to be read";
    StatisticsWindow window(damaged);
    EXPECT_FALSE(window.LoadError().isEmpty());
    EXPECT_EQ(window.Data().summary.hands, 0);
    std::ifstream in(damaged);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
              "this is not a database but a line of words, long enough to be read");
    StatisticsWindow empty(PathOf("none.sqlite"));  // no history yet: an empty window, no error
    EXPECT_TRUE(empty.LoadError().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("none.sqlite")));
}

}  // namespace
}  // namespace tavrin
