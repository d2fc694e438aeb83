#include "studiowin/CTemplateStudioDlg.h"

#include "studiowin/CLocateFrameDlg.h"
#include "studiowin/CStudioLabelView.h"
#include "studiowin/CStudioPicturesView.h"
#include "studiowin/CStudioTemplatesView.h"
#include "studiowin/StudioImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>
#include <tuple>

#include "capture/ReadingMap.h"
#include "log/Log.h"
#include "settings/ProgramOptions.h"
#include "studio/Pack.h"
#include "vision/BmpFile.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using studiowin::HashOf;
using studiowin::NumberedBefore;
using studiowin::ToQImage;

}  // namespace

CTemplateStudioDlg::CTemplateStudioDlg(const std::string& frameDir, QWidget* parent)
    : QDialog(parent), m_frameDir(frameDir.empty() ? DefaultFrameDir() : frameDir) {
    setWindowTitle(tr("Template Studio"));
    m_confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    ProgramOptions options;
    options.Load();
    auto current = std::make_shared<TemplateSet>();
    const studio::PackStatus status = studio::UseConfiguredPack(options.TemplatePack, *current);
    m_current = current;
    m_reading = m_current;
    BuildUi();
    std::error_code ec;
    fs::create_directories(m_frameDir, ec);
    if (ec) LogWarning(LogCategory::Studio, "cannot create the frame folder " + m_frameDir + ": " + ec.message());
    SetStatus(QString::fromStdString(status.text));
    LoadFolder();  // a frame that does not load says so in the status instead
    // The names given in an earlier session: they carry over when the Pictures view groups.
    std::string why;
    if (fs::exists(fs::path(PicturesDir()) / "pictures.json") && !studio::ReadPictures(PicturesDir(), m_pictures, why))
        LogWarning(LogCategory::Studio, why);
    if (!m_frames.empty()) SelectFrame(0);
}

CTemplateStudioDlg::~CTemplateStudioDlg() = default;

bool CTemplateStudioDlg::event(QEvent* event) {
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && m_tabs->currentWidget() == m_picturesView && !m_picturesCurrent &&
        !m_frames.empty())
        QTimer::singleShot(0, this, [this] {
            if (!m_picturesCurrent) GroupPictures(false);
        });
    return QDialog::event(event);
}

std::string CTemplateStudioDlg::DefaultFrameDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
    return (base / "tavrin" / "studio" / "frames").string();
}

void CTemplateStudioDlg::BuildUi() {
    auto* top = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal);
    top->addWidget(split, 1);

    // Frames.
    auto* framesBox = new QGroupBox(tr("Frames"));
    auto* fl = new QVBoxLayout(framesBox);
    auto* folder = new QLabel(QString::fromStdString(m_frameDir));
    folder->setWordWrap(true);
    folder->setObjectName(QStringLiteral("frameFolder"));
    fl->addWidget(folder);
    auto* open = new QPushButton(tr("Open pictures..."));
    open->setObjectName(QStringLiteral("openPictures"));
    fl->addWidget(open);
    m_record = new QCheckBox(tr("Record while I play (auto-play off)"));
    m_record->setObjectName(QStringLiteral("record"));
    m_record->setToolTip(tr("Saves each distinct game-area capture the main window takes into the frame folder"));
    fl->addWidget(m_record);
    connect(m_record, &QCheckBox::toggled, this, &CTemplateStudioDlg::RecordingChanged);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("frames"));
    fl->addWidget(m_list, 1);
    m_counter = new QLabel;
    m_counter->setObjectName(QStringLiteral("counter"));
    fl->addWidget(m_counter);
    split->addWidget(framesBox);
    connect(open, &QPushButton::clicked, this, [this] {
        const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open pictures"), QString(),
                                                                tr("Pictures (*.bmp *.png)"));
        std::vector<std::string> paths;
        for (const QString& f : files) paths.push_back(f.toStdString());
        std::string error;
        const int added = AddPictures(paths, error);
        SetStatus(tr("%1 frames added. %2").arg(added).arg(QString::fromStdString(error)));
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row != m_selected) SelectFrame(row);
    });

    auto* tabs = new QTabWidget;
    m_tabs = tabs;
    tabs->setObjectName(QStringLiteral("tabs"));
    split->addWidget(tabs);
    split->setStretchFactor(1, 1);

    // Pictures: each distinct picture named once.
    m_picturesView = new CStudioPicturesView;
    m_picturesView->SetNamer([this](int id, const std::optional<std::string>& name, std::string& error) {
        return NamePicture(id, name, error);
    });
    tabs->addTab(m_picturesView, tr("Pictures"));
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_tabs->widget(index) == m_picturesView && !m_picturesCurrent) GroupPictures(false);
    });

    // Label: one frame, field by field.
    m_labelView = new CStudioLabelView;
    connect(m_labelView, &CStudioLabelView::saveRequested, this, [this] { SaveLabels(); });
    tabs->addTab(m_labelView, tr("Label"));

    // Templates: what Learn made of the frames, and what Check found.
    m_templatesView = new CStudioTemplatesView;
    QWidget* tplPage = m_templatesView;
    tabs->addTab(tplPage, tr("Templates"));

    // Actions.
    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* learn = add(tr("Learn"), "learn");
    QPushButton* check = add(tr("Check"), "check");
    QPushButton* locate = add(tr("Locate..."), "locate");
    locate->setToolTip(tr("Place the game area on a capture of the whole game window to cut the anchor"));
    QPushButton* saveAs = add(tr("Save as pack..."), "saveAsPack");
    QPushButton* use = add(tr("Use this pack"), "usePack");
    buttons->addStretch(1);
    QPushButton* close = add(tr("Close"), "close");
    top->addLayout(buttons);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    top->addWidget(m_status);

    connect(learn, &QPushButton::clicked, this, [this, tabs, tplPage] {
        if (LearnPack()) tabs->setCurrentWidget(tplPage);
    });
    connect(check, &QPushButton::clicked, this, [this, tabs, tplPage] {
        CheckPack();
        tabs->setCurrentWidget(tplPage);
    });
    connect(locate, &QPushButton::clicked, this, [this] { LocateOnLastWindow(); });
    connect(saveAs, &QPushButton::clicked, this, [this] {
        if (!HasLearnt()) {
            SetStatus(tr("Learn a pack first."));
            return;
        }
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("Save as pack"),
                                                   tr("Pack name (a folder under the packs folder) or an absolute folder:"),
                                                   QLineEdit::Normal, QStringLiteral("mine"), &ok);
        if (!ok || name.trimmed().isEmpty()) return;
        std::string error;
        if (SaveAsPack(studio::ResolvePackDir(name.trimmed().toStdString()), error)) {
            setProperty("savedPack", name.trimmed());
        }
    });
    connect(use, &QPushButton::clicked, this, [this] {
        const QString saved = property("savedPack").toString();
        if (saved.isEmpty()) {
            SetStatus(tr("Save the pack first (Save as pack...)."));
            return;
        }
        std::string error;
        UsePack(saved.toStdString(), error);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(1500, 900);
}

QWidget* CTemplateStudioDlg::FormFieldAt(int x, int y) const { return m_labelView->FormFieldAt(x, y); }

bool CTemplateStudioDlg::Recording() const { return m_record->isChecked(); }

void CTemplateStudioDlg::SetRecording(bool on) { m_record->setChecked(on); }

QString CTemplateStudioDlg::StatusText() const { return m_status->text(); }

void CTemplateStudioDlg::SetStatus(const QString& text) { m_status->setText(text); }

void CTemplateStudioDlg::LoadFolder() {
    std::vector<std::string> paths;
    std::error_code ec;
    for (fs::directory_iterator it(m_frameDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (it->is_regular_file() && (ext == ".bmp" || ext == ".png")) paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end(), NumberedBefore);
    for (const std::string& p : paths) AddFrameFile(p);
    // Window captures of an earlier session that still wait for Locate...
    for (fs::directory_iterator it(fs::path(m_frameDir) / "windows", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".bmp") m_waiting.push_back(it->path().string());
    std::sort(m_waiting.begin(), m_waiting.end());
    // Game areas of an earlier session that showed the end-of-game panel.
    for (fs::directory_iterator it(fs::path(m_frameDir) / "panels", ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".bmp") continue;
        CExtBitmap area;
        std::string why;
        if (!studio::LoadPicture(it->path().string(), area, why)) {
            LogWarning(LogCategory::Studio, why);
            continue;
        }
        if (area.GetSize().width != readmap::kGameW || area.GetSize().height != readmap::kGameH ||
            !m_panelHashes.insert(HashOf(area)).second)
            continue;
        m_panels.push_back(std::move(area));
    }
    if (!m_waiting.empty()) {
        std::string why;
        if (!studio::LoadPicture(m_waiting.back(), m_lastWindow, why)) LogWarning(LogCategory::Studio, why);
    }
    RefreshList();
}

bool CTemplateStudioDlg::AddFrameFile(const std::string& path) {
    studio::Frame frame;
    std::string error;
    if (!studio::LoadFrame(path, false, frame, error)) {
        LogWarning(LogCategory::Studio, error);
        SetStatus(QString::fromStdString(error));
        // A picture whose labels do not parse is still listed, unlabelled, so that it can be
        // labelled again here; a picture that does not load is left out.
        studio::Frame bare;
        std::string why;
        if (!studio::LoadPicture(path, bare.image, why) || bare.image.GetSize().width != readmap::kGameW ||
            bare.image.GetSize().height != readmap::kGameH)
            return false;
        bare.path = path;
        bare.name = fs::path(path).filename().string();
        frame = std::move(bare);
    }
    m_hashes.insert(HashOf(frame.image));
    m_frames.push_back(std::move(frame));
    m_picturesCurrent = false;
    return true;
}

void CTemplateStudioDlg::RefreshList() {
    const QSignalBlocker block(m_list);
    m_list->clear();
    int labelled = 0;
    for (const studio::Frame& f : m_frames) {
        labelled += f.labelled ? 1 : 0;
        m_list->addItem(QString::fromStdString(f.name) + (f.labelled ? QStringLiteral("  \u2713") : QString()));
    }
    m_list->setCurrentRow(m_selected);
    QString counter = tr("%1 frames, %2 labelled").arg(m_frames.size()).arg(labelled);
    if (!m_waiting.empty()) counter += tr("; %1 window pictures wait for Locate...").arg(m_waiting.size());
    if (!m_panels.empty()) counter += tr("; %1 of the end-of-game panel").arg(m_panels.size());
    m_counter->setText(counter);
}

namespace {

bool WriteCapture(const fs::path& path, const CExtBitmap& image) {
    const auto size = image.GetSize();
    BmpImage bmp;
    bmp.width = size.width;
    bmp.height = size.height;
    bmp.pixels.assign(image.Bits(), image.Bits() + static_cast<std::size_t>(size.width) * size.height * 4);
    return WriteBmpFile(path, bmp);
}

CExtBitmap CopyOf(const CExtBitmap& image, int x = 0, int y = 0, int w = -1, int h = -1) {
    CExtBitmap out;
    if (w < 0) w = image.GetSize().width;
    if (h < 0) h = image.GetSize().height;
    if (!out.Create(w, h)) return out;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) out.SetPixelColor(c, r, image.GetPixelColor(x + c, y + r));
    return out;
}

studio::Frame CopyOf(const studio::Frame& f) {
    studio::Frame out;
    out.path = f.path;
    out.name = f.name;
    out.labels = f.labels;
    out.labelled = f.labelled;
    const auto size = f.image.GetSize();
    if (out.image.Create(size.width, size.height))
        std::memcpy(out.image.MutableBits(), f.image.Bits(), static_cast<std::size_t>(size.width) * size.height * 4);
    return out;
}

}  // namespace

bool CTemplateStudioDlg::AddCapture(const CExtBitmap& image) {
    const auto size = image.GetSize();
    if (image.IsEmpty() || size.width < readmap::kGameW || size.height < readmap::kGameH) return false;
    if (size.width != readmap::kGameW || size.height != readmap::kGameH) {
        if (!m_anchorPixels.empty()) return AddWindowFrame(image);
        const std::uint64_t hash = HashOf(image);
        if (!m_windowHashes.insert(hash).second) return false;
        m_lastWindow = CopyOf(image);
        char name[40];
        std::snprintf(name, sizeof name, "window-%016llx.bmp", static_cast<unsigned long long>(hash));
        std::error_code ec;
        fs::create_directories(fs::path(m_frameDir) / "windows", ec);
        const fs::path path = fs::path(m_frameDir) / "windows" / name;
        if (ec || !WriteCapture(path, image)) {
            LogWarning(LogCategory::Studio, "cannot save the window capture " + path.string());
            SetStatus(tr("Cannot save the capture into %1").arg(QString::fromStdString(path.parent_path().string())));
            return false;
        }
        m_waiting.push_back(path.string());
        RefreshList();
        return false;
    }
    const std::uint64_t hash = HashOf(image);
    if (m_hashes.count(hash)) return false;
    char name[40];
    std::snprintf(name, sizeof name, "capture-%016llx.bmp", static_cast<unsigned long long>(hash));
    const fs::path path = fs::path(m_frameDir) / name;
    if (!WriteCapture(path, image)) {
        LogWarning(LogCategory::Studio, "cannot save the capture " + path.string());
        SetStatus(tr("Cannot save the capture into %1").arg(QString::fromStdString(m_frameDir)));
        return false;
    }
    if (!AddFrameFile(path.string())) return false;
    RefreshList();
    return true;
}

std::optional<std::pair<int, int>> CTemplateStudioDlg::FindGameArea(const CExtBitmap& window) const {
    const readmap::Entry& e = readmap::At(readmap::kAnchorImage);
    const int px = e.places[0].x, py = e.places[0].y;
    const int tol = static_cast<int>(e.tolerance);
    const auto size = window.GetSize();
    const auto matches = [&](int wx, int wy) {
        for (int ty = 0; ty < e.h; ++ty)
            for (int tx = 0; tx < e.w; ++tx) {
                const COLORREF p = window.GetPixelColor(wx + tx, wy + ty);
                const std::uint8_t* q = &m_anchorPixels[static_cast<std::size_t>(ty * e.w + tx) * 3];
                if (std::abs(BlueOf(p) - q[0]) > tol || std::abs(GreenOf(p) - q[1]) > tol || std::abs(RedOf(p) - q[2]) > tol)
                    return false;
            }
        return true;
    };
    const auto fits = [&](int x, int y) { return x >= 0 && y >= 0 && x + readmap::kGameW <= size.width && y + readmap::kGameH <= size.height; };
    if (fits(m_areaX, m_areaY) && matches(m_areaX + px, m_areaY + py)) return std::make_pair(m_areaX, m_areaY);
    // The page scrolled or the window changed size: the anchor is looked for everywhere.
    for (int wy = 0; wy + e.h <= size.height; ++wy)
        for (int wx = 0; wx + e.w <= size.width; ++wx)
            if (fits(wx - px, wy - py) && matches(wx, wy)) return std::make_pair(wx - px, wy - py);
    return std::nullopt;
}

bool CTemplateStudioDlg::AddWindowFrame(const CExtBitmap& window) {
    const auto at = FindGameArea(window);
    if (at) return AddCapture(CopyOf(window, at->first, at->second, readmap::kGameW, readmap::kGameH));
    // The end-of-game panel covers the anchor, or the game is not in view in this capture.
    KeepPanelPicture(window);
    return false;
}

bool CTemplateStudioDlg::KeepPanelPicture(const CExtBitmap& window) {
    // The panel stands where the game area was last found: a game ends without the page moving.
    const auto size = window.GetSize();
    if (m_anchorPixels.empty() || m_areaX + readmap::kGameW > size.width || m_areaY + readmap::kGameH > size.height)
        return false;
    CExtBitmap area = CopyOf(window, m_areaX, m_areaY, readmap::kGameW, readmap::kGameH);
    std::string why;
    if (!studio::ShowsPanelEdge(area, why)) return false;  // scrolled away, or another page: nothing to keep
    const std::uint64_t hash = HashOf(area);
    if (!m_panelHashes.insert(hash).second) return false;
    char name[40];
    std::snprintf(name, sizeof name, "panel-%016llx.bmp", static_cast<unsigned long long>(hash));
    std::error_code ec;
    fs::create_directories(fs::path(m_frameDir) / "panels", ec);
    const fs::path path = fs::path(m_frameDir) / "panels" / name;
    // Kept for this session even when it cannot be saved; only a later session misses it.
    if (ec || !WriteCapture(path, area)) LogWarning(LogCategory::Studio, "cannot save the panel picture " + path.string());
    else LogInfo(LogCategory::Studio, "the end-of-game panel recorded in " + path.string());
    m_panels.push_back(std::move(area));
    RefreshList();
    return true;
}

void CTemplateStudioDlg::ReadyToRecord() {
    SetRecording(true);
    SetStatus(tr("Recording. Play a few rounds in the browser: every new picture of the table is kept. Then press "
                 "Locate... to show Tavrin once where the game lies, name the pictures, Learn, Check and save."));
}

void CTemplateStudioDlg::LocateOnLastWindow() {
    CExtBitmap window;
    if (!m_lastWindow.IsEmpty()) {
        window = CopyOf(m_lastWindow);
    } else {
        const QString file = QFileDialog::getOpenFileName(this, tr("A capture of the whole game window"), QString(),
                                                          tr("Pictures (*.bmp *.png)"));
        if (file.isEmpty()) return;
        std::string error;
        if (!studio::LoadPicture(file.toStdString(), window, error)) {
            SetStatus(QString::fromStdString(error));
            return;
        }
    }
    CLocateFrameDlg place(ToQImage(window), this);
    if (m_anchorPixels.empty()) {
        // A first guess: the middle of the capture.
        place.SetPlace({(window.GetSize().width - readmap::kGameW) / 2, (window.GetSize().height - readmap::kGameH) / 2});
    } else {
        place.SetPlace({m_areaX, m_areaY});
    }
    if (place.exec() != QDialog::Accepted) return;
    std::string error;
    CutAnchorAt(window, place.Place().x(), place.Place().y(), error);
}

int CTemplateStudioDlg::AddPictures(const std::vector<std::string>& paths, std::string& error) {
    int added = 0;
    for (const std::string& p : paths) {
        CExtBitmap image;
        std::string why;
        if (!studio::LoadPicture(p, image, why)) {
            error += why + "\n";
            continue;
        }
        if (image.GetSize().width != readmap::kGameW || image.GetSize().height != readmap::kGameH) {
            error += p + ": not a 510 x 500 game-area frame\n";
            continue;
        }
        if (m_hashes.count(HashOf(image))) continue;
        const fs::path src(p);
        fs::path dest = fs::path(m_frameDir) / src.filename();
        if (fs::exists(dest)) dest = fs::path(m_frameDir) / (src.stem().string() + "-" + std::to_string(m_frames.size()) + src.extension().string());
        std::error_code ec;
        fs::copy_file(src, dest, ec);
        const fs::path labels = src.parent_path() / (src.stem().string() + ".json");
        if (!ec && fs::exists(labels))
            fs::copy_file(labels, dest.parent_path() / (dest.stem().string() + ".json"), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error += p + ": " + ec.message() + "\n";
            continue;
        }
        if (AddFrameFile(dest.string())) ++added;
    }
    RefreshList();
    if (m_selected < 0 && !m_frames.empty()) SelectFrame(0);
    return added;
}

void CTemplateStudioDlg::SelectFrame(int index) {
    if (index < 0 || index >= FrameCount()) return;
    m_selected = index;
    {
        const QSignalBlocker block(m_list);
        m_list->setCurrentRow(index);
    }
    ShowFrame();
}

void CTemplateStudioDlg::ShowFrame() {
    m_labelView->ShowFrame(m_frames[static_cast<std::size_t>(m_selected)], m_reading);
}

studio::TableFields CTemplateStudioDlg::FormLabels() const { return m_labelView->FormLabels(); }

bool CTemplateStudioDlg::SaveLabels() {
    if (m_selected < 0) return false;
    studio::Frame& frame = m_frames[static_cast<std::size_t>(m_selected)];
    const std::string json = LabelsJson(FormLabels());
    studio::TableFields parsed;
    std::string error;
    if (!studio::ParseLabels(json, parsed, error)) {
        SetStatus(tr("Labels not saved: %1").arg(QString::fromStdString(error)));
        return false;
    }
    const fs::path path = fs::path(frame.path).parent_path() / (fs::path(frame.path).stem().string() + ".json");
    std::ofstream out(path, std::ios::trunc);
    out << json << "\n";
    if (!out.flush()) {
        LogWarning(LogCategory::Studio, "cannot write " + path.string());
        SetStatus(tr("Cannot write %1").arg(QString::fromStdString(path.string())));
        return false;
    }
    // A frame labelled with a prompt's screen is no longer cut into pictures, and one labelled
    // back to the table is: the groups are stale once its screen changes.
    if (frame.labels.screen != parsed.screen) m_picturesCurrent = false;
    frame.labels = parsed;
    frame.labelled = true;
    RefreshList();
    SetStatus(tr("Labels saved in %1").arg(QString::fromStdString(path.filename().string())));
    return true;
}

bool CTemplateStudioDlg::LearnPack() {
    int labelled = 0;
    for (const studio::Frame& f : m_frames) labelled += f.labelled ? 1 : 0;
    if (NamedPictures() > 0 && !m_picturesCurrent) GroupPictures();
    const int named = NamedPictures();
    if (labelled == 0 && named == 0) {
        SetStatus(tr("Nothing to learn from yet: name the pictures (or label some frames), then learn."));
        return false;
    }
    std::unique_ptr<studio::LearnReport> report;
    QString unnamed;
    if (named > 0) {
        // The names label every frame they occur in; the frames' own labels add what pictures
        // cannot say (a screen, a badge amount).
        std::vector<studio::Frame> frames;
        for (const studio::Frame& f : m_frames) frames.push_back(CopyOf(f));
        studio::PicturesLearn learnt;
        std::vector<std::string> errors;
        if (!studio::LearnFromPictures(m_pictures, std::move(frames), {}, learnt, errors)) {
            for (const std::string& e : errors) LogWarning(LogCategory::Studio, "learn: " + e);
            SetStatus(tr("Not learnt: %1").arg(QString::fromStdString(errors.empty() ? "the names do not fit the frames"
                                                                                      : errors.front()))
                      + (errors.size() > 1 ? tr(" (and %1 more; see the log)").arg(errors.size() - 1) : QString()));
            return false;
        }
        report = std::make_unique<studio::LearnReport>(std::move(learnt.report));
        if (!learnt.unnamed.empty()) unnamed = tr(" %1 pictures are still unnamed.").arg(learnt.unnamed.size());
    } else {
        // Unlabelled frames give no samples and no misreads; only the labelled ones are named in
        // the manifest.
        report = std::make_unique<studio::LearnReport>(studio::Learn(m_frames, {}));
        std::vector<std::string> names;
        for (const studio::Frame& f : m_frames)
            if (f.labelled) names.push_back(f.name);
        report->manifest.frames = names;
    }
    // The end-of-game panel's edges come from the window, not from frames or names.
    std::vector<const CExtBitmap*> panels;
    for (const CExtBitmap& p : m_panels) panels.push_back(&p);
    studio::LearnPanelEdges(panels, *report);
    m_reading = studio::SetOf(*report);
    m_learnt = std::move(report);
    m_templatesView->ShowLearnt(m_learnt.get());
    const QString source = named > 0 ? tr("%1 named pictures").arg(named) : tr("%1 labelled frames").arg(labelled);
    SetStatus(tr("Learnt %1 of %2 templates from %3; %4 collisions, %5 missing.")
                  .arg(m_learnt->learnt.size())
                  .arg(readmap::Entries().size())
                  .arg(source)
                  .arg(m_learnt->collisions.size())
                  .arg(m_learnt->missing.size()) +
              unnamed);
    if (m_selected >= 0) ShowFrame();
    return true;
}

bool CTemplateStudioDlg::TaughtFrames(std::vector<studio::Frame>& out, std::vector<std::string>& errors) const {
    std::vector<studio::TableFields> labels;
    if (!studio::FrameLabels(m_pictures, m_frames, labels, errors)) return false;
    out.clear();
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        studio::Frame f = CopyOf(m_frames[i]);
        if (i < labels.size()) {
            f.labels = labels[i];
            int count = 0;
            studio::Compare(studio::TableFields{}, f.labels, count);
            f.labelled = count > 0 || f.labels.screen.has_value();
        }
        out.push_back(std::move(f));
    }
    return true;
}

int CTemplateStudioDlg::NamedPictures() const {
    return static_cast<int>(m_pictures.pictures.size()) - m_pictures.Unnamed();
}

std::string CTemplateStudioDlg::PicturesDir() const { return (fs::path(m_frameDir) / "pictures").string(); }

void CTemplateStudioDlg::GroupPictures(bool report) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The names given so far, by the places they were given at.
    using PlaceKey = std::tuple<std::string, std::string, int, int>;
    std::map<PlaceKey, std::string> given;
    for (const studio::Picture& p : m_pictures.pictures)
        if (p.name)
            for (const studio::Seen& s : p.seen) given[{s.frame, s.field, s.index, static_cast<int>(s.part)}] = *p.name;
    studio::GroupOptions options;
    options.templates = m_current;
    m_pictures = studio::GroupPictures(m_frames, options);
    for (studio::Picture& p : m_pictures.pictures)
        for (const studio::Seen& s : p.seen) {
            const auto it = given.find({s.frame, s.field, s.index, static_cast<int>(s.part)});
            if (it == given.end()) continue;
            std::string error;
            if (studio::SetName(m_pictures, p.id, it->second, error)) break;
        }
    studio::SuggestFromNamed(m_pictures);
    m_picturesCurrent = true;
    std::string error;
    if (!m_pictures.pictures.empty() && !studio::WritePictures(PicturesDir(), m_pictures, error))
        LogWarning(LogCategory::Studio, error);
    m_picturesView->ShowPictures(&m_pictures, &m_frames);
    QApplication::restoreOverrideCursor();
    if (report)
        SetStatus(m_pictures.pictures.empty()
                  ? tr("No pictures: record or open frames of the table first.")
                  : tr("%1 distinct pictures in %2 frames, %3 named. Type each one's name (Enter takes the suggestion).")
                        .arg(m_pictures.pictures.size())
                        .arg(m_frames.size())
                        .arg(NamedPictures()));
}

bool CTemplateStudioDlg::NamePicture(int id, const std::optional<std::string>& name, std::string& error) {
    if (!studio::SetName(m_pictures, id, name, error)) return false;
    // Each name suggests itself for the pictures of the same shape (a black 7 after the red one).
    studio::SuggestFromNamed(m_pictures);
    std::string why;
    if (!studio::WritePictures(PicturesDir(), m_pictures, why)) {
        LogWarning(LogCategory::Studio, why);
        SetStatus(tr("The names are not saved: %1").arg(QString::fromStdString(why)));
    }
    return true;
}

studio::CheckReport CTemplateStudioDlg::CheckPack() {
    std::vector<studio::Frame> taught;
    std::vector<std::string> errors;
    const bool names = NamedPictures() > 0 && m_picturesCurrent && TaughtFrames(taught, errors);
    const studio::CheckReport report = studio::Check(m_reading, names ? taught : m_frames);
    m_templatesView->ShowCheck(report);
    SetStatus(tr("Check (%1): fields right %2 of %3; %4 misread.")
                  .arg(m_learnt ? tr("learnt pack") : tr("current pack"))
                  .arg(report.right)
                  .arg(report.total)
                  .arg(report.lines.size()));
    return report;
}

bool CTemplateStudioDlg::CutAnchorAt(const CExtBitmap& window, int x, int y, std::string& error) {
    std::vector<std::uint8_t> bmp;
    int found = 0;
    if (!studio::CutAnchor(window, x, y, bmp, found, error)) {
        SetStatus(tr("Anchor not cut: %1").arg(QString::fromStdString(error)));
        return false;
    }
    m_anchor = std::move(bmp);
    const readmap::Entry& e = readmap::At(readmap::kAnchorImage);
    m_anchorPixels = studio::CutOut(window, x + e.places[0].x, y + e.places[0].y, e.w, e.h).bgr;
    m_areaX = x;
    m_areaY = y;
    // The window captures recorded so far become frames; one where the game is out of view
    // (scrolled away, another page) is dropped.
    int added = 0;
    for (const std::string& path : m_waiting) {
        CExtBitmap capture;
        std::string why;
        if (studio::LoadPicture(path, capture, why) && AddWindowFrame(capture)) ++added;
        std::error_code ec;
        fs::remove(path, ec);
    }
    const bool hadWaiting = !m_waiting.empty();
    m_waiting.clear();
    RefreshList();
    if (m_selected < 0 && !m_frames.empty()) SelectFrame(0);
    if (hadWaiting)
        SetStatus(tr("Anchor cut with the game area at (%1, %2); %3 recorded pictures became frames. Name the "
                     "pictures next.").arg(x).arg(y).arg(added));
    else
        SetStatus(tr("Anchor cut with the game area at (%1, %2); Save as pack writes it.").arg(x).arg(y));
    return true;
}

bool CTemplateStudioDlg::SaveAsPack(const std::string& dir, std::string& error) {
    if (!m_learnt) {
        error = "nothing learnt yet";
        SetStatus(tr("Learn a pack first."));
        return false;
    }
    std::error_code ec;
    const bool occupied = fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec));
    if (occupied && !m_confirm(tr("%1 already exists. Overwrite its templates with the learnt ones?")
                                   .arg(QString::fromStdString(dir)))) {
        error = dir + ": exists, not overwritten";
        SetStatus(tr("Not saved: %1 already exists.").arg(QString::fromStdString(dir)));
        return false;
    }
    studio::PackManifest manifest = m_learnt->manifest;
    manifest.name = fs::path(dir).filename().string();
    manifest.date = studio::NowUtc();
    std::map<int, std::vector<std::uint8_t>> templates = m_learnt->bmps;
    if (!m_anchor.empty()) templates[readmap::kAnchorImage] = m_anchor;
    if (!studio::WritePack(dir, manifest, templates, error)) {
        LogWarning(LogCategory::Studio, error);
        SetStatus(QString::fromStdString(error));
        return false;
    }
    LogInfo(LogCategory::Studio, "pack saved in " + dir);
    SetStatus(tr("Pack saved in %1.").arg(QString::fromStdString(dir)));
    return true;
}

bool CTemplateStudioDlg::UsePack(const std::string& setting, std::string& error) {
    (void)error;
    ProgramOptions options;
    options.Load();
    options.TemplatePack = setting;
    options.Save();
    LogInfo(LogCategory::Studio, "TemplatePack set to " + setting);
    SetStatus(tr("Tavrin reads with the pack \"%1\" from its next start.").arg(QString::fromStdString(setting)));
    return true;
}

}  // namespace tavrin
