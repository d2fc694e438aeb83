#include "ui/StatusBarTicker.h"

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace tavrin {
namespace {

QColor FromColorRef(std::uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// HTTPS anywhere; plain HTTP only to this machine (tests and local servers).
bool AllowedUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

}  // namespace

// The strip window: lives on the user-interface thread, owns its copies of the records and tags.
class TickerStrip : public QWidget {
public:
    TickerStrip(QWidget* parent, std::vector<TickerItem> items, std::vector<std::string> tags, QColor text,
                QColor back, std::function<void()> onClosed)
        : QWidget(parent),
          m_items(std::move(items)),
          m_tags(std::move(tags)),
          m_clrText(text),
          m_clrBack(back),
          m_onClosed(std::move(onClosed)) {
        setObjectName(QStringLiteral("tickerStrip"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
        connect(&m_scrollTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        connect(&m_rebuildTimer, &QTimer::timeout, this, &TickerStrip::OnRebuild);
    }

    void Begin() {
        m_nSeconds = 0;
        SetText(BuildTickerText(m_items, m_tags, std::time(nullptr), 0));
        if (!m_strText.empty()) {
            show();
            raise();
            update();
        }
        m_scrollTimer.start(150);
        m_rebuildTimer.start(1000);
    }

    const std::string& Text() const { return m_strText; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_clrBack);
        const QFontMetrics fm(font());
        const std::size_t fitting = Fitting(fm, width());
        const QString piece = QString::fromStdU32String(m_scroll.Step(m_text32, fitting));
        painter.setPen(m_clrText);
        // drawText never interprets markup: the message is shown as the characters it has.
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
    }

private:
    void SetText(std::string text) {
        m_strText = std::move(text);
        m_text32 = QString::fromUtf8(m_strText.data(), static_cast<qsizetype>(m_strText.size())).toStdU32String();
    }

    // How many leading characters of the text fit into `width` pixels.
    std::size_t Fitting(const QFontMetrics& fm, int width) const {
        auto fits = [&](std::size_t n) {
            return fm.horizontalAdvance(QString::fromStdU32String(m_text32.substr(0, n))) <= width;
        };
        if (fits(m_text32.size())) return m_text32.size();
        std::size_t lo = 0, hi = m_text32.size();  // fits(lo), !fits(hi)
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        return lo;
    }

    void OnRebuild() {
        SetText(BuildTickerText(m_items, m_tags, std::time(nullptr), m_nSeconds));
        if (m_strText.empty()) {
            m_scrollTimer.stop();
            m_rebuildTimer.stop();
            hide();
            if (m_onClosed) m_onClosed();
            deleteLater();
            return;
        }
        ++m_nSeconds;
    }

    std::vector<TickerItem> m_items;
    std::vector<std::string> m_tags;
    QColor m_clrText;
    QColor m_clrBack;
    std::function<void()> m_onClosed;
    QTimer m_scrollTimer;
    QTimer m_rebuildTimer;
    int m_nSeconds = 0;
    std::string m_strText;
    std::u32string m_text32;
    TickerScroll m_scroll;
};

StatusBarTicker::StatusBarTicker() : m_context(std::make_unique<QObject>()) {}

StatusBarTicker::~StatusBarTicker() {
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->wait();
        delete m_thread;
    }
    m_context.reset();  // drops a result still queued for the strip
    delete m_strip.data();
}

void StatusBarTicker::Init(QWidget* parent, int ctrlId, std::string url, std::vector<std::string> tags,
                           std::uint32_t clrText, std::uint32_t clrBack) {
    m_hWndParent = parent;
    m_nCtrlId = ctrlId;
    m_strUrl = std::move(url);
    m_tags = std::move(tags);
    m_clrText = clrText;
    m_clrBack = clrBack;
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_strError.clear();
}

void StatusBarTicker::Start() {
    if (m_bStarted) return;
    m_bStarted = true;
    m_thread = QThread::create([this] { Download(); });
    m_thread->start();
}

std::string StatusBarTicker::GetError() const {
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_strError;
}

QWidget* StatusBarTicker::Strip() const { return m_strip.data(); }

std::string StatusBarTicker::CurrentText() const { return m_strip ? m_strip->Text() : std::string(); }

void StatusBarTicker::SetError(const char* text) {
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_strError = text;
}

void StatusBarTicker::Fail(const char* text) {
    SetError(text);
    m_bFinished = true;
}

void StatusBarTicker::Download() {
    const QUrl url(QString::fromStdString(m_strUrl));
    if (!AllowedUrl(url)) return Fail(kErrDownload);

    // A folder only this user can enter; it goes away with everything in it when this returns.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tavrin-ticker-XXXXXX"));
    if (!folder.isValid()) return Fail(kErrDownload);
    const QString path = folder.filePath(QStringLiteral("ticker.txt"));

    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return Fail(kErrDownload);

        QNetworkAccessManager network;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setTransferTimeout(30000);
        std::unique_ptr<QNetworkReply> reply(network.get(request));

        bool ok = true;
        qint64 total = 0;
        auto drain = [&] {
            const QByteArray chunk = reply->readAll();
            total += chunk.size();
            if (total > kMaxFileSize || file.write(chunk) != chunk.size()) {
                ok = false;
                reply->abort();
            }
        };
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::redirected, [&](const QUrl& to) {
            if (AllowedUrl(to)) {
                emit reply->redirectAllowed();
            } else {
                ok = false;
                reply->abort();
            }
        });
        QObject::connect(reply.get(), &QIODevice::readyRead, drain);
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer poll;  // lets the owner's destructor stop a slow download
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QThread::currentThread()->isInterruptionRequested()) {
                ok = false;
                reply->abort();
            }
        });
        poll.start(100);
        if (!reply->isFinished()) loop.exec();
        if (ok && reply->error() == QNetworkReply::NoError) drain();

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!ok || reply->error() != QNetworkReply::NoError || status < 200 || status > 299) return Fail(kErrDownload);
        if (!file.flush()) return Fail(kErrDownload);
    }
    if (QThread::currentThread()->isInterruptionRequested()) return Fail(kErrDownload);

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return Fail(kErrOpen);
    const QByteArray bytes = in.readAll();
    in.close();
    QFile::remove(path);

    std::vector<TickerItem> items = ParseTickerFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (items.empty()) return Fail(kErrEmpty);

    QMetaObject::invokeMethod(
        m_context.get(), [this, items = std::move(items)]() mutable { ShowStrip(std::move(items)); },
        Qt::QueuedConnection);
}

void StatusBarTicker::ShowStrip(std::vector<TickerItem> items) {
    QWidget* parent = m_hWndParent.data();
    QWidget* control = parent ? parent->findChild<QWidget*>(QStringLiteral("ctl%1").arg(m_nCtrlId)) : nullptr;
    if (!control) return Fail(kErrWindow);
    const QRect rc(control->mapTo(parent, QPoint(0, 0)), control->size());
    if (rc.isEmpty()) return Fail(kErrSize);

    auto* strip = new TickerStrip(parent, std::move(items), m_tags, FromColorRef(m_clrText), FromColorRef(m_clrBack),
                                  [this] { m_bFinished = true; });
    strip->setGeometry(rc);
    m_strip = strip;
    strip->Begin();
}

}  // namespace tavrin
