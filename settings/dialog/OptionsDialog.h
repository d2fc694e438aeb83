#pragma once
// COptionsDialog: the modal "Program Options" dialog. It edits a copy of ProgramOptions; the
// caller takes Values() back only when exec() returns QDialog::Accepted, then saves and applies
// them. The dialog writes nothing to the settings file; it reads "PlaySpeedMin" from it when it
// opens, on Default and on OK.
//
// Controls are named "ctl<id>" after their ids (ctl1015 "Always on top", ctl1025 the slider, ...)
// so that tests and the main window can find them. Geometry comes from the dialog template in
// dialog units, turned into pixels for the dialog's font.

#include <functional>

#include <QDialog>
#include <QImage>
#include <QString>

#include "settings/ProgramOptions.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace tavrin {

// Control ids of the two settings added beside the base bet.
inline constexpr int kCtlKeepHistory = 1050;
inline constexpr int kCtlStopKey = 1051;
inline constexpr int kCtlAdvice = 1052;  // the Advice list, right of the bet options

// A copy of `picture` whose pixels of its top-left pixel's colour are fully transparent.
QImage KeyColourTransparent(const QImage& picture);

class COptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit COptionsDialog(const ProgramOptions& options, QWidget* parent = nullptr);
    ~COptionsDialog() override;

    // The edited values; complete after OK.
    const ProgramOptions& Values() const { return m_values; }

    // Asks the user for a wave file; an empty result means Cancel. The default shows the
    // system's open-file dialog; tests replace it.
    using FileChooser = std::function<QString(QWidget* parent, const QString& current)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // Shows a message to the user (a missing sound file); the default is a warning box, tests
    // replace it.
    std::function<void(const QString&)> m_showMessage;

    // Dialog units of the template in pixels for this dialog's font.
    QRect DialogRect(int x, int y, int w, int h) const;

public slots:
    void OnOK();
    void OnDefault();

private slots:
    void OnAlwaysPlayAgain();
    void OnPlaySound();
    void OnCardCount();
    void OnBetValueChanged();
    void OnBetMax();
    void OnPlay();
    void OnBrowse();
    void OnSliderMoved();

private:
    void CreateControls();
    void OnInitDialog();
    // Values to controls (toControls) or controls to values, for every control exchanged both ways.
    void DoDataExchange(bool toControls);
    void ApplyPlayTimeRule();
    void ApplySoundRule();
    void ApplyCardCountRule();
    // Caption of the Play Speed box and the tooltip of the slider (the pause in ms).
    void SetSpeedCaption(int position);
    void SetToolTips();

    ProgramOptions m_values;
    FileChooser m_chooseFile;
    int m_nBaseX = 6;  // dialog base units of the font, in pixels
    int m_nBaseY = 13;

    QCheckBox* m_chkAlwaysOnTop = nullptr;
    QCheckBox* m_chkAlwaysHint = nullptr;
    QCheckBox* m_chkMinimizeToTray = nullptr;
    QCheckBox* m_chkAlwaysPlayAgain = nullptr;
    QComboBox* m_cmbPlayTime = nullptr;
    QCheckBox* m_chkPlaySound = nullptr;
    QLineEdit* m_editSoundFile = nullptr;
    QPushButton* m_btnPlay = nullptr;
    QPushButton* m_btnBrowse = nullptr;
    QGroupBox* m_grpSpeed = nullptr;
    QSlider* m_slider = nullptr;
    QRadioButton* m_radBetValue = nullptr;
    QComboBox* m_cmbBetValue = nullptr;
    QRadioButton* m_radBetMax = nullptr;
    QCheckBox* m_chkInsurance = nullptr;
    QCheckBox* m_chkSplitAA = nullptr;
    QCheckBox* m_chkCardCount = nullptr;
    QCheckBox* m_chkUseWild = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnDefault = nullptr;
    QRadioButton* m_radBase5 = nullptr;
    QRadioButton* m_radBase10 = nullptr;
    QCheckBox* m_chkKeepHistory = nullptr;
    QLineEdit* m_editStopKey = nullptr;
    QComboBox* m_cmbAdvice = nullptr;
    QButtonGroup* m_grpBetMode = nullptr;
    QButtonGroup* m_grpBaseBet = nullptr;
};

}  // namespace tavrin
