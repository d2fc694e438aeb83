#pragma once
// CAboutDlg: the About box. The program icon, the product and version line, the copyright
// notice, two links drawn in blue (the web site and the support contact; the contact link opens
// the support page, not a mail program), a warranty notice and a trademark notice.

#include <QDialog>
#include <QRect>

#include <functional>
#include <string>

namespace tavrin {

inline constexpr const char* kAboutWebHost = "tavrin.example";
inline constexpr const char* kAboutContact = "support@tavrin.example";
inline constexpr const char* kAboutHomePage = "https://tavrin.example/";
inline constexpr const char* kAboutSupportPage = "https://tavrin.example/support";

class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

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
    void Open(const char* address);

    QRect m_rcWeb;
    QRect m_rcContact;
};

}  // namespace tavrin
