// The score graph window.

#include "graph/GraphForm.h"

#include "app/MainForm.h"
#include "platform/Controls.h"
#include "platform/Platform.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The pictures of the three buttons (16 x 16): a printer over a line chart, over a bar chart,
// and a door.
QPixmap ButtonPicture(int kind, bool pressed) {
    // Kind 2 draws a door whose panel darkens when pressed. The other kinds draw a printer with a
    // sheet, then a red line (kind 0) or two bars (kind 1). The pressed flag changes only the
    // door.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (kind == 2) {
        p.setPen(QColor(90, 60, 20));
        p.setBrush(pressed ? QColor(150, 110, 50) : QColor(200, 160, 90));
        p.drawRect(3, 1, 9, 14);
        p.setBrush(QColor(60, 40, 10));
        p.drawEllipse(QPoint(10, 8), 1, 1);
        return pixmap;
    }
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(3, 0, 9, 6); // the paper
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(0, 6, 15, 6); // the printer
    p.setBrush(Qt::white);
    p.drawRect(3, 10, 9, 5);
    if (kind == 0) {
        p.setPen(QPen(QColor(200, 0, 0), 1));
        p.drawLine(4, 14, 7, 11);
        p.drawLine(7, 11, 11, 13);
    } else {
        p.fillRect(5, 12, 2, 3, QColor(0, 0, 200));
        p.fillRect(8, 11, 2, 4, QColor(200, 0, 0));
    }
    return pixmap;
}

// Each button is 23 x 22 at height 8 in the 41-pixel panel. The pressed picture serves as the
// icon's Active mode.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, int x, int kind) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setGeometry(x, 8, 23, 22);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QIcon icon(ButtonPicture(kind, false));
    icon.addPixmap(ButtonPicture(kind, true), QIcon::Active);
    button->setIcon(icon);
    return button;
}

// 2D, no title, a white background, the plot area not filled.
QChartView* MakeChart(QWidget* parent, const char* name) {
    auto* chart = new QChart();
    chart->setTitle(QString());
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(false);
    // With animation off, each update shows at once instead of animating every point that is
    // appended.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    // A name too long for the legend's share of the chart is shortened; the whole of it shows
    // as a tooltip.
    chart->legend()->setShowToolTips(true);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// An axis of whole numbers from 0 to at least `top`, with at most about ten ticks, each on a
// whole number.
void FitCountAxis(QValueAxis* axis, int top) {
    // Takes the first step whose ten ticks reach top. For top 37: 1 and 2 fall short, 5 fits, so
    // end is (37 + 4) / 5 * 5 = 40 and the ticks fall every 5. Past 10000 the step stays 1000,
    // giving more than ten ticks.
    int step = 1;
    for (const int candidate : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}) {
        step = candidate;
        if (top <= 10 * candidate)
            break;
    }
    // The max gives an empty or all-zero chart, or a top of -1 from lines with no points, the
    // range 0 to one step.
    const int end = std::max(step, (top + step - 1) / step * step);
    axis->setRange(0, end);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
}
} // namespace

TGraphForm::TGraphForm(TMainForm* mainForm) : QWidget(mainForm, Qt::Window), MainForm(mainForm) {
    setObjectName(QStringLiteral("GraphForm"));
    setWindowTitle(QStringLiteral("Игра"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    SpeedButton1 = MakeSpeedButton(Panel1, "SpeedButton1", 8, 0);
    SpeedButton3 = MakeSpeedButton(Panel1, "SpeedButton3", 31, 1);
    SpeedButton2 = MakeSpeedButton(Panel1, "SpeedButton2", 54, 2);
    // The buttons sit left to right as SpeedButton1, SpeedButton3, SpeedButton2, and each click
    // goes through RunHandler.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { RunHandler([this] { SpeedButton1Click(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { RunHandler([this] { SpeedButton3Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { RunHandler([this] { SpeedButton2Click(); }); });

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Chart1 = MakeChart(Splitter1, "Chart1");
    Chart2 = MakeChart(Splitter1, "Chart2");
    Splitter1->addWidget(Chart1);
    Splitter1->addWidget(Chart2);

    // These axes are made once and stay on their charts; removeAllSeries deletes only series, so
    // every new series attaches to the same axes.
    lineX_ = new QValueAxis();
    lineX_->setLabelFormat(QStringLiteral("%d"));
    lineY_ = new QValueAxis();
    lineY_->setLabelFormat(QStringLiteral("%d"));
    Chart1->chart()->addAxis(lineX_, Qt::AlignBottom);
    Chart1->chart()->addAxis(lineY_, Qt::AlignLeft);
    // A single blank category puts every seat's one bar side by side in one group.
    auto* barX = new QBarCategoryAxis();
    barX->append(QStringLiteral(" "));
    barY_ = new QValueAxis();
    barY_->setLabelFormat(QStringLiteral("%d"));
    Chart2->chart()->addAxis(barX, Qt::AlignBottom);
    Chart2->chart()->addAxis(barY_, Qt::AlignLeft);
    // With no series yet, all three axes start at 0 to 1.
    FitAxes();

    CGauge1 = new TCGauge(this);
    CGauge1->setObjectName(QStringLiteral("CGauge1"));
    CGauge1->setFixedHeight(18);

    layout->addWidget(Panel1);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(CGauge1);
    resize(639, 495);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Series i takes its colour from the colour table slot PlayerColors[i] and its name from line i of
// the main window's player list, so that list must be filled before this runs.
void TGraphForm::ResetScoreGraph() {
    QChart* chart = Chart1->chart();
    chart->removeAllSeries();
    for (int i = 0; i < MainForm->PlayerCount; ++i) {
        auto* series = new QLineSeries();
        QPen pen(ToQColor(MainForm->PlayerColors[static_cast<size_t>(i)].Color));
        pen.setWidth(2);
        series->setPen(pen);
        const QListWidgetItem* line = MainForm->ListBox1->item(i);
        series->setName(line != nullptr ? line->text() : QString());
        chart->addSeries(series);
        series->attachAxis(lineX_);
        series->attachAxis(lineY_);
    }
    UpdateScoreGraph();
}

void TGraphForm::UpdateScoreGraph() {
    const QList<QAbstractSeries*> lines = Chart1->chart()->series();
    // Only a game in progress, prepared by ResetScoreGraph, is plotted.
    if (!MainForm->Board || lines.size() != MainForm->PlayerCount)
        return;
    for (int i = 0; i < MainForm->PlayerCount; ++i) {
        auto* series = static_cast<QLineSeries*>(lines[i]);
        // The x value is the series' current point count, so the points are numbered 0, 1, 2, and
        // so on. After a reset, point 0 holds the starting count.
        series->append(series->count(), MainForm->CountDiscs(i));
    }

    QChart* bars = Chart2->chart();
    // The old bar series is deleted and a new one attaches to the category axis and barY_, which
    // remain on the chart.
    bars->removeAllSeries();
    auto* series = new QBarSeries();
    for (int i = 0; i < MainForm->PlayerCount; ++i) {
        const QListWidgetItem* line = MainForm->ListBox1->item(i);
        auto* set = new QBarSet(line != nullptr ? line->text() : QString());
        set->setColor(ToQColor(MainForm->PlayerColors[static_cast<size_t>(i)].Color));
        set->setBorderColor(Qt::black);
        set->append(MainForm->CountDiscs(i));
        series->append(set);
    }
    bars->addSeries(series);
    for (QAbstractAxis* axis : bars->axes())
        series->attachAxis(axis);
    // The legend sizes itself anew for the new names.
    bars->legend()->hide();
    bars->legend()->show();
    FitAxes();
}

// The x axis reaches the last point index. For example, 3 points give top 2, step 1 and range 0 to
// 2. The line y axis reaches the highest count ever plotted, and the bar axis the highest current
// count. Each bar set holds exactly one value, its set->at(0).
void TGraphForm::FitAxes() {
    int points = 0;
    int top = 0;
    for (QAbstractSeries* s : Chart1->chart()->series()) {
        const auto* series = static_cast<QLineSeries*>(s);
        points = std::max(points, static_cast<int>(series->count()));
        for (const QPointF& p : series->points())
            top = std::max(top, static_cast<int>(p.y()));
    }
    FitCountAxis(lineX_, points - 1);
    FitCountAxis(lineY_, top);
    int barTop = 0;
    for (QAbstractSeries* s : Chart2->chart()->series())
        for (QBarSet* set : static_cast<QBarSeries*>(s)->barSets())
            barTop = std::max(barTop, static_cast<int>(set->at(0)));
    FitCountAxis(barY_, barTop);
}

// Scales the view to the page, keeping its aspect ratio, and places it at the page's top-left.
// setWindow maps the widget's own coordinates onto that scaled viewport, so render draws the whole
// chart. The on-screen view is repainted after the dialog closes.
void TGraphForm::PrintPreview(QChartView* view) {
    QPrintPreviewDialog preview(this);
    preview.setWindowModality(Qt::ApplicationModal);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [view](QPrinter* printer) {
        QPainter painter(printer);
        const QRect page = painter.viewport();
        QSize size = view->size();
        size.scale(page.size(), Qt::KeepAspectRatio);
        painter.setViewport(page.x(), page.y(), size.width(), size.height());
        painter.setWindow(view->rect());
        view->render(&painter);
    });
    preview.exec();
    view->update();
}

void TGraphForm::SpeedButton1Click() { PrintPreview(Chart1); }

void TGraphForm::SpeedButton3Click() { PrintPreview(Chart2); }

void TGraphForm::SpeedButton2Click() { hide(); }

void TGraphForm::FormShow() { FormResize(); }

// The line chart takes three fifths of the window's outer width; the bar chart the rest.
void TGraphForm::FormResize() {
    // The outer width includes the frame, while the rest uses the inner width less the handle. For
    // example, outer 650 and inner 639 give 390 and 639 - 390 - 3 = 246.
    const int outer = frameGeometry().width();
    const int first = static_cast<int>(outer * 3 * 0.2);
    const int rest = std::max(0, width() - first - Splitter1->handleWidth());
    Splitter1->setSizes({first, rest});
}

// The split is set on showing as well as on each resize, after Qt's own handling of the event.
void TGraphForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RunHandler([this] { FormShow(); });
}

void TGraphForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RunHandler([this] { FormResize(); });
}
