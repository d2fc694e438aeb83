#include "statistics/StatisticsWindow.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "history/Csv.h"

namespace tavrin {
namespace {

// Departures listed in the window; the CSV export has them all.
constexpr int kMaxDepartureRows = 2000;

QString Signed(int n) { return n > 0 ? QStringLiteral("+%1").arg(n) : QString::number(n); }

QString LocalTime(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString Duration(std::int64_t ms) {
    const qint64 minutes = ms / 60000;
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QTableWidget* MakeTable(const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void SetRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c + 1 < cells.size()) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, c, item);
    }
}

QString MoveName(char letter) {
    switch (letter) {
        case 'H': return QStringLiteral("Hit");
        case 'S': return QStringLiteral("Stand");
        case 'D': return QStringLiteral("Double");
        case 'P': return QStringLiteral("Split");
        case 'U': return QStringLiteral("Sleeve");
        default: return QStringLiteral("?");
    }
}

}  // namespace

StatisticsWindow::StatisticsWindow(std::string historyPath, QWidget* parent)
    : QDialog(parent), m_path(std::move(historyPath)) {
    setWindowTitle(tr("Statistics"));
    setObjectName(QStringLiteral("statisticsWindow"));
    resize(820, 640);

    m_scope = new QComboBox;
    m_scope->addItems({tr("This session"), tr("Date range"), tr("All sessions")});
    m_from = new QDateEdit(QDate::currentDate().addDays(-30));
    m_to = new QDateEdit(QDate::currentDate());
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(new QLabel(tr("Show:")));
    scopeRow->addWidget(m_scope);
    scopeRow->addWidget(new QLabel(tr("from")));
    scopeRow->addWidget(m_from);
    scopeRow->addWidget(new QLabel(tr("to")));
    scopeRow->addWidget(m_to);
    scopeRow->addStretch(1);

    m_totals = new QLabel;
    m_advice = new QLabel;
    m_insurance = new QLabel;
    for (QLabel* label : {m_totals, m_advice, m_insurance}) label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_series = new QLineSeries;
    m_series->setName(tr("Chips won in rounds"));
    m_chart = new QChart;
    m_chart->addSeries(m_series);
    m_chart->legend()->hide();
    m_chart->setTitle(tr("Bankroll over hands"));
    auto* axisX = new QValueAxis;
    axisX->setTitleText(tr("Hand"));
    axisX->setLabelFormat(QStringLiteral("%d"));
    auto* axisY = new QValueAxis;
    axisY->setTitleText(tr("Chips"));
    axisY->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(axisX, Qt::AlignBottom);
    m_chart->addAxis(axisY, Qt::AlignLeft);
    m_series->attachAxis(axisX);
    m_series->attachAxis(axisY);
    m_chartView = new QChartView(m_chart);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(260);

    m_sessions = MakeTable({tr("Session"), tr("Started"), tr("Hands"), tr("Net"), tr("Best win"), tr("Games"),
                            tr("Tokens"), tr("Time played")});
    m_departures = MakeTable({tr("Hand"), tr("Cards"), tr("Advised"), tr("Played"), tr("Cost"), tr("Advice")});
    m_byClass = MakeTable({tr("Starting hand"), tr("Hands"), tr("Net")});
    m_byCount = MakeTable({tr("True count"), tr("Hands"), tr("Net")});
    auto* tabs = new QTabWidget;
    tabs->addTab(m_sessions, tr("Sessions"));
    tabs->addTab(m_departures, tr("Departures from the advice"));
    tabs->addTab(m_byClass, tr("By starting hand"));
    tabs->addTab(m_byCount, tr("By true count"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* exportHands = buttons->addButton(tr("Export hands..."), QDialogButtonBox::ActionRole);
    QPushButton* exportDecisions = buttons->addButton(tr("Export decisions..."), QDialogButtonBox::ActionRole);
    QPushButton* savePng = buttons->addButton(tr("Save chart..."), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(exportHands, &QPushButton::clicked, this, [this] { ChooseExport(false); });
    connect(exportDecisions, &QPushButton::clicked, this, [this] { ChooseExport(true); });
    connect(savePng, &QPushButton::clicked, this, [this] { ChoosePng(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(scopeRow);
    layout->addWidget(m_totals);
    layout->addWidget(m_chartView, 3);
    layout->addWidget(m_advice);
    layout->addWidget(m_insurance);
    layout->addWidget(tabs, 2);
    layout->addWidget(buttons);

    connect(m_scope, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
    connect(m_from, &QDateEdit::dateChanged, this, [this] {
        if (m_scope->currentIndex() == static_cast<int>(Scope::DateRange)) Reload();
    });
    connect(m_to, &QDateEdit::dateChanged, this, [this] {
        if (m_scope->currentIndex() == static_cast<int>(Scope::DateRange)) Reload();
    });
    Reload();
}

void StatisticsWindow::SetScope(Scope scope) {
    if (m_scope->currentIndex() == static_cast<int>(scope)) Reload();
    else m_scope->setCurrentIndex(static_cast<int>(scope));  // reloads
}

void StatisticsWindow::SetDateRange(const QDate& from, const QDate& to) {
    const QSignalBlocker a(m_from), b(m_to);
    m_from->setDate(from);
    m_to->setDate(to);
    if (m_scope->currentIndex() == static_cast<int>(Scope::DateRange)) Reload();
}

history::HistoryFilter StatisticsWindow::Filter() const {
    history::HistoryFilter filter;
    switch (static_cast<Scope>(m_scope->currentIndex())) {
        case Scope::LastSession:
            // The newest session that played; -1 selects nothing when there is none yet.
            filter.sessionId = m_data.lastSessionId != 0 ? m_data.lastSessionId : -1;
            break;
        case Scope::DateRange:
            filter.fromMs = QDateTime(m_from->date(), QTime(0, 0)).toMSecsSinceEpoch();
            filter.toMs = QDateTime(m_to->date().addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
            break;
        case Scope::Everything: break;
    }
    return filter;
}

void StatisticsWindow::Reload() {
    std::string error;
    StatisticsData data;
    const bool lastSession = static_cast<Scope>(m_scope->currentIndex()) == Scope::LastSession;
    if (LoadStatistics(m_path, Filter(), data, error, lastSession)) {
        m_data = std::move(data);
        m_error.clear();
    } else {
        m_data = StatisticsData{};
        m_error = QString::fromStdString(error);
    }
    m_from->setEnabled(m_scope->currentIndex() == static_cast<int>(Scope::DateRange));
    m_to->setEnabled(m_scope->currentIndex() == static_cast<int>(Scope::DateRange));
    Fill();
}

void StatisticsWindow::Fill() {
    const history::Summary& s = m_data.summary;
    if (!m_error.isEmpty()) {
        m_totals->setText(tr("The hand history cannot be read: %1").arg(m_error));
    } else {
        m_totals->setText(tr("<b>Hands:</b> %1 &nbsp; <b>Chips won in rounds:</b> %2 (best hand %3) &nbsp; "
                             "<b>End-of-game tokens:</b> %4 over %5 games")
                              .arg(s.hands)
                              .arg(Signed(s.net))
                              .arg(s.bestWin)
                              .arg(s.tokens)
                              .arg(s.games));
    }
    QString advice = tr("<b>Advice followed:</b> %1 of %2 decisions").arg(s.followed).arg(s.decisions);
    if (s.decisions > 0) advice += QStringLiteral(" (%1%)").arg(100.0 * s.followed / s.decisions, 0, 'f', 1);
    if (!s.departures.empty())
        advice += tr("; %1 departures cost %2 chips in hands lost").arg(s.departures.size()).arg(s.departureCost);
    if (s.unknownMoves > 0) advice += tr("; %1 moves not seen").arg(s.unknownMoves);
    m_advice->setText(advice);
    m_insurance->setText(tr("<b>Insurance:</b> offered %1, taken %2, net %3")
                             .arg(s.insuranceOffered)
                             .arg(s.insuranceTaken)
                             .arg(Signed(s.insuranceNet)));

    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(m_data.curve.size()));
    int lo = 0, hi = 0;
    for (const CurvePoint& p : m_data.curve) {
        points.append(QPointF(p.hand, p.net));
        lo = std::min(lo, p.net);
        hi = std::max(hi, p.net);
    }
    m_series->replace(points);
    const int margin = std::max(10, (hi - lo) / 10);
    auto* axisX = qobject_cast<QValueAxis*>(m_chart->axes(Qt::Horizontal).value(0));
    auto* axisY = qobject_cast<QValueAxis*>(m_chart->axes(Qt::Vertical).value(0));
    if (axisX) axisX->setRange(0, std::max(1, m_data.curve.empty() ? 1 : m_data.curve.back().hand));
    if (axisY) axisY->setRange(lo - margin, hi + margin);

    m_sessions->setRowCount(static_cast<int>(m_data.sessions.size()));
    for (int r = 0; r < m_sessions->rowCount(); ++r) {
        const history::SessionTotals& t = m_data.sessions[static_cast<std::size_t>(r)];
        SetRow(m_sessions, r,
               {QString::number(t.id), LocalTime(t.startedAt), QString::number(t.hands), Signed(t.net),
                QString::number(t.bestWin), QString::number(t.games), QString::number(t.tokens),
                Duration(t.lastHand - t.firstHand)});
    }
    const int departures = std::min<int>(kMaxDepartureRows, static_cast<int>(s.departures.size()));
    m_departures->setRowCount(departures);
    for (int r = 0; r < departures; ++r) {
        const history::Departure& d = s.departures[static_cast<std::size_t>(r)];
        SetRow(m_departures, r,
               {QString::number(d.handSeq), QString::fromStdString(d.cardsInView), MoveName(d.advice),
                MoveName(d.move), QString::number(d.cost), QString::fromStdString(d.reason)});
    }
    auto fillGroups = [](QTableWidget* table, const std::vector<history::GroupRow>& rows) {
        table->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < table->rowCount(); ++r) {
            const history::GroupRow& g = rows[static_cast<std::size_t>(r)];
            SetRow(table, r, {QString::fromStdString(g.name), QString::number(g.hands), Signed(g.net)});
        }
    };
    fillGroups(m_byClass, s.byClass);
    fillGroups(m_byCount, s.byTrueCount);
}

bool StatisticsWindow::ExportCsv(bool decisions, const QString& file, QString* error) {
    history::HistoryDb db;
    history::OpenOptions options;
    options.create = false;
    options.setAsideDamaged = false;
    const history::OpenResult opened = db.Open(m_path, options);
    std::string why;
    std::vector<history::HandRow> hands;
    std::vector<history::DecisionRow> rows;
    if (opened.ok) {
        const bool loaded = decisions ? history::LoadDecisions(db, Filter(), rows, why)
                                      : history::LoadHands(db, Filter(), hands, why);
        if (!loaded) {
            if (error) *error = QString::fromStdString(why);
            return false;
        }
    } else if (opened.error != history::DbError::Missing) {
        if (error) *error = QString::fromStdString(opened.message);
        return false;
    }
    const std::string csv = decisions ? history::DecisionsCsv(rows) : history::HandsCsv(hands);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size())) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

bool StatisticsWindow::SaveChartPng(const QString& file, QString* error) {
    const QPixmap picture = m_chartView->grab();
    if (picture.isNull() || !picture.save(file, "PNG")) {
        if (error) *error = tr("cannot write %1").arg(file);
        return false;
    }
    return true;
}

void StatisticsWindow::ChooseExport(bool decisions) {
    const QString file = QFileDialog::getSaveFileName(this, decisions ? tr("Export decisions") : tr("Export hands"),
                                                      decisions ? QStringLiteral("decisions.csv")
                                                                : QStringLiteral("hands.csv"),
                                                      tr("CSV files (*.csv)"));
    if (file.isEmpty()) return;
    QString error;
    if (!ExportCsv(decisions, file, &error)) QMessageBox::warning(this, tr("Export"), error);
}

void StatisticsWindow::ChoosePng() {
    const QString file = QFileDialog::getSaveFileName(this, tr("Save chart"), QStringLiteral("bankroll.png"),
                                                      tr("PNG pictures (*.png)"));
    if (file.isEmpty()) return;
    QString error;
    if (!SaveChartPng(file, &error)) QMessageBox::warning(this, tr("Save chart"), error);
}

}  // namespace tavrin
