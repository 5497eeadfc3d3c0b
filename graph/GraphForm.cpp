#include "graph/GraphForm.h"

#include "app/MainForm.h"
#include "platform/Controls.h"

#include <QChartView>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

// Skeleton: components exist; the charts are filled in with the graph's work.
TGraphForm::TGraphForm(TMainForm* mainForm) : QWidget(mainForm, Qt::Window), MainForm(mainForm) {
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton3 = new QToolButton(Panel1);
    SpeedButton2 = new QToolButton(Panel1);
    Splitter1 = new QSplitter(this);
    Chart1 = new QChartView(Splitter1);
    Chart2 = new QChartView(Splitter1);
    CGauge1 = new TCGauge(this);
    layout->addWidget(Panel1);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(CGauge1);
    resize(639, 495);
}

void TGraphForm::ResetScoreGraph() {}
void TGraphForm::UpdateScoreGraph() {}
void TGraphForm::SpeedButton1Click() {}
void TGraphForm::SpeedButton2Click() { hide(); }
void TGraphForm::SpeedButton3Click() {}
void TGraphForm::FormResize() {}
