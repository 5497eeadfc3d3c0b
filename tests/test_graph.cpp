// The score graph window: its layout, the line chart built at game start and extended by every
// placement, the bar chart rebuilt at every update, the print previews and hiding.

#include "UiTestKit.h"

#include "app/Instance.h"
#include "app/MainForm.h"
#include "graph/GraphForm.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

#include <memory>

class TestGraph : public QObject {
    Q_OBJECT

    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<DorvexInstance> app;
    TMainForm* main = nullptr;
    TGraphForm* graph = nullptr;

    QList<QLineSeries*> Lines() const {
        QList<QLineSeries*> lines;
        for (QAbstractSeries* s : graph->Chart1->chart()->series()) {
            auto* line = qobject_cast<QLineSeries*>(s);
            lines << line;
        }
        return lines;
    }

    // Seats with these names, the player list, and the starting position of a new game.
    void StartGame(int width, int height, const QStringList& names) {
        main->ClearPlayers();
        main->ListBox1->clear();
        for (const QString& name : names) {
            const Player& seat = main->AddPlayer(name, main->Players.size() > 0);
            main->ListBox1->addItem(TMainForm::SeatLine(seat));
        }
        main->PlayerCount = static_cast<int>(names.size());
        main->BoardWidth = width;
        main->BoardHeight = height;
        main->NewGame();
    }

    // The next seat after `player` that can place makes its first legal placement, and the
    // window is updated as after every placement. Returns false when nobody can place.
    bool PlaceNext(int& player) {
        for (int tries = 0; tries < main->PlayerCount; ++tries) {
            player = (player + 1) % main->PlayerCount;
            for (int c = 0; c < main->BoardWidth; ++c)
                for (int r = 0; r < main->BoardHeight; ++r)
                    if (main->IsLegalMove(main->Board.get(), player, c, r)) {
                        main->ApplyMove(main->Board.get(), player, c, r);
                        main->UpdatePlayerList();
                        graph->UpdateScoreGraph();
                        return true;
                    }
        }
        return false;
    }

    std::vector<int> Counts() const {
        std::vector<int> counts;
        for (int i = 0; i < main->PlayerCount; ++i)
            counts.push_back(main->CountDiscs(i));
        return counts;
    }

    // The bar chart: one bar per seat with its count now, its colour and its player-list line.
    void CheckBars() {
        const QList<QAbstractSeries*> series = graph->Chart2->chart()->series();
        QCOMPARE(series.size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(series[0]);
        QVERIFY(bars != nullptr);
        QCOMPARE(bars->count(), main->PlayerCount);
        for (int i = 0; i < main->PlayerCount; ++i) {
            QBarSet* set = bars->barSets()[i];
            QCOMPARE(set->count(), 1);
            QCOMPARE(set->at(0), qreal(main->CountDiscs(i)));
            QCOMPARE(set->color(), ToQColor(main->PlayerColors[static_cast<size_t>(i)].Color));
            QCOMPARE(set->label(), main->ListBox1->item(i)->text());
        }
    }

private slots:
    void init() {
        boxes = std::make_unique<BoxRecorder>();
        app = std::make_unique<DorvexInstance>();
        main = app->MainForm;
        graph = app->GraphForm;
        main->N15Click();
    }

    void cleanup() {
        app.reset();
        boxes.reset();
    }

    void emptyBeforeAnyGame() {
        QVERIFY(!graph->isVisible());
        QVERIFY(graph->Chart1->chart()->series().isEmpty());
        QVERIFY(graph->Chart2->chart()->series().isEmpty());
        // Nothing to plot between games.
        graph->UpdateScoreGraph();
        QVERIFY(graph->Chart1->chart()->series().isEmpty());
        QVERIFY(graph->Chart2->chart()->series().isEmpty());
        main->ViewGraphExecute();
        QVERIFY(graph->isVisible());
        QVERIFY(graph->Chart1->chart()->series().isEmpty());
    }

    void layout() {
        QCOMPARE(graph->Panel1->height(), 41);
        const QList<QToolButton*> buttons{graph->SpeedButton1, graph->SpeedButton3, graph->SpeedButton2};
        for (int i = 0; i < buttons.size(); ++i) {
            QToolButton* button = buttons[i];
            QCOMPARE(button->parentWidget(), graph->Panel1);
            QCOMPARE(button->geometry(), QRect(8 + 23 * i, 8, 23, 22));
            QVERIFY(button->autoRaise());
            QVERIFY(button->text().isEmpty());
            QVERIFY(button->toolTip().isEmpty());
            QVERIFY(!button->icon().isNull());
        }
        QCOMPARE(graph->Splitter1->widget(0), graph->Chart1);
        QCOMPARE(graph->Splitter1->widget(1), graph->Chart2);
        QCOMPARE(graph->Splitter1->handleWidth(), 3);
        QCOMPARE(graph->CGauge1->height(), 18);
        for (QChartView* view : {graph->Chart1, graph->Chart2}) {
            QVERIFY(view->chart()->title().isEmpty());
            QVERIFY(!view->chart()->isPlotAreaBackgroundVisible());
        }
    }

    // Shown maximised without blocking; the line chart takes three fifths of the outer width
    // on every show and resize; the close button only hides.
    void showResizeAndHide() {
        main->ViewGraphExecute();
        QVERIFY(graph->isVisible());
        QVERIFY(graph->isMaximized());
        QVERIFY(!graph->isModal());
        QCOMPARE(graph->Chart1->width(), static_cast<int>(graph->frameGeometry().width() * 3 * 0.2));
        graph->showNormal();
        graph->resize(900, 500);
        QCOMPARE(graph->Chart1->width(), static_cast<int>(graph->frameGeometry().width() * 3 * 0.2));
        QCOMPARE(graph->Chart1->width() + graph->Splitter1->handleWidth() + graph->Chart2->width(), graph->width());
        graph->SpeedButton2->click();
        QVERIFY(!graph->isVisible());
    }

    void startOfGame() {
        StartGame(10, 10, {"Ann", "Bob", "Cid"});
        const QList<QLineSeries*> lines = Lines();
        QCOMPARE(lines.size(), 3);
        const QStringList titles{"Ann(red)", "Bob(yellow)", "Cid(lime)"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(lines[i] != nullptr);
            QCOMPARE(lines[i]->count(), 1);
            QCOMPARE(lines[i]->at(0), QPointF(0, main->CountDiscs(i)));
            QVERIFY(lines[i]->at(0).y() > 0);
            QCOMPARE(lines[i]->pen().width(), 2);
            QCOMPARE(lines[i]->color(), ToQColor(main->PlayerColors[static_cast<size_t>(i)].Color));
            QCOMPARE(lines[i]->name(), titles[i]);
        }
        CheckBars();
    }

    void placementsAddPoints() {
        StartGame(8, 8, {"Ann", "Bob"});
        std::vector<std::vector<int>> expected{Counts()};
        int player = -1;
        for (int move = 0; move < 7; ++move) {
            QVERIFY(PlaceNext(player));
            expected.push_back(Counts());
            CheckBars();
        }
        const QList<QLineSeries*> lines = Lines();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(lines[i]->count(), 8);
            for (int x = 0; x < 8; ++x)
                QCOMPARE(lines[i]->at(x), QPointF(x, expected[static_cast<size_t>(x)][static_cast<size_t>(i)]));
        }
        // The line titles stay those of game start; the bars follow the player list, which by
        // now shows the counts too.
        QCOMPARE(lines[0]->name(), QStringLiteral("Ann(red)"));
        QCOMPARE(main->ListBox1->item(0)->text(), QStringLiteral("Ann(red) %1").arg(main->CountDiscs(0)));
    }

    // Every seat gets a point per placement, also a seat that is skipped.
    void allSeriesGrowTogether() {
        StartGame(6, 6, {"A", "B", "C", "D"});
        int player = -1;
        int placements = 0;
        while (placements < 40 && PlaceNext(player))
            ++placements;
        QVERIFY(placements > 0);
        for (QLineSeries* line : Lines())
            QCOMPARE(line->count(), placements + 1);
        CheckBars();
    }

    void newGameReplacesContents() {
        StartGame(8, 8, {"Ann", "Bob"});
        int player = -1;
        QVERIFY(PlaceNext(player));
        QVERIFY(PlaceNext(player));
        main->N14Click();
        StartGame(12, 12, {"Вера", "Глеб", "Даша", "Ефим", "Жора"});
        const QList<QLineSeries*> lines = Lines();
        QCOMPARE(lines.size(), 5);
        for (QLineSeries* line : lines)
            QCOMPARE(line->count(), 1);
        QCOMPARE(lines[4]->name(), QStringLiteral("Жора(фиолетовый)"));
        CheckBars();
        // Switching the language in the middle keeps the titles of game start.
        main->N15Click();
        QVERIFY(PlaceNext(player));
        QCOMPARE(Lines()[4]->name(), QStringLiteral("Жора(фиолетовый)"));
        CheckBars();
    }

    void printPreview_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("line chart") << 1;
        QTest::newRow("bar chart") << 3;
    }

    // Each print button opens a modal print preview that is gone once closed.
    void printPreview() {
        QFETCH(int, button);
        StartGame(8, 8, {"Ann", "Bob"});
        main->ViewGraphExecute();
        bool seen = false;
        QTimer::singleShot(0, graph, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            seen = preview != nullptr && preview->isModal() && preview->parentWidget() == graph;
            if (preview != nullptr)
                preview->reject();
        });
        (button == 1 ? graph->SpeedButton1 : graph->SpeedButton3)->click();
        QVERIFY(seen);
        QVERIFY(graph->findChildren<QPrintPreviewDialog*>().isEmpty());
        QVERIFY(graph->isVisible());
        QVERIFY(boxes->Boxes.empty());
    }
};

QTEST_MAIN(TestGraph)
#include "test_graph.moc"
