// The move rules and the starting position on small boards.

#include "BoardText.h"
#include "game/MoveRules.h"
#include "game/StartPosition.h"

#include <QtTest>

// Each slot ending in _data builds a table of named rows; QtTest then runs the slot of the same
// name once per row, and QFETCH reads that row's columns by name.
class TestMoveRules : public QObject {
    Q_OBJECT
private slots:
    void captures_data();
    void captures();
    void placeDiscTurnsOverExactlyTheCaptures_data();
    void placeDiscTurnsOverExactlyTheCaptures();
    void absentBoardAnswersNothing();
    void countLegalMoves_data();
    void countLegalMoves();
    void countDiscsCountsEmptyCells();
    void hintCandidatesInColumnMajorOrder();
    void startingPosition_data();
    void startingPosition();
    void startingBlockFitsAndIsFair_data();
    void startingBlockFitsAndIsFair();
};

// Each board is given as one string per row. The expected captures are column,row pairs joined by
// ';', and an empty string means the move captures nothing.
void TestMoveRules::captures_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");

    // A line of two other seats turns over completely, listed from the bracketing disc inwards.
    QTest::newRow("multi-seat line") << QStringList{"0112."} << 0 << 4 << 0 << "1,0;2,0;3,0";
    // Seat 0 at column 3 looks left over 2, 1 and 1 and then reaches the edge without meeting a
    // seat 0 disc, so the line is not closed.
    QTest::newRow("line runs into the edge") << QStringList{"112."} << 0 << 3 << 0 << "";
    // Seat 0 at column 0 passes 1 and 1, then meets the empty cell at column 3 before the 0 at
    // column 4, and the gap breaks the line.
    QTest::newRow("line ends on an empty cell") << QStringList{".11.0"} << 0 << 0 << 0 << "";
    // A bracket with nothing between the new disc and the own disc is no capture, and here both
    // neighbours of column 2 belong to seat 1.
    QTest::newRow("own disc next to the cell") << QStringList{"01.1"} << 1 << 2 << 0 << "";
    // The row holds no disc of seat 1, so the runs of 0s on either side of column 1 are never
    // closed by seat 1.
    QTest::newRow("own disc two cells away") << QStringList{"0.00"} << 1 << 1 << 0 << "";
    // Column 1 already holds a disc. The 1 at column 2 and the 0 at column 3 to its right would
    // otherwise form a closed line.
    QTest::newRow("occupied cell brackets nothing") << QStringList{"0110", "...."} << 0 << 1 << 0 << "";
    // Columns -1 and 4 lie outside a board that is four cells wide, so no capture can be found
    // from either.
    QTest::newRow("off board left") << QStringList{"10.."} << 0 << -1 << 0 << "";
    QTest::newRow("off board right") << QStringList{"..01"} << 0 << 4 << 0 << "";
    // All eight directions at once, in direction order: left, up-left, up, up-right, right,
    // down-right, down, down-left.
    QTest::newRow("eight directions")
        << QStringList{"0.0.0", ".111.", "01.10", ".111.", "0.0.0"} << 0 << 2 << 2
        << "1,2;1,1;2,1;3,1;3,2;3,3;2,3;1,3";
    // From a corner only right, down-right and down can capture.
    QTest::newRow("corner") << QStringList{".10", "11.", "0.0"} << 0 << 0 << 0 << "1,0;1,1;0,1";
    // Seat 3 at (0,4) runs up-right over (1,3)=2, (2,2)=2 and (3,1)=1 to its own disc at (4,0), so
    // discs of two different seats turn over in one line.
    QTest::newRow("bottom edge, long diagonal")
        << QStringList{"....3", "...1.", "..2..", ".2...", "....."} << 3 << 0 << 4 << "3,1;2,2;1,3";
}

// Three queries must agree on each row. CollectCaptures lists the cells, CountCaptures gives the
// same count, and IsLegalMove is true exactly when that list is non-empty.
void TestMoveRules::captures() {
    QFETCH(QStringList, rows);
    QFETCH(int, player);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, expected);
    const CellMatrix board = BoardFromRows(rows);
    const std::vector<TPoint> captures = rules::CollectCaptures(&board, player, column, row);
    QCOMPARE(CellsText(captures), expected);
    QCOMPARE(rules::CountCaptures(&board, player, column, row), static_cast<int>(captures.size()));
    QCOMPARE(rules::IsLegalMove(&board, player, column, row), !expected.isEmpty());
}

// In the after rows, both the placed disc and every captured disc show the mover's seat. Rows
// where the move fails are identical to the before rows.
void TestMoveRules::placeDiscTurnsOverExactlyTheCaptures_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("after");

    // Seat 0 at (0,0) closes three lines: right over (1,0) and (2,0) to (3,0), down over (0,1)=2
    // to (0,2), and down-right over (1,1) to (2,2).
    QTest::newRow("three lines") << QStringList{".110", "21..", "0.0."} << 0 << 0 << 0
                                 << QStringList{"0000", "00..", "0.0."};
    // From (1,0), the right side holds only the 1 and then the edge, the left is seat 0's own
    // disc, and (1,1) is empty, so the move is refused and no disc is placed.
    QTest::newRow("illegal changes nothing") << QStringList{"0.1", "...", "..0"} << 0 << 1 << 0
                                             << QStringList{"0.1", "...", "..0"};
    QTest::newRow("occupied changes nothing") << QStringList{"011", "...", "..0"} << 0 << 1 << 0
                                              << QStringList{"011", "...", "..0"};
}

void TestMoveRules::placeDiscTurnsOverExactlyTheCaptures() {
    QFETCH(QStringList, before);
    QFETCH(int, player);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    CellMatrix board = BoardFromRows(before);
    // A legal move always writes at least the placed disc, so a row whose two tables match is
    // exactly a row where PlaceDisc must return false.
    const bool legal = before != after;
    QCOMPARE(rules::PlaceDisc(&board, player, column, row), legal);
    QCOMPARE(RowsOfBoard(board), after);
}

// With a null board, every query answers empty, false or zero, whatever seat or count it is given.
void TestMoveRules::absentBoardAnswersNothing() {
    QVERIFY(rules::CollectCaptures(nullptr, 0, 0, 0).empty());
    QVERIFY(!rules::IsLegalMove(nullptr, 0, 0, 0));
    QVERIFY(!rules::PlaceDisc(nullptr, 0, 0, 0));
    QCOMPARE(rules::CountLegalMoves(nullptr, -1, 2), 0);
    QCOMPARE(rules::CountDiscs(nullptr, -1), 0);
    QVERIFY(!rules::AnyLegalMove(nullptr, 2));
    QVERIFY(rules::CollectHintCandidates(nullptr, 0).empty());
}

// A player of -1 asks for the sum of the legal moves of seats 0 to playerCount-1.
void TestMoveRules::countLegalMoves_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("playerCount");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("expected");

    // On the standard start, each of the two seats has four moves, so the sum for -1 is 8.
    const QStringList start{"........", "........", "........", "...10...", "...01...", "........", "........", "........"};
    QTest::newRow("standard start, seat 0") << start << 2 << 0 << 4;
    QTest::newRow("standard start, seat 1") << start << 2 << 1 << 4;
    QTest::newRow("standard start, everybody") << start << 2 << -1 << 8;
    // Empty cells remain, yet nobody can bracket anything.
    QTest::newRow("stuck with empty cells") << QStringList{"0..1", "0..1"} << 2 << -1 << 0;
    // A cell legal for two seats counts twice for -1.
    QTest::newRow("one cell, two seats") << QStringList{"01.01"} << 2 << -1 << 2;
    // Seats beyond the player count are not asked.
    QTest::newRow("only seats below the count") << QStringList{"21.", "..."} << 2 << -1 << 0;
}

void TestMoveRules::countLegalMoves() {
    QFETCH(QStringList, rows);
    QFETCH(int, playerCount);
    QFETCH(int, player);
    QFETCH(int, expected);
    const CellMatrix board = BoardFromRows(rows);
    QCOMPARE(rules::CountLegalMoves(&board, player, playerCount), expected);
    // AnyLegalMove takes only the player count, so it can only be checked against the all-seat
    // sum. It must be true exactly when that sum is positive.
    if (player == -1)
        QCOMPARE(rules::AnyLegalMove(&board, playerCount), expected > 0);
}

// CountDiscs with -1 counts empty cells. The board "01","1." has one empty cell and two discs of
// seat 1, and filling (1,1) leaves no empty cell.
void TestMoveRules::countDiscsCountsEmptyCells() {
    CellMatrix board = BoardFromRows({"01", "1."});
    QCOMPARE(rules::CountDiscs(&board, -1), 1);
    QCOMPARE(rules::CountDiscs(&board, 1), 2);
    board.At(1, 1) = 0;
    QCOMPARE(rules::CountDiscs(&board, -1), 0);
}

// The hints come sorted by column and then by row, and each carries its capture count. Seat 0's
// four opening moves each flip one disc: for example, (2,3) flips (3,3) up to the 0 at (4,3).
void TestMoveRules::hintCandidatesInColumnMajorOrder() {
    const CellMatrix board = BoardFromRows({"........", "........", "........", "...10...", "...01...",
                                            "........", "........", "........"});
    const std::vector<rules::TPossible> hints = rules::CollectHintCandidates(&board, 0);
    QStringList got;
    for (const rules::TPossible& h : hints)
        got << QStringLiteral("%1,%2:%3").arg(h.Column).arg(h.Row).arg(h.Captures);
    QCOMPARE(got, (QStringList{"2,3:1", "3,2:1", "4,5:1", "5,4:1"}));
}

// The seats fill a square block of N by N cells, centred on the board. Each row of the block
// shifts the previous one right by one cell, wrapping around.
void TestMoveRules::startingPosition_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("seats");
    QTest::addColumn<QStringList>("rows");

    // With two seats, seat 1 holds the block's main diagonal. In the three and four seat rows,
    // seat 0 holds it.
    QTest::newRow("8x8, two seats") << 8 << 8 << 2
                                    << QStringList{"........", "........", "........", "...10...", "...01...",
                                                   "........", "........", "........"};
    QTest::newRow("10x10, three seats")
        << 10 << 10 << 3
        << QStringList{"..........", "..........", "..........", "..........", "....012...", "....201...",
                       "....120...", "..........", "..........", ".........."};
    QTest::newRow("10x10, four seats")
        << 10 << 10 << 4
        << QStringList{"..........", "..........", "..........", "...0123...", "...3012...", "...2301...",
                       "...1230...", "..........", "..........", ".........."};
    // The block starts at width/2 - seats/2 and height/2 - seats/2: 9/2 - 3/2 = 3 and 7/2 - 3/2 =
    // 2, so the first block row "012" is row 2 starting at column 3.
    QTest::newRow("9x7, three seats, odd sizes centred")
        << 9 << 7 << 3 << QStringList{".........", ".........", "...012...", "...201...", "...120...", ".........", "........."};
    QTest::newRow("7x6, two seats") << 7 << 6 << 2
                                    << QStringList{".......", ".......", "..10...", "..01...", ".......", "......."};
}

void TestMoveRules::startingPosition() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, seats);
    QFETCH(QStringList, rows);
    // The layout is written onto a freshly constructed board of the given size and compared as a
    // whole, so every cell outside the block must read as empty.
    CellMatrix board(width, height);
    LayOutStartingPosition(board, seats);
    QCOMPARE(RowsOfBoard(board), rows);
}

void TestMoveRules::startingBlockFitsAndIsFair_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("seats");
    QTest::newRow("15x15, five seats") << 15 << 15 << 5;
    // The block fits when width - 4 and height - 4 are at least the seat count, and 12 - 4 = 8
    // meets eight seats exactly.
    QTest::newRow("12x12, eight seats (smallest allowed)") << 12 << 12 << 8;
    QTest::newRow("50x30, eight seats") << 50 << 30 << 8;
    QTest::newRow("11x13, seven seats") << 11 << 13 << 7;
    // 6 - 4 = 2 is below eight seats, so the exact per-seat counts and the diagonal check are
    // skipped for this row.
    QTest::newRow("6x6, eight seats (too small: only what fits)") << 6 << 6 << 8;
}

void TestMoveRules::startingBlockFitsAndIsFair() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, seats);
    CellMatrix board(width, height);
    LayOutStartingPosition(board, seats);
    // When the block fits, each seat owns exactly N of its N*N cells. Even when it does not fit,
    // empty cells plus all seat discs must equal the whole board, so no cell holds any other
    // value.
    const bool fits = width - 4 >= seats && height - 4 >= seats;
    int filled = 0;
    for (int s = 0; s < seats; ++s) {
        if (fits)
            QCOMPARE(rules::CountDiscs(&board, s), seats);
        filled += rules::CountDiscs(&board, s);
    }
    QCOMPARE(rules::CountDiscs(&board, -1), width * height - filled);
    if (fits) {
        // Seat 0 holds the block's main diagonal, starting at (cx - N/2, cy - N/2).
        const int left = width / 2 - seats / 2;
        const int top = height / 2 - seats / 2;
        for (int k = 0; k < seats; ++k)
            QCOMPARE(board.At(left + k, top + k), 0);
    }
}

QTEST_MAIN(TestMoveRules)
#include "test_move_rules.moc"
