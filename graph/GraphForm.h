#pragma once
// The score graph window: every seat's disc count after each placement (line chart) and now
// (bar chart), with a copy of the filled-cell gauge.

#include <QWidget>

class QChart;
class QChartView;
class QSplitter;
class QToolButton;
class QValueAxis;
class TCGauge;
class TMainForm;

class TGraphForm : public QWidget {
    Q_OBJECT
public:
    explicit TGraphForm(TMainForm* mainForm);

    TMainForm* MainForm;

    QWidget* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // print preview of Chart1
    QToolButton* SpeedButton3 = nullptr; // print preview of Chart2
    QToolButton* SpeedButton2 = nullptr; // close
    // One line series per seat: its disc count after every placement since the start.
    QChartView* Chart1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    // The disc counts now: one bar series holding one bar set per seat (one bar each, in the
    // seat's colour, named by its player-list line), made afresh at every update.
    QChartView* Chart2 = nullptr;
    TCGauge* CGauge1 = nullptr;

    // A new game: one empty line series per seat, then the starting counts.
    void ResetScoreGraph();
    // After every placement applied to the board: a point per seat, the bars anew.
    void UpdateScoreGraph();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void FormShow();
    void FormResize();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PrintPreview(QChartView* view);
    void FitAxes();

    QValueAxis* lineX_ = nullptr;
    QValueAxis* lineY_ = nullptr;
    QValueAxis* barY_ = nullptr;
};
