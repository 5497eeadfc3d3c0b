#pragma once
// The score graph window: every seat's disc count after each placement (line chart) and now
// (bar chart), with a copy of the filled-cell gauge.

#include <QWidget>

class QChartView;
class QSplitter;
class QToolButton;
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
    QChartView* Chart1 = nullptr;        // line series, one per seat
    QSplitter* Splitter1 = nullptr;
    QChartView* Chart2 = nullptr;        // bar series, one per seat
    TCGauge* CGauge1 = nullptr;

    void ResetScoreGraph();
    void UpdateScoreGraph();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void FormResize();
};
