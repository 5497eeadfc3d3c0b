// The fast move rules and bot policies against the plain reference implementation of the
// benchmark, on over a thousand seeded positions of every size and seat count (game positions,
// boards of random content, boards taller than usual), and by counting the positions reachable
// from the standard two-seat start.

#include "BoardText.h"
#include "bench/Positions.h"
#include "bench/Reference.h"
#include "bots/Policies.h"
#include "game/MoveRules.h"
#include "game/StartPosition.h"

#include <QtTest>

#include <functional>
#include <random>
#include <unordered_map>

namespace {

struct TestPosition {
    QString Name;
    CellMatrix Board{1, 1};
    ref::Board Reference;
    int PlayerCount = 0;
    int ToMove = 0; // a seat that can place, or any seat when nobody can
};

QString PointText(TPoint p) { return QStringLiteral("(%1,%2)").arg(p.X).arg(p.Y); }

QString ReferenceCountedText(const std::vector<ref::Move>& moves) {
    std::vector<bots::TMove> same;
    for (const ref::Move& m : moves)
        same.push_back({m.Column, m.Row, m.LineCounts});
    return ::CountedText(same);
}

QString HintsText(const std::vector<rules::TPossible>& hints) {
    QStringList parts;
    for (const rules::TPossible& h : hints)
        parts << QStringLiteral("%1,%2:%3").arg(h.Column).arg(h.Row).arg(h.Captures);
    return parts.join(QLatin1Char(' '));
}

const bots::ContinueCheck KeepGoing = [] { return true; };

// Positions of whole random games, one snapshot every few placements from the start to the end,
// over a spread of board sizes and seat counts: mostly small and middle-sized boards, and a few
// games on the largest boards.
std::vector<TestPosition> GamePositions(int atLeast) {
    std::vector<TestPosition> positions;
    std::mt19937 random(4242);
    const auto side = [&](unsigned roll) {
        if (roll < 75)
            return 6 + static_cast<int>(random() % 11); // 6 to 16
        if (roll < 93)
            return 17 + static_cast<int>(random() % 14); // 17 to 30
        return 31 + static_cast<int>(random() % 20); // 31 to 50
    };
    for (int game = 0; static_cast<int>(positions.size()) < atLeast; ++game) {
        const bool largest = game % 30 == 0;
        const unsigned roll = random() % 100;
        const int width = largest ? 50 : side(roll);
        const int height = largest ? 50 : side(roll);
        const int maxSeats = std::min({8, width - 4, height - 4});
        const int seats = largest ? 8 : 2 + static_cast<int>(random() % static_cast<unsigned>(maxSeats - 1));
        const int every = std::max(1, width * height / (largest ? 6 : 12));
        RandomGame randomGame(width, height, seats, random());
        for (int placements = 0;; placements = every) {
            const GamePosition& g = randomGame.Play(placements);
            TestPosition p;
            p.Name = QStringLiteral("game %1 (%2x%3, %4 seats) after %5 placements")
                         .arg(game)
                         .arg(width)
                         .arg(height)
                         .arg(seats)
                         .arg(g.Placements);
            p.Reference = ref::FromCells(g.Board);
            p.PlayerCount = seats;
            p.ToMove = g.ToMove >= 0 ? g.ToMove : static_cast<int>(random() % static_cast<unsigned>(seats));
            p.Board = g.Board;
            positions.push_back(std::move(p));
            if (randomGame.Over())
                break;
        }
    }
    return positions;
}

// Boards taller than the column bit masks reach (the game's boards are at most 50 rows; the
// rules take any board): the scans go the byte-by-byte way there.
std::vector<TestPosition> TallPositions() {
    std::vector<TestPosition> positions;
    const struct {
        int Width, Height, Seats;
    } shapes[] = {{10, 70, 3}, {12, 64, 8}};
    for (const auto& shape : shapes) {
        RandomGame game(shape.Width, shape.Height, shape.Seats, 31u * static_cast<uint32_t>(shape.Height));
        for (int placements = 0;; placements = shape.Width * shape.Height / 5) {
            const GamePosition& g = game.Play(placements);
            TestPosition p;
            p.Name = QStringLiteral("tall board %1x%2, %3 seats, after %4 placements")
                         .arg(shape.Width)
                         .arg(shape.Height)
                         .arg(shape.Seats)
                         .arg(g.Placements);
            p.Reference = ref::FromCells(g.Board);
            p.PlayerCount = shape.Seats;
            p.ToMove = g.ToMove >= 0 ? g.ToMove : 0;
            p.Board = g.Board;
            positions.push_back(std::move(p));
            if (game.Over())
                break;
        }
    }
    return positions;
}

// Boards of random content, not reachable in a game: dense or sparse, long lines, discs of
// numbers that are no seat of the game (8, 9, 100) and negative values other than -1.
std::vector<TestPosition> OddPositions(int count) {
    std::vector<TestPosition> positions;
    std::mt19937 random(777);
    for (int k = 0; k < count; ++k) {
        const int width = 1 + static_cast<int>(random() % 20);
        const int height = 1 + static_cast<int>(random() % 20);
        const int seats = 2 + static_cast<int>(random() % 7);
        const unsigned emptyPercent = 10 + random() % 80;
        CellMatrix board(width, height);
        for (int c = 0; c < width; ++c)
            for (int r = 0; r < height; ++r) {
                const unsigned roll = random() % 100;
                int32_t v = roll < emptyPercent ? -1 : static_cast<int32_t>(random() % static_cast<unsigned>(seats));
                if (roll == 99)
                    v = static_cast<int32_t>(8 + random() % 2);
                else if (roll == 98)
                    v = 100;
                else if (roll == 97)
                    v = -7;
                else if (roll == 96 && seats < 8)
                    v = seats; // a seat number beyond the game's seats
                board.At(c, r) = v;
            }
        TestPosition p;
        p.Name = QStringLiteral("odd board %1 (%2x%3, %4 seats)").arg(k).arg(width).arg(height).arg(seats);
        p.Reference = ref::FromCells(board);
        p.PlayerCount = seats;
        p.ToMove = static_cast<int>(random() % static_cast<unsigned>(seats));
        p.Board = std::move(board);
        positions.push_back(std::move(p));
    }
    return positions;
}

// ---- counting reachable positions ----

struct Reachable {
    std::vector<std::size_t> Distinct; // per number of placements, from 1
    std::vector<uint64_t> Games;       // placement sequences leading there
};

// A position is the board together with the seat to move; positions met on several paths are
// counted once in Distinct and once per path in Games. After a placement the turn passes to the
// next seat that can place, skipping a seat that cannot; a position where nobody can place ends
// its line.
// A position key: the cells of seat 0, the cells of seat 1, the seat to move.
struct PositionKey {
    uint64_t Seat0;
    uint64_t Seat1;
    int ToMove;
    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

struct PositionKeyHash {
    std::size_t operator()(const PositionKey& k) const {
        return std::hash<uint64_t>()(k.Seat0 * 0x9E3779B97F4A7C15ull ^ k.Seat1) ^ static_cast<std::size_t>(k.ToMove);
    }
};

template <typename Rules>
Reachable CountReachable(int depth) {
    using Board = typename Rules::Board;
    // Every position of a level, with its number of paths and its board.
    std::unordered_map<PositionKey, std::pair<uint64_t, Board>, PositionKeyHash> level;
    const Board start = Rules::Start();
    level.emplace(Rules::Key(start, 0), std::pair<uint64_t, Board>{1, start});
    Reachable result;
    for (int ply = 1; ply <= depth; ++ply) {
        std::unordered_map<PositionKey, std::pair<uint64_t, Board>, PositionKeyHash> next;
        next.reserve(level.size() * 8);
        uint64_t games = 0;
        for (const auto& [position, entry] : level) {
            const auto& [paths, board] = entry;
            const int mover = position.ToMove;
            for (const TPoint cell : Rules::LegalCells(board, mover)) {
                Board after = board;
                Rules::Place(after, mover, cell);
                int seat = -1;
                for (int k = 1; k <= 2 && seat < 0; ++k)
                    if (Rules::CanPlace(after, (mover + k) % 2))
                        seat = (mover + k) % 2;
                if (seat < 0)
                    continue;
                games += paths;
                const auto [it, added] = next.try_emplace(Rules::Key(after, seat), paths, Rules::Blank());
                if (added) {
                    if (ply < depth) // the last level's boards are not expanded
                        it->second.second = std::move(after);
                } else {
                    it->second.first += paths;
                }
            }
        }
        result.Distinct.push_back(next.size());
        result.Games.push_back(games);
        level = std::move(next);
    }
    return result;
}

struct FastRules {
    using Board = CellMatrix;
    static Board Blank() { return CellMatrix(0, 0); }
    static Board Start() {
        CellMatrix board(8, 8);
        LayOutStartingPosition(board, 2);
        return board;
    }
    static PositionKey Key(const Board& board, int toMove) {
        PositionKey key{0, 0, toMove};
        for (std::size_t i = 0; i < 64; ++i) {
            const int32_t v = board.Cells()[i];
            (v == 0 ? key.Seat0 : key.Seat1) |= static_cast<uint64_t>(v >= 0) << i;
        }
        return key;
    }
    static std::vector<TPoint> LegalCells(const Board& board, int seat) {
        std::vector<TPoint> cells;
        for (const rules::TPossible& h : rules::CollectHintCandidates(&board, seat))
            cells.push_back({h.Column, h.Row});
        return cells;
    }
    static void Place(Board& board, int seat, TPoint cell) { rules::PlaceDisc(&board, seat, cell.X, cell.Y); }
    static bool CanPlace(const Board& board, int seat) { return rules::CountLegalMoves(&board, seat, 2) > 0; }
};

struct ReferenceRules {
    using Board = ref::Board;
    static Board Blank() { return {}; }
    static Board Start() { return ref::FromCells(FastRules::Start()); }
    static PositionKey Key(const Board& board, int toMove) {
        PositionKey key{0, 0, toMove};
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r) {
                const int32_t v = board[c][r];
                (v == 0 ? key.Seat0 : key.Seat1) |= static_cast<uint64_t>(v >= 0) << (c * 8 + r);
            }
        return key;
    }
    static std::vector<TPoint> LegalCells(const Board& board, int seat) {
        std::vector<TPoint> cells;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r)
                if (ref::IsLegalMove(&board, seat, c, r))
                    cells.push_back({c, r});
        return cells;
    }
    static void Place(Board& board, int seat, TPoint cell) { ref::ApplyMove(&board, seat, cell.X, cell.Y); }
    static bool CanPlace(const Board& board, int seat) {
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 8; ++r)
                if (ref::IsLegalMove(&board, seat, c, r))
                    return true;
        return false;
    }
};

} // namespace

class TestFastRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeBoardRules();
    void singlePlacements();
    void cannibal();
    void devil();
    void reachablePositions();

private:
    std::vector<TestPosition> all_;
};

void TestFastRules::initTestCase() {
    all_ = GamePositions(760);
    for (const std::vector<TestPosition>& more : {OddPositions(300), TallPositions()})
        all_.insert(all_.end(), more.begin(), more.end());
    QVERIFY(all_.size() >= 1000);
}

// Legal-move counts for all seats together, whether anybody can place, the empty cells; legal-move
// counts and hint candidates of the seat to move and of a number that is no seat.
void TestFastRules::wholeBoardRules() {
    for (const TestPosition& p : all_) {
        const int n = p.PlayerCount;
        const QByteArray name = p.Name.toUtf8();
        const char* where = name.constData();
        const int everybody = ref::CountLegalMoves(&p.Reference, -1, n);
        QVERIFY2(rules::CountLegalMoves(&p.Board, -1, n) == everybody, where);
        QVERIFY2(rules::AnyLegalMove(&p.Board, n) == (everybody > 0), where);
        QVERIFY2(rules::CountDiscs(&p.Board, -1) == ref::CountDiscs(&p.Reference, -1), where);
        // The seat to move, and a number above the seats (the move rules take any number).
        for (const int seat : {p.ToMove, n}) {
            QVERIFY2(rules::CountLegalMoves(&p.Board, seat, n) == ref::CountLegalMoves(&p.Reference, seat, n), where);
            QCOMPARE(HintsText(rules::CollectHintCandidates(&p.Board, seat)),
                     HintsText(ref::CollectHintCandidates(&p.Reference, seat)));
        }
    }
}

// Capture lists (plain and counted), legality and placing, cell by cell: every cell of small
// boards, a sample of the larger ones, and cells off the board.
void TestFastRules::singlePlacements() {
    std::mt19937 random(99);
    for (const TestPosition& p : all_) {
        const int width = p.Board.Width();
        const int height = p.Board.Height();
        const int n = p.PlayerCount;
        std::vector<TPoint> cells;
        if (width * height <= 36) {
            for (int c = 0; c < width; ++c)
                for (int r = 0; r < height; ++r)
                    cells.push_back({c, r});
        } else {
            // Candidates of the seat to move first, then random cells.
            for (const rules::TPossible& h : ref::CollectHintCandidates(&p.Reference, p.ToMove))
                if (cells.size() < 6)
                    cells.push_back({h.Column, h.Row});
            for (int k = 0; k < 6; ++k)
                cells.push_back({static_cast<int>(random() % static_cast<unsigned>(width)),
                                 static_cast<int>(random() % static_cast<unsigned>(height))});
        }
        cells.push_back({-1, 0});
        cells.push_back({width, height - 1});
        cells.push_back({0, height});
        const int seats[] = {p.ToMove, static_cast<int>(random() % static_cast<unsigned>(n))};
        for (const int seat : seats)
            for (const TPoint cell : cells) {
                const QString where = p.Name + QStringLiteral(", seat %1 at ").arg(seat) + PointText(cell);
                const bool onBoard = p.Board.OnBoard(cell.X, cell.Y);
                const bool legal = ref::IsLegalMove(&p.Reference, seat, cell.X, cell.Y);
                QVERIFY2(rules::IsLegalMove(&p.Board, seat, cell.X, cell.Y) == legal, qPrintable(where));
                QCOMPARE(CountedText(bots::CollectCountedCaptures(&p.Board, n, seat, cell.X, cell.Y)),
                         ReferenceCountedText(ref::CollectCountedCaptures(&p.Reference, n, seat, cell.X, cell.Y)));
                if (!onBoard)
                    continue;
                const std::vector<TPoint> captures = ref::CollectCaptures(&p.Reference, seat, cell.X, cell.Y);
                QCOMPARE(CellsText(rules::CollectCaptures(&p.Board, seat, cell.X, cell.Y)), CellsText(captures));
                QVERIFY2(rules::CountCaptures(&p.Board, seat, cell.X, cell.Y) == static_cast<int>(captures.size()),
                         qPrintable(where));
                if (!legal && width * height > 36)
                    continue;
                CellMatrix placed = p.Board;
                ref::Board refPlaced = p.Reference;
                QVERIFY2(rules::PlaceDisc(&placed, seat, cell.X, cell.Y) == ref::ApplyMove(&refPlaced, seat, cell.X, cell.Y),
                         qPrintable(where));
                QVERIFY2(placed.Cells() == ref::ToCells(refPlaced).Cells(), qPrintable(where));
            }
    }
}

// The target, and the pick for the seat to move: in each of the four scan orders on boards of up
// to 400 cells, in one of them (in turn) on larger boards, where the plain scan is slow.
void TestFastRules::cannibal() {
    std::mt19937 random(5);
    int turn = 0;
    for (const TestPosition& p : all_) {
        std::vector<bool> isBot;
        for (int seat = 0; seat < p.PlayerCount; ++seat)
            isBot.push_back(random() % 2 == 0);
        const int target = bots::CannibalTarget(p.Board, isBot);
        QVERIFY2(target == ref::CannibalTarget(p.Reference, isBot), qPrintable(p.Name));
        const bool small = p.Board.Width() * p.Board.Height() <= 400;
        for (int order = 0; order < 4; ++order) {
            if (!small && order != turn % 4)
                continue;
            const uint32_t r = static_cast<uint32_t>(order * 100 + 37 + 400 * (random() % 3));
            const TPoint fast = bots::CannibalPick(p.Board, p.ToMove, p.PlayerCount, target, bots::CannibalScanOrder(r));
            const TPoint plain = ref::CannibalPick(p.Reference, p.ToMove, p.PlayerCount, target, r);
            QVERIFY2(fast == plain, qPrintable(p.Name + QStringLiteral(", draw %1: ").arg(r) + PointText(fast) +
                                                QStringLiteral(" instead of ") + PointText(plain)));
        }
        turn += small ? 0 : 1;
    }
}

// The Devil's cell and the position it leaves in the scratch board. The plain evaluation is
// slow on large boards (every candidate replays every other seat's every legal reply on the
// whole board): every position of up to 150 cells takes part, one in twelve of the larger ones,
// and of the largest (above 1000 cells) only those at most a quarter full.
void TestFastRules::devil() {
    int compared = 0;
    int large = 0;
    for (const TestPosition& p : all_) {
        const int cells = p.Board.Width() * p.Board.Height();
        if (cells > 150 && large++ % 12 != 0)
            continue;
        if (cells > 1000 && rules::CountDiscs(&p.Board, -1) < cells * 3 / 4)
            continue;
        CellMatrix scratch(1, 1);
        ref::Board refScratch = p.Reference;
        const TPoint fast = bots::ChooseDevilMove(p.Board, scratch, p.ToMove, p.PlayerCount, KeepGoing);
        const TPoint plain = ref::ChooseDevilMove(p.Reference, refScratch, p.ToMove, p.PlayerCount);
        QVERIFY2(fast == plain, qPrintable(p.Name + QStringLiteral(": ") + PointText(fast) +
                                            QStringLiteral(" instead of ") + PointText(plain)));
        if (!(plain == bots::NoMove))
            QVERIFY2(scratch.Cells() == ref::ToCells(refScratch).Cells(), qPrintable(p.Name));
        ++compared;
    }
    QVERIFY(compared >= 500);
}

// Two seats on 8 x 8 from the standard start, seat 0 first: the distinct positions (board and
// seat to move) after 1 to 8 placements, and the number of placement sequences, which are the
// well-known move-path counts of this classic two-player game. The eighth placement alone costs
// several times the first seven together; the much slower sanitizer build stops after seven.
void TestFastRules::reachablePositions() {
#if defined(__SANITIZE_ADDRESS__)
    const int depth = 7;
#else
    const int depth = 8;
#endif
    const Reachable fast = CountReachable<FastRules>(depth);
    const Reachable plain = CountReachable<ReferenceRules>(depth);
    std::vector<uint64_t> knownGames{4, 12, 56, 244, 1396, 8200, 55092, 390216};
    knownGames.resize(depth);
    QCOMPARE(plain.Games, knownGames);
    QCOMPARE(fast.Games, knownGames);
    QCOMPARE(fast.Distinct, plain.Distinct);
    // Transpositions merge paths from the third placement on.
    QCOMPARE(fast.Distinct[1], std::size_t{12});
    QVERIFY(fast.Distinct[depth - 1] < knownGames[depth - 1]);
}

QTEST_MAIN(TestFastRules)
#include "test_fast_rules.moc"
