#pragma once
// CAboutDlg: the About box. The program icon, the product and version line, the copyright
// notice, two links drawn in blue (the web site and the support contact; the contact link opens
// the support page, not a mail program), a warranty notice and a trademark notice.
//
// The two addresses come from the settings (section "SUPPORT", keys "Website" and "Contact"); a
// link whose address is not set is not shown at all (neither caption nor link text), so the box
// never shows an address that leads nowhere.

#include <QDialog>
#include <QRect>

#include <functional>
#include <string>

namespace tavrin {

// The text a link shows for a web address: its host ("https://a.org/x" gives "a.org"); empty
// for anything that is not a web address.
std::string LinkTextFor(const std::string& address);

class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    // Reads the two addresses from the settings.
    explicit CAboutDlg(QWidget* parent = nullptr);
    CAboutDlg(std::string webAddress, std::string contactAddress, QWidget* parent = nullptr);

    // Link areas in client coordinates (the areas under the "Website" and "Contact" captions).
    QRect WebLinkRect() const { return m_rcWeb; }
    QRect ContactLinkRect() const { return m_rcContact; }

    // Adds a line under the notices saying which templates the reader uses.
    void ShowTemplatePack(const QString& text);

    // Replaces the browser (tests).
    std::function<void(const std::string&)> m_openUrl;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Open(const std::string& address);

    std::string m_strWeb;
    std::string m_strContact;
    QRect m_rcWeb;
    QRect m_rcContact;
};

}  // namespace tavrin
