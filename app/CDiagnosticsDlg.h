#pragma once
// Help > Diagnostics: the same lines `tavrin --check` prints, and a button that copies them with
// the last 200 lines of the log, ready to paste into a bug report.

#include <QDialog>

#include <cstdint>
#include <vector>

#include "app/core/Diagnostics.h"

class QPlainTextEdit;

namespace tavrin {

// The facts only the window toolkit knows, for RunDiagnostics.
ToolkitFacts CollectToolkitFacts(const std::string& templatePack);

// The report for this process on `desktop` (null: no X server), its own windows kept out.
DiagnosticReport RunProgramDiagnostics(IDesktop* desktop, bool xwayland,
                                       const std::string& templatePack,
                                       const std::vector<WindowId>& ownWindows,
                                       const DesktopBackendReport* backend = nullptr);

class CDiagnosticsDlg final : public QDialog {
    Q_OBJECT
public:
    CDiagnosticsDlg(const DiagnosticReport& report, QWidget* parent = nullptr);

    // The report lines, a blank line and the recent log: what the copy button puts on the
    // clipboard.
    QString ClipboardText() const;

private:
    QString m_report;
};

}  // namespace tavrin
