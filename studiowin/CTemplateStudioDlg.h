#pragma once
// The Template Studio window: the studio library (studio/) behind a dialog. It keeps a folder of
// 510 x 500 game-area frames, shows each frame with the reading map's places over it and what the
// current pack reads there, edits the frame's labels (NAME.json beside it), learns a pack from the
// labelled frames, checks a pack against them, saves the learnt pack and makes it the program's
// TemplatePack.
//
// Every action is also a public method so that the main window's capture and the tests drive the
// same code as the buttons. Failures end up in the status line and the log, never in a crash.

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "capture/TemplateSet.h"
#include "studio/Frames.h"
#include "studio/Learn.h"
#include "studio/Pictures.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace tavrin {

class CStudioLabelView;
class CStudioPicturesView;
class CStudioTemplatesView;

class CTemplateStudioDlg : public QDialog {
    Q_OBJECT
public:
    // Asked before anything existing is overwritten; true lets it go ahead. The default asks the
    // user in a message box.
    using Confirm = std::function<bool(const QString& question)>;

    // `frameDir` empty: DefaultFrameDir(). The folder is created when missing and its frames are
    // listed at once.
    explicit CTemplateStudioDlg(const std::string& frameDir = {}, QWidget* parent = nullptr);
    ~CTemplateStudioDlg() override;

    // $XDG_DATA_HOME/tavrin/studio/frames (~/.local/share when unset).
    static std::string DefaultFrameDir();

    void SetConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    const std::string& FrameDir() const { return m_frameDir; }
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    const studio::Frame& FrameAt(int i) const { return m_frames.at(static_cast<std::size_t>(i)); }
    QString StatusText() const;

    // Whether "Record" is ticked: the main window then hands its captures to AddCapture.
    bool Recording() const;
    void SetRecording(bool on);

    // Ticks Record for a table Tavrin cannot read yet (the first-run path) and says what to do.
    void ReadyToRecord();

    // Saves a game-area capture into the frame folder unless a frame with the same pixels is
    // there already. True when a new frame was added; a capture smaller than the game area is
    // refused. A larger one is a capture of the whole game window, taken while the program has
    // not located the game: once the game area has been placed on such a capture (Locate...),
    // the area is cut from it where the cut anchor lies; before that it waits, distinct ones in
    // the folder's "windows" subfolder, and Locate... offers the latest. A window capture whose
    // anchor is not found but whose game area (at its last known place) shows the end-of-game
    // panel's button where the anchor stands is kept as a panel picture instead (the folder's
    // "panels" subfolder): Learn takes the panel's edge pictures from those.
    bool AddCapture(const CExtBitmap& image);
    // Window captures recorded before the game area was placed, waiting for Locate...
    int WaitingWindows() const { return static_cast<int>(m_waiting.size()); }
    // Game-area pictures kept from window captures that showed the end-of-game panel.
    int PanelPictures() const { return static_cast<int>(m_panels.size()); }
    // The latest window capture (empty before the first), which Locate... places the game on.
    const CExtBitmap& LastWindowCapture() const { return m_lastWindow; }
    // Copies pictures (with their NAME.json when there is one) into the frame folder, skipping
    // duplicates. Returns how many were added; `error` lists the ones refused.
    int AddPictures(const std::vector<std::string>& paths, std::string& error);

    // Selects a frame: shows it, what the pack reads there, and fills the label form from its
    // labels, or from the read when it has none.
    void SelectFrame(int index);
    int SelectedFrame() const { return m_selected; }
    // The form field that labels what the frame shows at game-area point (x, y): a card box, a
    // sign's check box or an amount; nullptr off every place. Clicking the frame view focuses it
    // (opening a card's rank/suit list, toggling a sign).
    QWidget* FormFieldAt(int x, int y) const;

    // The label form's content, and writes it as the selected frame's NAME.json.
    studio::TableFields FormLabels() const;
    bool SaveLabels();

    // The distinct pictures of the frames (the Pictures view groups them when it shows after the
    // frames changed). Names carry over to the new groups wherever a place showed a named
    // picture before; they are kept in the folder's "pictures" subfolder (pictures.json). With
    // `report` the status line says how many there are (the view's own line always does).
    void GroupPictures(bool report = true);
    const studio::PictureSet& Pictures() const { return m_pictures; }
    int NamedPictures() const;
    // Names picture `id` everywhere it occurs (nullopt: unnames it) and stores the names. False
    // with `error` for a name its part does not take.
    bool NamePicture(int id, const std::optional<std::string>& name, std::string& error);
    std::string PicturesDir() const;

    // Learns from the labelled frames, and from the named pictures when any is named, into a
    // temporary pack, which then reads the frames (the template table, Check, Save). The panel
    // pictures add the end-of-game panel's edges, plain and lit. False when
    // nothing is labelled or named, or the names contradict each other (the status says where).
    bool LearnPack();
    bool HasLearnt() const { return m_learnt != nullptr; }
    const studio::LearnReport* Learnt() const { return m_learnt.get(); }
    // Reads the labelled frames (labelled by the names too) with the learnt pack (or the current
    // one before Learn) and lists every misread field. Returns the report's lines.
    studio::CheckReport CheckPack();

    // Cuts the anchor from a capture of the whole game window whose game area's top-left is
    // (x, y); Save as pack writes it with the learnt templates. False with `error` when the area
    // does not fit or the cut is not unique in the capture.
    // Once cut, window captures become frames (the waiting ones at once, see AddCapture).
    bool CutAnchorAt(const CExtBitmap& window, int x, int y, std::string& error);
    bool HasAnchor() const { return !m_anchor.empty(); }

    // Writes the learnt pack (and the anchor, when cut) into `dir`. A folder that already holds anything is only written
    // after the confirmation agrees. False with `error` (nothing written) otherwise.
    bool SaveAsPack(const std::string& dir, std::string& error);
    // Writes TemplatePack=`setting` into the settings file; it applies at the next start.
    bool UsePack(const std::string& setting, std::string& error);

Q_SIGNALS:
    // Record was ticked or cleared, by the user or by SetRecording.
    void RecordingChanged(bool on);

private:
    void BuildUi();
    // Groups the pictures when the window shows with the Pictures view, and again when that
    // view shows stale ones as the window comes back from the browser after recording.
    bool event(QEvent* event) override;
    void LoadFolder();
    bool AddFrameFile(const std::string& path);
    void RefreshList();
    void ShowFrame();
    void SetStatus(const QString& text);
    // The game area's top-left in a window capture: where the cut anchor is found in it.
    std::optional<std::pair<int, int>> FindGameArea(const CExtBitmap& window) const;
    // Cuts the game area from a window capture and adds it as a frame; or keeps it as a panel
    // picture when the panel covers the anchor. True when a frame was added.
    bool AddWindowFrame(const CExtBitmap& window);
    bool KeepPanelPicture(const CExtBitmap& window);
    void LocateOnLastWindow();
    // The frames with the labels the names give merged into their own; false with `errors`.
    bool TaughtFrames(std::vector<studio::Frame>& out, std::vector<std::string>& errors) const;

    std::string m_frameDir;
    std::vector<studio::Frame> m_frames;
    std::set<std::uint64_t> m_hashes;
    int m_selected = -1;
    std::shared_ptr<const TemplateSet> m_current;  // what the program reads with now
    std::shared_ptr<const TemplateSet> m_reading;  // the learnt set once learnt, else m_current
    std::unique_ptr<studio::LearnReport> m_learnt;
    studio::PictureSet m_pictures;
    bool m_picturesCurrent = false;  // grouped from the frames as they are
    Confirm m_confirm;
    std::vector<std::uint8_t> m_anchor;  // BMP file bytes of the cut anchor
    // The anchor's pixels as cut (top-down BGR) and the game area's place in the capture it was
    // cut from, which later captures of the same window are tried at first.
    std::vector<std::uint8_t> m_anchorPixels;
    int m_areaX = 0, m_areaY = 0;
    CExtBitmap m_lastWindow;                 // the latest window capture
    std::set<std::uint64_t> m_windowHashes;  // window captures seen
    std::vector<std::string> m_waiting;      // their files, waiting for Locate...
    std::vector<CExtBitmap> m_panels;        // game areas showing the end-of-game panel
    std::set<std::uint64_t> m_panelHashes;

    QCheckBox* m_record = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_counter = nullptr;
    CStudioLabelView* m_labelView = nullptr;
    CStudioPicturesView* m_picturesView = nullptr;
    QTabWidget* m_tabs = nullptr;
    CStudioTemplatesView* m_templatesView = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace tavrin
