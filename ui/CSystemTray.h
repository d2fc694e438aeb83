#pragma once
// CSystemTray: the program's icon in the desktop's notification area, so that the main window can
// hide there instead of minimising to the task bar. A double click on the icon sends the default
// menu item's command; a right click opens the menu "&Restore" (default, bold), "&Options...",
// "&Exit". Commands reach the owner through the `command` signal.
//
// Where the desktop has no notification area, Create fails and the object stays disabled: every
// later operation does nothing (SetIcon reports false), and the main window minimises normally.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QMenu;
class QAction;

namespace tavrin {

// Commands of the icon's menu.
inline constexpr int kCmdRestore = 61728;
inline constexpr int kCmdOptions = 32771;
inline constexpr int kCmdExit = 57665;

class CSystemTray : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxTip = 127;

    // `available` tells whether the desktop has a notification area; by default Qt's answer.
    explicit CSystemTray(std::function<bool()> available = nullptr, QObject* parent = nullptr);
    ~CSystemTray() override;

    // Registers and shows the icon with its tooltip (cut to kMaxTip characters). `id` names this
    // icon in notifications. False when there is no notification area.
    bool Create(const QString& tip, const QIcon& icon, unsigned id);
    void ShowIcon();
    void HideIcon();
    void RemoveIcon();
    bool SetIcon(const QIcon& icon);
    // The menu's default item: a command id, or a position in the menu when `byPosition`.
    bool SetMenuDefaultItem(unsigned item, bool byPosition);

    // A notification from the icon `id`: a double click sends the default command, a context
    // request opens the menu. 0 for another icon's id (ignored), else 1.
    int OnTrayNotification(unsigned id, QSystemTrayIcon::ActivationReason reason);

    bool IsEnabled() const { return m_bEnabled; }
    bool IsHidden() const { return m_bHidden; }
    bool IsVisible() const;
    QString ToolTip() const;
    QMenu* Menu() const { return m_menu.get(); }
    // The command the default item stands for; 0 when it names nothing.
    int DefaultCommand() const;

signals:
    void command(int id);

private:
    QAction* DefaultAction() const;

    std::function<bool()> m_available;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    unsigned m_nId = 0;
    bool m_bEnabled = false;
    bool m_bHidden = false;
    unsigned m_nDefaultItem = 0;
    bool m_bDefaultByPos = true;
};

}  // namespace tavrin
