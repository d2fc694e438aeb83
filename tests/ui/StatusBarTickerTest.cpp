// The ticker end to end: fetched from a loopback HTTP server that the test runs, laid over its
// host control, rebuilt every second and closed when nothing is due; and its quiet failures.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ui/StatusBarTicker.h"

namespace tavrin {
namespace {

QApplication& App() {
    static int argc = 1;
    static char arg0[] = "test_ticker";
    static char* argv[] = {arg0, nullptr};
    static QApplication* s_app = new QApplication(argc, argv);
    return *s_app;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QTest::qWait(20);
    }
    return true;
}

// Serves one fixed answer to every request on 127.0.0.1, or holds the connection silently.
class LoopbackServer {
public:
    LoopbackServer(int status, QByteArray body, bool answer = true) : m_status(status), m_body(std::move(body)) {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, answer] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_requests;
                if (!answer) continue;  // kept open, never answered
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n")) return;
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: text/plain\r\n" +
                                  "Content-Length: " + QByteArray::number(m_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/tickertext/ticker.txt"; }
    int Requests() const { return m_requests; }

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QByteArray m_request;
    int m_requests = 0;
};

QByteArray Record(const char* tag, int seconds, const char* text) {
    const QDateTime now = QDateTime::currentDateTime();
    auto line = [](const QDateTime& t) { return t.toString(QStringLiteral("M/d/yyyy h:mm")).toUtf8(); };
    return line(now.addDays(-1)) + "\r\n" + line(now.addDays(1)) + "\r\n" + QByteArray::number(seconds) + "\r\n" +
           tag + "\r\n" + text + "\r\n";
}

class TickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(m_tmp.isValid());
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        MakeWindow();
    }
    void TearDown() override {
        m_ticker.reset();
        m_window.reset();
        qputenv("TMPDIR", m_oldTmp);
    }
    // A main window with the hidden host control 1061 at the lower right.
    void MakeWindow() {
        m_ticker.reset();
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 120);
        m_host = new QLabel(m_window.get());
        m_host->setObjectName(QStringLiteral("ctl1061"));
        m_host->setGeometry(315, 102, 83, 14);
        m_host->hide();  // the host control is never visible itself
        m_window->show();
    }
    void Run(const std::string& url) {
        m_ticker = std::make_unique<StatusBarTicker>();
        m_ticker->Init(m_window.get(), 1061, url, {"ALL", "CASINOISLAND", "CARD", "POGO"}, 0x00FFFFFF, 0x000000FF);
        m_ticker->Start();
    }
    bool TempFolderEmpty() const { return QDir(m_tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
    std::unique_ptr<QWidget> m_window;
    QLabel* m_host = nullptr;
    std::unique_ptr<StatusBarTicker> m_ticker;
};

TEST_F(TickerTest, ShowsDueMessagesOverTheHostThenCloses) {
    LoopbackServer server(200, Record("ALL", 2, "Tables <b>open</b> &amp; ready") + "\r\n" +
                                   Record("CARD", 1, "Second") + Record("all", 30, "never") +
                                   Record("PARTY", 30, "never"));
    Run(server.Url());
    ASSERT_TRUE(WaitFor([&] { return m_ticker->Strip() && m_ticker->Strip()->isVisible(); }, 10000))
        << m_ticker->GetError();
    EXPECT_EQ(m_ticker->Strip()->geometry(), m_host->geometry());
    // Markup is text like any other.
    EXPECT_EQ(m_ticker->CurrentText(), "Tables <b>open</b> &amp; ready ... Second");
    EXPECT_TRUE(TempFolderEmpty()) << "the downloaded file must be gone once read";

    ASSERT_TRUE(WaitFor([&] { return m_ticker->CurrentText() == "Tables <b>open</b> &amp; ready"; }, 4000));
    ASSERT_TRUE(WaitFor([&] { return m_ticker->IsFinished(); }, 4000));
    EXPECT_TRUE(WaitFor([&] { return m_ticker->Strip() == nullptr; }, 1000));
    EXPECT_EQ(m_ticker->GetError(), "");
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(TickerTest, FailuresAreQuietAndNamed) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        std::function<void(QLabel* host)> arrange;
        const char* url;  // instead of the server's
        const char* error;
    };
    const Case cases[] = {
        {"not found", 404, Record("ALL", 5, "x"), nullptr, nullptr, StatusBarTicker::kErrDownload},
        {"empty file", 200, "", nullptr, nullptr, StatusBarTicker::kErrEmpty},
        {"fewer than five lines", 200, "1/1/2020 1:00\r\n1/1/2030 1:00\r\n5\r\nALL\r\n", nullptr, nullptr,
         StatusBarTicker::kErrEmpty},
        {"no host control", 200, Record("ALL", 5, "x"), [](QLabel* host) { host->setObjectName("other"); },
         nullptr, StatusBarTicker::kErrWindow},
        {"host without size", 200, Record("ALL", 5, "x"), [](QLabel* host) { host->resize(0, 14); }, nullptr,
         StatusBarTicker::kErrSize},
        {"plain http off this machine", 200, "", nullptr, "http://192.0.2.1/tickertext/ticker.txt",
         StatusBarTicker::kErrDownload},
        {"not a web address", 200, "", nullptr, "file:///etc/hostname", StatusBarTicker::kErrDownload},
    };
    for (const Case& c : cases) {
        MakeWindow();
        LoopbackServer server(c.status, c.body);
        if (c.arrange) c.arrange(m_host);
        Run(c.url ? std::string(c.url) : server.Url());
        EXPECT_TRUE(WaitFor([&] { return m_ticker->IsFinished(); }, 10000)) << c.name;
        EXPECT_EQ(m_ticker->GetError(), c.error) << c.name;
        EXPECT_EQ(m_ticker->Strip(), nullptr) << c.name;
        EXPECT_TRUE(TempFolderEmpty()) << c.name;
        m_ticker.reset();
    }
}

TEST_F(TickerTest, DestroyingStopsADownloadThatNeverEnds) {
    LoopbackServer server(200, "", /*answer=*/false);
    Run(server.Url());
    ASSERT_TRUE(WaitFor([&] { return server.Requests() == 1; }, 5000));
    m_ticker.reset();  // must return, not wait for the 30-second transfer timeout
    EXPECT_TRUE(TempFolderEmpty());
}

}  // namespace
}  // namespace tavrin
