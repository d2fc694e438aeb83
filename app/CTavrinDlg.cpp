#include "app/CTavrinDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "app/BoardLayers.h"
#include "statistics/StatisticsWindow.h"
#include "app/CAboutDlg.h"
#include "app/CDiagnosticsDlg.h"
#include "app/core/StrategyDiagnostics.h"
#include "app/GuideViewer.h"
#include "app/core/BoardGameAccess.h"
#include "board/CBoardPanel.h"
#include "board/PanelPictures.h"
#include "capture/GameCapture.h"
#include "capture/GameScreen.h"
#include "log/Log.h"
#include "settings/Config.h"
#include "settings/Paths.h"
#include "settings/dialog/OptionsDialog.h"
#include "studiowin/CTemplateStudioDlg.h"
#include "settings/dialog/SoundPlayer.h"
#include "ui/ResourceImage.h"
#include "ui/StatusBarTicker.h"
#include "platform/x11/X11Desktop.h"

#include <unistd.h>

namespace tavrin {

namespace {

constexpr int kSkinBitmap = 577;
constexpr int kProgramIcon = 128;
constexpr int kCollapseOffset = 234;
constexpr int kTrayId = 129;
constexpr int kTickerHostId = 1061;
constexpr const char* kCaption = "Tavrin 2.4 - Pogo Version";
constexpr const char* kSysAboutText = "&About Tavrin...";  // string 101
constexpr const char* kTrayTip = "Tavrin";                // string 107

struct ButtonPlace {
    int x, y;
};
constexpr ButtonPlace kShowHintAt{7, 235};
constexpr ButtonPlace kPlayHintAt{7, 265};
constexpr ButtonPlace kStartAt{115, 235};
constexpr ButtonPlace kCollapseAt{115, 265};
constexpr int kButtonW = 105;
constexpr int kButtonH = 31;

}  // namespace

QIcon ProgramIcon() {
    const QPixmap picture = LoadResourcePixmap(kProgramIcon);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

namespace {

// The session's record: the options that shape play, as "Key=value" pairs, and the pack in use.
history::SessionRecord HistorySession(const ProgramOptions& o) {
    history::SessionRecord session;
    session.startedAt = history::NowMs();
    session.settings = "CardCount=" + std::to_string(o.CardCount) + "; BetValue=" + std::to_string(o.bMeldImmediately) +
                       "; BaseBet=" + std::to_string(o.value1) + "; SplitAAOnly=" + std::to_string(o.SplitAAOnly) +
                       "; BuyInsurance=" + std::to_string(o.BuyInsurance) + "; UseWild=" + std::to_string(o.UseWild) +
                       "; PlaySpeed=" + std::to_string(o.PlaySpeed);
    session.pack = o.TemplatePack;
    return session;
}

}  // namespace

CTavrinDlg::CTavrinDlg(IDesktop& desktop, IGameAccess* game, QWidget* parent)
    : CSkinDialog(kSkinBitmap, parent), m_desktop(desktop),
      m_layers(std::make_unique<BoardLayers>(desktop)),
      m_board(std::make_unique<CTavrinBoard>(desktop)) {
    m_layers->Install(*m_board);
    if (game) {
        m_game = game;
    } else {
        m_ownGame = std::make_unique<BoardGameAccess>(*m_board);
        m_game = m_ownGame.get();
    }
    m_options.Load();
    m_packText = m_layers->UsePack(*m_board, m_options.TemplatePack).text;
    m_loop = std::make_unique<ControlLoop>(*m_board, m_options, *m_game, m_desktop,
                                           static_cast<ITimerHost&>(*this),
                                           static_cast<IControlView&>(*this));
    m_history = std::make_unique<history::HistoryRecorder>(history::DefaultHistoryPath(),
                                                           HistorySession(m_options));
    m_history->SetEnabled(m_options.KeepHandHistory != 0);
    m_layers->hook.SetRecorder(m_history.get());
    m_loop->SetHistory(m_history.get());

    setWindowTitle(QString::fromLatin1(kCaption));
    // A normal application window (not a dialog transient for some hidden owner), so window
    // managers give it a task-bar entry, the program's icon and its own place in the stack.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("tavrin"), ProgramIcon()));

    m_panel = new CBoardPanel(*m_board, Client());
    m_panel->move(0, 0);
    m_panel->lower();
    m_panel->setToolTip(QString::fromStdString(m_packText));
    // The pointer over the status line's offer (painted on the client, partly under the panel).
    Client()->setMouseTracking(true);
    m_panel->setMouseTracking(true);
    m_tickerHost = new QWidget(Client());
    m_tickerHost->setObjectName(QStringLiteral("ctl%1").arg(kTickerHostId));
    m_tickerHost->hide();
    BuildMenus();
    connect(&m_tray, &CSystemTray::command, this, [this](int cmd) { Dispatch(cmd); });

    m_btnShowHint->setObjectName(QStringLiteral("ctl1011"));
    m_btnStart->setObjectName(QStringLiteral("ctl1004"));
    m_btnPlayHint->setObjectName(QStringLiteral("ctl1012"));
    m_btnCollapse->setObjectName(QStringLiteral("ctl1013"));
    connect(m_btnStart, &QAbstractButton::clicked, this, [this] { m_loop->OnStartStop(); });
    connect(m_btnShowHint, &QAbstractButton::clicked, this, [this] { m_loop->OnShowHint(); });
    connect(m_btnPlayHint, &QAbstractButton::clicked, this, [this] { m_loop->OnPlayHint(); });
    connect(m_btnCollapse, &QAbstractButton::clicked, this, [this] { OnCollapse(); });
}

CTavrinDlg::~CTavrinDlg() {
    for (auto& [id, timer] : m_timers) timer->stop();
    // The worker stops before the delegates it runs through go away.
    m_board.reset();
}

void CTavrinDlg::OnStatistics() {
    // What the recorder still holds joins the file first, so the window shows the latest hand.
    if (m_history) m_history->Flush();
    StatisticsWindow window(history::DefaultHistoryPath(), this);
    window.exec();
}

int CTavrinDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CTavrinDlg::BuildMenus() {
    m_menuBar = new QMenuBar(this);
    // The menu bar matches the dark skin below it.
    m_menuBar->setStyleSheet(QStringLiteral(
        "QMenuBar { background: #16191d; color: #e8dcc0; padding: 1px 2px; }"
        "QMenuBar::item { background: transparent; padding: 3px 7px; }"
        "QMenuBar::item:selected { background: #3a3220; color: #ffd97a; }"
        "QMenuBar::item:pressed { background: #4a3f26; color: #ffd97a; }"));
    layout()->setMenuBar(m_menuBar);

    QMenu* options = m_menuBar->addMenu(tr("&Options"));
    options->addAction(tr("&Program options..."), this, [this] { Dispatch(kCmdOptions); });
    options->addAction(tr("Template Studio..."), this, [this] { OnTemplateStudio(); });
    options->addSeparator();
    m_supportItems[kCmdRequestFeature] =
        options->addAction(tr("Request a feature"), this, [this] { Dispatch(kCmdRequestFeature); });

    m_roomsMenu = m_menuBar->addMenu(tr("&Rooms"));
    m_roomsMenu->addAction(QStringLiteral("ID_ROOMS"));  // placeholder until BuildRoomsMenu

    QMenu* help = m_menuBar->addMenu(tr("&Help"));
    help->addAction(tr("&About..."), this, [this] { Dispatch(kCmdAbout); });
    help->addAction(tr("&Statistics..."), this, [this] { OnStatistics(); });
    help->addSeparator();
    m_supportItems[kCmdWebsite] = help->addAction(tr("&Website"), this, [this] { Dispatch(kCmdWebsite); });
    QAction* guide = help->addAction(tr("&Instructions"), this, [this] { Dispatch(kCmdInstructions); });
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    guide->setShortcutContext(Qt::WidgetShortcut);  // shown in the menu; keyPressEvent acts on it
    help->addAction(tr("&Diagnostics..."), this, [this] { OnDiagnostics(); });
    help->addSeparator();
    m_supportItems[kCmdBugReport] =
        help->addAction(tr("&Submit a bug report"), this, [this] { Dispatch(kCmdBugReport); });
    for (auto& [command, item] : m_supportItems) item->setObjectName(QStringLiteral("cmd%1").arg(command));
    ShowSupportItems();
}

void CTavrinDlg::ShowSupportItems() {
    // An item whose address is not set would do nothing: it is hidden rather than left dead.
    CConfig config;
    for (auto& [command, item] : m_supportItems)
        item->setVisible(!config.GetString(kSupportSection, SupportKey(command), "").empty());
}

const char* CTavrinDlg::SupportKey(int command) {
    return command == kCmdWebsite     ? kKeyWebsite
           : command == kCmdBugReport ? kKeyBugReport
                                      : kKeyFeatureRequest;
}

void CTavrinDlg::BuildRoomsMenu() {
    const QList<QAction*> popups = m_menuBar->actions();
    if (popups.size() < 2 || !popups[1]->menu()) return;
    QMenu* rooms = popups[1]->menu();
    const QList<QAction*> items = rooms->actions();
    if (!items.isEmpty()) {
        rooms->removeAction(items[0]);
        delete items[0];
    }
    CConfig config;
    for (const RoomsTable::Item& item : m_rooms.Build(config)) {
        const int command = item.command;
        rooms->addAction(QString::fromStdString(item.text), this,
                         [this, command] { OnRoomCommand(command); });
    }
    // An empty menu looks broken; say why it is empty (the guide tells how to add rooms).
    if (rooms->actions().isEmpty()) rooms->addAction(tr("(no rooms set)"))->setEnabled(false);
}

void CTavrinDlg::OnInitDialog() {
    if (m_bInitDone) return;
    m_bInitDone = true;

    InitSkin();
    if (m_board->m_screen) {
        m_board->m_screen->AddOwnWindow(static_cast<WindowId>(winId()));
        // And whatever window of the program the registration below misses, by its process id.
        m_board->m_screen->SetOwnProcess(static_cast<std::uint32_t>(getpid()));
    }
    // Every other window of the program (options, About, the guide with its table pictures) is
    // registered as it shows, so the search never takes one of them for the game.
    qApp->installEventFilter(this);
    RestorePlace();

    m_btnShowHint->setGeometry(kShowHintAt.x, kShowHintAt.y, kButtonW, kButtonH);
    m_btnPlayHint->setGeometry(kPlayHintAt.x, kPlayHintAt.y, kButtonW, kButtonH);
    m_btnStart->setGeometry(kStartAt.x, kStartAt.y, kButtonW, kButtonH);
    m_btnCollapse->setGeometry(kCollapseAt.x, kCollapseAt.y, kButtonW, kButtonH);
    ApplyDpiSizing();

    m_bExpanded = true;
    BuildRoomsMenu();

    m_tray.Create(QString::fromLatin1(kTrayTip), windowIcon(), kTrayId);
    m_tray.SetMenuDefaultItem(kCmdRestore, false);
    m_tray.HideIcon();

    m_loop->Start();

    const QRect rc = Client()->rect();
    m_tickerHost->setGeometry(rc.width() - 85, rc.height() - 18, 83, 14);

    // Ctrl held while the window opens (now, or pressed since the last look) keeps the news
    // ticker off for the whole run.
    auto ctrlDown = [this] {
        return m_desktop.IsCtrlDown() ||
               (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
    };
    if (!ctrlDown()) m_bTickerStarted = StartTicker();
}

void CTavrinDlg::ApplyDpiSizing() {
    // Qt scales the whole window for a high-resolution display by itself; only a display that
    // reports more than 96 dpi without that scaling gets the window enlarged by the fixed factors.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || devicePixelRatioF() > 1.0) return;
    const auto size = DpiWindowSize(static_cast<int>(screen->logicalDotsPerInchX()),
                                    static_cast<int>(screen->logicalDotsPerInchY()),
                                    {Skin().width(), Skin().height()});
    if (!size) return;
    // The menu bar and the window frame take the extra room; the client keeps the skin's size
    // unless the frame needs less.
    const int chrome = m_menuBar->sizeHint().height();
    const int clientH = std::max(kClientHeight, size->height - chrome - 30);
    SetClientSize(std::max(kClientWidth, size->width - 6), clientH);
}

// --- commands ---

void CTavrinDlg::Dispatch(int command) {
    switch (command) {
        case kCmdOptions: OnOptions(); break;
        case kCmdAbout:
        case kCmdSysAbout: OnAbout(); break;
        case kCmdRestore: OnRestore(); break;
        case kCmdExit: reject(); break;
        case kCmdWebsite:
        case kCmdInstructions:
        case kCmdBugReport:
        case kCmdRequestFeature: OnSupportCommand(command); break;
        default: break;
    }
}

void CTavrinDlg::OnCollapse() {
    m_nCollapseOffset = kCollapseOffset;
    const int dy = m_bExpanded ? -kCollapseOffset : kCollapseOffset;
    for (CBitmapBtn* btn : {m_btnStart, m_btnPlayHint, m_btnShowHint, m_btnCollapse})
        btn->move(btn->x(), btn->y() + dy);
    if (m_bExpanded) {
        m_panel->hide();
        m_btnCollapse->setText(tr("Expand"));
        m_btnCollapse->SetBitmaps(64, 62, 63, 65);
        m_bExpanded = false;
    } else {
        m_panel->show();
        m_btnCollapse->setText(tr("Collapse"));
        m_btnCollapse->SetBitmaps(60, 58, 59, 61);
        m_bExpanded = true;
    }
    // Collapsing changes the view only: nothing is written, so a read-only or shared settings
    // file is never touched by a click on the window.
    SetClientSize(Client()->width(), Client()->height() + dy);
    Client()->update();
}

void CTavrinDlg::OnOptions() {
    ProgramOptions edited = m_options;
    bool ok;
    if (m_runOptions) {
        ok = m_runOptions(edited);
    } else {
        COptionsDialog dlg(m_options, this);
        ok = dlg.exec() == QDialog::Accepted;
        if (ok) edited = dlg.Values();
    }
    if (!ok) return;
    const int playWithRobot = m_options.PlayWithRobot;
    m_options = edited;
    m_options.PlayWithRobot = playWithRobot;  // no control edits it
    m_options.Save();
    m_loop->ApplyOptions(false);
}

void CTavrinDlg::OnAbout() {
    CAboutDlg about(this);
    about.m_openUrl = m_openUrl;
    about.ShowTemplatePack(QString::fromStdString(m_packText));
    about.exec();
}

void CTavrinDlg::OnRestore() {
    showNormal();
    raise();
    activateWindow();
    if (!m_options.MinimizeToTray && isVisible()) m_tray.HideIcon();
}

void CTavrinDlg::OnRoomCommand(int command) {
    if (const auto address = m_rooms.AddressFor(command)) {
        if (m_openUrl)
            m_openUrl(*address);
        else
            OpenUrl(*address);
    }
}

void CTavrinDlg::OnTemplateStudio(bool readyToRecord) {
    CTemplateStudioDlg studio({}, this);
    // A table that stands still is not read again by itself: ticking Record reads it at the next
    // tick, so that the picture already on the screen is the first frame.
    connect(&studio, &CTemplateStudioDlg::RecordingChanged, this, [this](bool on) {
        if (on) m_loop->ReadSoon();
    });
    if (readyToRecord) studio.ReadyToRecord();
    // The main window keeps reading while the studio is open; with Record ticked and auto-play
    // off each distinct capture becomes a frame.
    m_layers->captureTap = [this, &studio](const CExtBitmap& image) {
        if (studio.Recording() && !m_loop->IsPlaying()) studio.AddCapture(image);
    };
    // A game that is not located is not read, so nothing reaches the tap: the studio gets the
    // game window's whole picture instead and cuts the game area from it once it knows where
    // that lies.
    QTimer windows;
    connect(&windows, &QTimer::timeout, &studio, [this, &studio] {
        if (!studio.Recording() || m_loop->IsPlaying() || m_game->GameLocated()) return;
        const WindowId id = m_board->m_hGameWnd.load();
        const std::optional<WindowInfo> info = id != kNoWindow ? m_desktop.GetWindow(id) : std::nullopt;
        CExtBitmap image;
        int depth = 0;
        if (info && CaptureGameArea(m_desktop, id, info->rect, image, depth) == WindowCapture::Captured)
            studio.AddCapture(image);
    });
    windows.start(900);
    studio.exec();
    windows.stop();
    m_layers->captureTap = nullptr;
    // "Use this pack" writes the settings file; keep the running record in step so that a later
    // save of the options does not put the old pack back. The pack applies at the next start.
    ProgramOptions saved;
    saved.Load();
    m_options.TemplatePack = saved.TemplatePack;
}

void CTavrinDlg::OnDiagnostics() {
    auto* x11 = dynamic_cast<X11Desktop*>(&m_desktop);
    const std::vector<WindowId> own =
        m_board->m_screen ? m_board->m_screen->OwnWindows() : std::vector<WindowId>{};
    const std::optional<DesktopBackendReport> backend =
        m_backendReport ? std::optional<DesktopBackendReport>(m_backendReport()) : std::nullopt;
    DiagnosticReport report = RunProgramDiagnostics(&m_desktop, x11 != nullptr && x11->IsXWayland(),
                                                    m_options.TemplatePack, own, backend ? &*backend : nullptr);
    std::string rules;
    {
        std::lock_guard<std::recursive_mutex> hold(m_board->m_lock);
        rules = m_board->m_strRules;
    }
    for (DiagnosticLine& line : StrategyLines(m_options.Advice, rules)) report.lines.push_back(std::move(line));
    CDiagnosticsDlg dlg(report, this);
    dlg.exec();
}

void CTavrinDlg::OnSupportCommand(int command) {
    if (command == kCmdInstructions) {
        const QString guide = GuidePath();
        if (QFileInfo::exists(guide)) ShowGuide(guide, this);
        return;
    }
    CConfig config;
    const std::string address = config.GetString(kSupportSection, SupportKey(command), "");
    if (address.empty()) return;
    if (m_openUrl)
        m_openUrl(address);
    else
        OpenUrl(address);
}

void CTavrinDlg::OpenUrl(const std::string& address) {
    if (!IsWebAddress(address)) return;
    // The desktop's opener starts the browser directly with the address as one argument.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

QString CTavrinDlg::GuidePath() {
    // Beside the program in the build tree; in share/doc/tavrin of an installed program.
    const std::string folder = GetModuleFolder();
    const QString beside = QString::fromStdString(MakeFullPath(folder, "doc/guide.md"));
    if (QFileInfo::exists(beside) || folder.empty()) return beside;
    return QFileInfo(QString::fromStdString(folder + "/../share/doc/tavrin/guide.md")).absoluteFilePath();
}

// --- window events ---

void CTavrinDlg::keyPressEvent(QKeyEvent* event) {
    // Keys no child took: Ctrl+Q quits, F1 opens the user guide.
    if (event->matches(QKeySequence::Quit) ||
        (event->key() == Qt::Key_Q && event->modifiers() == Qt::ControlModifier)) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_F1 || event->matches(QKeySequence::HelpContents)) {
        Dispatch(kCmdInstructions);
        return;
    }
    // Enter ends the window like Esc does (the dialog has no default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    CSkinDialog::keyPressEvent(event);
}

void CTavrinDlg::changeEvent(QEvent* event) {
    CSkinDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
    // Minimise to the notification area only where there is one; otherwise a normal minimise,
    // so that the window can always be brought back.
    if (m_options.MinimizeToTray && m_tray.IsEnabled()) {
        QTimer::singleShot(0, this, [this] {
            hide();
            m_tray.ShowIcon();
        });
    }
}

void CTavrinDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The window menu of X11 window managers cannot be extended; this menu stands in for it.
    QMenu menu(this);
    menu.addAction(QString::fromLatin1(kSysAboutText), this, [this] { Dispatch(kCmdSysAbout); });
    menu.addSeparator();
    menu.addAction(tr("Mi&nimize"), this, [this] { showMinimized(); });
    menu.addAction(tr("&Close"), this, [this] { reject(); });
    menu.exec(event->globalPos());
}

bool CTavrinDlg::eventFilter(QObject* watched, QEvent* event) {
    // The status line's offer to teach the table acts like a link. The line is painted on the
    // client area, partly under the panel: the pointer's events come from whichever lies there.
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == Client() || Client()->isAncestorOf(widget)) {
            const QPoint at = widget->mapTo(Client(), static_cast<QMouseEvent*>(event)->position().toPoint());
            const bool onOffer = m_loop->OffersTeach() && !m_loop->IsPlaying() && StatusRect(0).contains(at);
            if (event->type() == QEvent::MouseMove) {
                if (onOffer)
                    widget->setCursor(Qt::PointingHandCursor);
                else if (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor)
                    widget->unsetCursor();
            } else if (onOffer && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                widget->unsetCursor();
                QTimer::singleShot(0, this, [this] { OnTemplateStudio(true); });
                return true;
            }
        }
    }
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->internalWinId() && m_board && m_board->m_screen)
            m_board->m_screen->AddOwnWindow(static_cast<WindowId>(widget->internalWinId()));
    }
    return CSkinDialog::eventFilter(watched, event);
}

void CTavrinDlg::RestorePlace() {
    CConfig config;
    const int x = config.GetInt(kWindowSection, kKeyLeft, kNoPlace);
    const int y = config.GetInt(kWindowSection, kKeyTop, kNoPlace);
    if (x == kNoPlace || y == kNoPlace) return;
    // Only a place where the window's top edge is on a screen: screens change between runs.
    const QRect top(x, y, width(), 1);
    if (!QGuiApplication::screenAt(top.topLeft()) || !QGuiApplication::screenAt(top.topRight())) return;
    m_bPlaced = true;
    m_ptSaved = QPoint(x, y);
    // The place is the client area's corner: the frame's size is known only some time after the
    // window shows, and differs between window managers.
    if (isVisible())
        setGeometry(QRect(m_ptSaved, size()));
    else
        m_bMoveOnShow = true;
}

void CTavrinDlg::showEvent(QShowEvent* event) {
    CSkinDialog::showEvent(event);
    if (!m_bMoveOnShow) return;
    m_bMoveOnShow = false;
    QTimer::singleShot(0, this, [this] { setGeometry(QRect(m_ptSaved, size())); });
}

void CTavrinDlg::SavePlace() {
    const QPoint at = geometry().topLeft();
    if (m_bPlaced && at == m_ptSaved) return;  // unchanged: nothing to write
    CConfig config;
    config.WriteStrings(kWindowSection, {{kKeyLeft, std::to_string(at.x())}, {kKeyTop, std::to_string(at.y())}});
}

void CTavrinDlg::PlaceBesideGame() {
    const WindowId id = m_board->m_hLastGameWnd.load();
    if (id == kNoWindow) return;
    std::optional<Rect> game = m_game->GameArea();
    if (!game) {
        const auto info = m_desktop.GetWindow(id);
        if (!info) return;
        game = info->rect;
    }
    const QRect own = frameGeometry();
    const Rect mine{own.left(), own.top(), own.right() + 1, own.bottom() + 1};
    if (!Overlaps(mine, *game)) return;
    if (const auto at = PlaceBeside(*game, {own.width(), own.height()}, m_desktop.ScreenSize())) {
        move(at->x, at->y);
        m_bPlaced = true;
    }
}

void CTavrinDlg::done(int result) {
    // The end of the run: no more idle reads. The other timers end with the window; a running
    // worker stops when the board is destroyed. The window's place is remembered for the next.
    KillTimer(kTimerMonitor);
    if (isVisible() && !isMinimized()) SavePlace();
    CSkinDialog::done(result);
}

void CTavrinDlg::ClientResized() {
    CSkinDialog::ClientResized();
    if (m_panel) m_panel->update();
}

// --- IControlView ---

CBitmapBtn* CTavrinDlg::Button(int id) const {
    switch (id) {
        case kBtnStartStop: return m_btnStart;
        case kBtnShowHint: return m_btnShowHint;
        case kBtnPlayHint: return m_btnPlayHint;
        case kBtnCollapse: return m_btnCollapse;
        default: return nullptr;
    }
}

void CTavrinDlg::EnableButton(int buttonId, bool enable) {
    if (CBitmapBtn* btn = Button(buttonId)) btn->setEnabled(enable);
}

void CTavrinDlg::SetStartStopLook(bool stop) {
    if (stop) {
        m_btnStart->SetBitmaps(70, 71, 72, 73);
        m_btnStart->setText(tr("Stop"));
    } else {
        m_btnStart->SetBitmaps(56, 54, 55, 57);
        m_btnStart->setText(tr("Start"));
    }
    m_btnStart->update();
}

void CTavrinDlg::SetStatusText(int slot, const std::string& text) {
    // Each new status goes to the log once, so a session can be followed afterwards.
    if (slot == 0) m_logStatus.Report("status: " + text);
    CSkinDialog::SetStatusText(slot, QString::fromStdString(text), true);
}

void CTavrinDlg::ShowTableProblem(TableProblem problem, const std::string& text) {
    LogInfo(LogCategory::General, text.empty() ? std::string("panel: the table is read")
                                               : "panel: no table read (" + text + ")");
    if (m_panel) m_panel->SetNote(QString::fromStdString(text));
    // At the first start (no remembered place) and whenever the window lies over the game, it
    // moves beside the game window: the reader must never see the program's own pixels.
    if (problem == TableProblem::OwnWindowCovers || (!m_bPlaced && problem != TableProblem::NoGame))
        PlaceBesideGame();
}

void CTavrinDlg::SetAdviceText(const std::string& text) {
    // The status line's tooltip carries the advice in words (the collapsed window has no panel).
    Client()->setToolTip(QString::fromStdString(text));
}

void CTavrinDlg::RepaintBoard() {
    if (m_panel) m_panel->update();
}

void CTavrinDlg::SetBusyCursor(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CTavrinDlg::ApplyTopmost(bool topmost) {
    if (topmost != m_bTopmost) {
        m_bTopmost = topmost;
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (shown) show();  // changing the flags hides a shown window
    }
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void CTavrinDlg::PlaySoundFile(const std::string& path) { PlaySoundAsync(path); }

// --- ITimerHost ---

void CTavrinDlg::SetTimer(int id, std::uint32_t periodMs) {
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { m_loop->OnTimer(id); });
    }
    timer->start(static_cast<int>(periodMs));
}

void CTavrinDlg::Post(int id) {
    // From the desktop's change-signal thread: queued to this window's thread, where the loop
    // lives. A post still queued when the window goes is dropped with it.
    QMetaObject::invokeMethod(this, [this, id] { m_loop->OnTimer(id); }, Qt::QueuedConnection);
}

void CTavrinDlg::KillTimer(int id) {
    const auto it = m_timers.find(id);
    if (it != m_timers.end()) it->second->stop();
}

}  // namespace tavrin
namespace tavrin {

bool CTavrinDlg::StartTicker() {
    if (!m_ticker) m_ticker = std::make_unique<StatusBarTicker>();
    CConfig config;
    m_ticker->Init(this, kTickerHostId, ReadTickerUrl(config), {"ALL", "CASINOISLAND", "CARD", "POGO"},
                   0x00FFFFFF, 0x000000FF);
    m_ticker->Start();
    return true;
}

}  // namespace tavrin
