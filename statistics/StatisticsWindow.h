#pragma once
// The Statistics window: the bankroll over the hands of this session, of a date range or of
// everything; the sessions; how often the advice was followed, with each departure and what it
// cost; results by starting hand and by true count; insurance; chips won in rounds and
// end-of-game tokens shown apart. Exports the hands and decisions as CSV and the chart as PNG.
//
// It reads the file through a connection of its own while the program may be writing to it.

#include <QDialog>
#include <QString>

#include "statistics/StatisticsData.h"

class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineSeries;
class QTableWidget;

namespace tavrin {

class StatisticsWindow final : public QDialog {
    Q_OBJECT
public:
    enum class Scope { LastSession = 0, DateRange = 1, Everything = 2 };

    // `historyPath`: the history file (it need not exist yet).
    explicit StatisticsWindow(std::string historyPath, QWidget* parent = nullptr);

    // Shows `scope`; for a date range, the days from `from` to `to` (local dates, both included).
    void SetScope(Scope scope);
    void SetDateRange(const QDate& from, const QDate& to);
    // Loads the file again and refreshes every part of the window.
    void Reload();

    // Writes the scope's hands or decisions as CSV, or the chart as a PNG picture. False with a
    // reason in *error on failure.
    bool ExportCsv(bool decisions, const QString& file, QString* error = nullptr);
    bool SaveChartPng(const QString& file, QString* error = nullptr);

    const StatisticsData& Data() const { return m_data; }
    QString LoadError() const { return m_error; }
    QLineSeries* Series() const { return m_series; }

private:
    history::HistoryFilter Filter() const;
    void Fill();
    void ChooseExport(bool decisions);
    void ChoosePng();

    std::string m_path;
    StatisticsData m_data;
    QString m_error;

    QComboBox* m_scope = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_totals = nullptr;
    QLabel* m_advice = nullptr;
    QLabel* m_insurance = nullptr;
    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
    QLineSeries* m_series = nullptr;
    QTableWidget* m_sessions = nullptr;
    QTableWidget* m_departures = nullptr;
    QTableWidget* m_byClass = nullptr;
    QTableWidget* m_byCount = nullptr;
};

}  // namespace tavrin
