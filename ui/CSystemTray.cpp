#include "ui/CSystemTray.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace tavrin {

CSystemTray::CSystemTray(std::function<bool()> available, QObject* parent)
    : QObject(parent), m_available(std::move(available)) {
    if (!m_available) m_available = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

CSystemTray::~CSystemTray() { RemoveIcon(); }

bool CSystemTray::Create(const QString& tip, const QIcon& icon, unsigned id) {
    if (m_bEnabled || !m_available()) return false;
    m_nId = id;

    m_menu = std::make_unique<QMenu>();
    const struct {
        const char* text;
        int cmd;
    } items[] = {{"&Restore", kCmdRestore}, {nullptr, 0}, {"&Options...", kCmdOptions},
                 {nullptr, 0}, {"&Exit", kCmdExit}};
    for (const auto& item : items) {
        if (!item.text) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(tr(item.text));
        action->setData(item.cmd);
        const int cmd = item.cmd;
        connect(action, &QAction::triggered, this, [this, cmd] { emit command(cmd); });
    }

    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(tip.left(kMaxTip));
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { OnTrayNotification(m_nId, reason); });
    m_icon->show();
    m_bEnabled = true;
    m_bHidden = false;
    SetMenuDefaultItem(m_nDefaultItem, m_bDefaultByPos);
    return true;
}

void CSystemTray::ShowIcon() {
    if (!m_bEnabled || !m_bHidden) return;
    m_icon->show();
    m_bHidden = false;
}

void CSystemTray::HideIcon() {
    if (!m_bEnabled || m_bHidden) return;
    m_icon->hide();
    m_bHidden = true;
}

void CSystemTray::RemoveIcon() {
    if (!m_bEnabled) return;
    m_icon->hide();
    m_icon.reset();
    m_bEnabled = false;
}

bool CSystemTray::SetIcon(const QIcon& icon) {
    if (!m_bEnabled) return false;
    m_icon->setIcon(icon);
    return true;
}

bool CSystemTray::IsVisible() const { return m_bEnabled && !m_bHidden && m_icon->isVisible(); }

QString CSystemTray::ToolTip() const { return m_icon ? m_icon->toolTip() : QString(); }

QAction* CSystemTray::DefaultAction() const {
    if (!m_menu) return nullptr;
    const QList<QAction*> actions = m_menu->actions();
    if (m_bDefaultByPos)
        return m_nDefaultItem < static_cast<unsigned>(actions.size()) ? actions[m_nDefaultItem]
                                                                     : nullptr;
    for (QAction* action : actions)
        if (!action->isSeparator() && action->data().toUInt() == m_nDefaultItem) return action;
    return nullptr;
}

int CSystemTray::DefaultCommand() const {
    const QAction* action = DefaultAction();
    return action && !action->isSeparator() ? action->data().toInt() : 0;
}

bool CSystemTray::SetMenuDefaultItem(unsigned item, bool byPosition) {
    const bool same = item == m_nDefaultItem && byPosition == m_bDefaultByPos;
    m_nDefaultItem = item;
    m_bDefaultByPos = byPosition;
    if (!m_menu) return same;
    QAction* action = DefaultAction();
    if (action && action->isSeparator()) action = nullptr;
    m_menu->setDefaultAction(action);  // shown in bold
    return action != nullptr;
}

int CSystemTray::OnTrayNotification(unsigned id, QSystemTrayIcon::ActivationReason reason) {
    if (id != m_nId) return 0;
    switch (reason) {
        case QSystemTrayIcon::DoubleClick: {
            const int cmd = DefaultCommand();
            if (cmd != 0) emit command(cmd);
            break;
        }
        case QSystemTrayIcon::Context:
            // Qt opens the attached menu itself; this covers a menu-less icon.
            if (m_menu && m_icon && !m_icon->contextMenu()) m_menu->popup(QCursor::pos());
            break;
        default:
            break;
    }
    return 1;
}

}  // namespace tavrin
