#include "studiowin/CStudioTemplatesView.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTableWidget>

#include "studiowin/StudioImage.h"

namespace tavrin {
namespace {
constexpr int kPixelZoom = 8;
}  // namespace

CStudioTemplatesView::CStudioTemplatesView(QWidget* parent) : QWidget(parent) {
    auto* tl = new QGridLayout(this);
    m_templates = new QTableWidget(0, 5);
    m_templates->setObjectName(QStringLiteral("templates"));
    m_templates->setHorizontalHeaderLabels({tr("Template"), tr("State"), tr("Samples"), tr("Tolerance"), tr("Nearest rival")});
    m_templates->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_templates->setSelectionMode(QAbstractItemView::SingleSelection);
    m_templates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_templates->horizontalHeader()->setStretchLastSection(true);
    m_templates->verticalHeader()->setVisible(false);
    m_templates->verticalHeader()->setDefaultSectionSize(m_templates->fontMetrics().height() + 6);
    tl->addWidget(m_templates, 0, 0, 2, 1);
    m_templatePicture = new QLabel;
    m_templatePicture->setObjectName(QStringLiteral("templateView"));
    m_templatePicture->setMinimumSize(200, 200);
    m_templatePicture->setAlignment(Qt::AlignCenter);
    tl->addWidget(m_templatePicture, 0, 1);
    m_templateInfo = new QLabel;
    m_templateInfo->setWordWrap(true);
    m_templateInfo->setMinimumWidth(260);
    m_templateInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    tl->addWidget(m_templateInfo, 1, 1);
    tl->addWidget(new QLabel(tr("Frames the pack misreads:")), 2, 0, 1, 2);
    m_misreads = new QListWidget;
    m_misreads->setObjectName(QStringLiteral("misreads"));
    m_misreads->setMaximumHeight(160);
    tl->addWidget(m_misreads, 3, 0, 1, 2);
    tl->setColumnStretch(0, 1);
    tl->setRowStretch(0, 1);
    connect(m_templates, &QTableWidget::currentCellChanged, this, [this](int row) { ShowTemplate(row); });
}

void CStudioTemplatesView::ShowLearnt(const studio::LearnReport* report) {
    m_learnt = report;
    m_templates->setRowCount(0);
    if (!m_learnt) return;
    auto addRow = [this](const QStringList& cells, int reportIndex) {
        const int row = m_templates->rowCount();
        m_templates->insertRow(row);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, reportIndex);
            m_templates->setItem(row, c, item);
        }
    };
    int index = 0;
    auto addReports = [&](const std::vector<studio::TemplateReport>& list, const QString& state) {
        for (const studio::TemplateReport& t : list)
            addRow({QString::fromStdString(t.name), state, QString::number(t.samples), QString::number(t.tolerance, 'f', 1),
                    t.rival >= 0 ? QStringLiteral("%1 (%2)").arg(QString::fromStdString(t.rivalName)).arg(t.rival, 0, 'f', 1)
                                 : QString::fromStdString(t.rivalName)},
                   index++);
    };
    addReports(m_learnt->learnt, tr("learnt"));
    addReports(m_learnt->collisions, tr("collision"));
    auto addTexts = [&](const std::vector<std::string>& list, const QString& state) {
        for (const std::string& s : list) {
            const auto colon = s.find(':');
            addRow({QString::fromStdString(s.substr(0, colon)), state, QString(), QString(),
                    QString::fromStdString(colon == std::string::npos ? std::string() : s.substr(colon + 1))},
                   -1);
        }
    };
    addTexts(m_learnt->tooFew, tr("too few"));
    addTexts(m_learnt->missing, tr("missing"));
    m_templates->resizeColumnsToContents();
    if (m_templates->rowCount() > 0) m_templates->selectRow(0);
}

void CStudioTemplatesView::ShowCheck(const studio::CheckReport& report) {
    m_misreads->clear();
    for (const std::string& line : report.lines) m_misreads->addItem(QString::fromStdString(line));
}

void CStudioTemplatesView::ShowTemplate(int row) {
    m_templatePicture->clear();
    m_templateInfo->clear();
    if (!m_learnt || row < 0 || row >= m_templates->rowCount()) return;
    const int index = m_templates->item(row, 0)->data(Qt::UserRole).toInt();
    if (index < 0) {
        m_templateInfo->setText(m_templates->item(row, 0)->text() + QStringLiteral(": ") + m_templates->item(row, 4)->text());
        return;
    }
    const std::size_t learnt = m_learnt->learnt.size();
    const studio::TemplateReport& t = static_cast<std::size_t>(index) < learnt
                                          ? m_learnt->learnt[static_cast<std::size_t>(index)]
                                          : m_learnt->collisions[static_cast<std::size_t>(index) - learnt];
    const studio::Cut& cut = t.built.picture;
    const QImage img = studiowin::Magnified(cut.w, cut.h, cut.bgr, kPixelZoom, t.built.masked);
    if (!img.isNull()) m_templatePicture->setPixmap(QPixmap::fromImage(img));
    QString info = tr("%1 (id %2)\n%3 samples; %4 of %5 pixels masked\nown samples within %6; tolerance %7")
                       .arg(QString::fromStdString(t.name))
                       .arg(t.id)
                       .arg(t.samples)
                       .arg(t.masked)
                       .arg(cut.w * cut.h)
                       .arg(t.own, 0, 'f', 1)
                       .arg(t.tolerance, 0, 'f', 1);
    info += t.rival >= 0 ? tr("\nnearest rival: %1 at %2").arg(QString::fromStdString(t.rivalName)).arg(t.rival, 0, 'f', 1)
                         : tr("\nno rival known");
    if (t.collision) info += tr("\ncollision: label or record more frames showing both");
    m_templateInfo->setText(info);
}

}  // namespace tavrin
