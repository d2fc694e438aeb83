#pragma once
// StatusBarTicker: the news strip at the lower right of the main window.
//
// Start fetches the ticker file once, off the user-interface thread (Qt Network; HTTPS with the
// system's certificate checks; plain HTTP only to a loopback address), stores it briefly as
// "ticker.txt" in a private temporary folder that is removed after reading, and parses it. When
// some record is complete, the strip is laid over the control named "ctl<id>" of the parent
// window and runs on the user-interface thread: every 150 ms it repaints (scrolling a text that
// does not fit by one character), every 1000 ms it rebuilds the text from the messages still due,
// and it closes itself when none is left. The text is drawn as plain text, never as markup.
//
// Every failure ends the ticker quietly with its reason in GetError(); nothing is shown to the
// user. The ticker runs at most once. Destroying it stops the download and waits for its thread.
//
// Use from the user-interface thread only (a QApplication must exist).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "ui/TickerParser.h"

class QThread;

namespace tavrin {

class TickerStrip;

class StatusBarTicker {
public:
    // The failure texts, as GetError reports them.
    static constexpr const char* kErrDownload = "Failed to download ticker file";
    static constexpr const char* kErrOpen = "Failed to open ticker file";
    static constexpr const char* kErrEmpty = "Ticker file is empty";
    static constexpr const char* kErrWindow = "Wrong resource ID or window handle";
    static constexpr const char* kErrSize = "Failed to get size of the status bar";
    static constexpr const char* kErrCreate = "Failed to create ticker window";
    // A ticker file larger than this is not a ticker file; the download fails.
    static constexpr std::int64_t kMaxFileSize = 1 << 20;

    StatusBarTicker();
    virtual ~StatusBarTicker();
    StatusBarTicker(const StatusBarTicker&) = delete;
    StatusBarTicker& operator=(const StatusBarTicker&) = delete;

    // Colours are 0x00BBGGRR.
    void Init(QWidget* parent, int ctrlId, std::string url, std::vector<std::string> tags, std::uint32_t clrText,
              std::uint32_t clrBack);
    void Start();

    // The reason of the last failure; empty until one happens.
    std::string GetError() const;
    // True once the ticker is over: it failed, or its strip showed and closed.
    bool IsFinished() const { return m_bFinished.load(); }
    // The strip while it exists (hidden when its first text was empty), else null.
    QWidget* Strip() const;
    // The text the strip is built from right now; empty without a strip.
    std::string CurrentText() const;

private:
    void SetError(const char* text);
    void Fail(const char* text);
    // Runs on the download thread.
    void Download();
    // Back on the user-interface thread with the parsed records.
    void ShowStrip(std::vector<TickerItem> items);

    QPointer<QWidget> m_hWndParent;
    int m_nCtrlId = 0;
    std::string m_strUrl;
    std::vector<std::string> m_tags;
    std::uint32_t m_clrText = 0x00FFFFFF;
    std::uint32_t m_clrBack = 0x000000FF;

    mutable std::mutex m_errorMutex;
    std::string m_strError;  // guarded by m_errorMutex
    std::atomic<bool> m_bFinished{false};
    bool m_bStarted = false;

    std::unique_ptr<QObject> m_context;  // receives the download's result on the UI thread
    QThread* m_thread = nullptr;
    QPointer<TickerStrip> m_strip;
};

}  // namespace tavrin
