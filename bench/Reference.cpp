/*
 * Implements the placement rules and the Cannibal and Devil bot choices on a board held as a
 * vector of columns. CollectCaptures does the capture walk, and IsLegalMove, ApplyMove,
 * CountLegalMoves and CollectHintCandidates all build on it. CollectCountedCaptures repeats the
 * same walk while tallying each seat's discs per line, which the two bots use. CannibalTarget
 * picks the seat to prey on and CannibalPick the cell. ChooseDevilMove scores each legal cell by
 * playing it and the other seats' replies out on the caller's scratch board. Scans run columns
 * outer and rows inner, and the tie rules depend on that order.
 */
#include "bench/Reference.h"

namespace ref {

namespace {

// Column step and row step of the eight directions, in the order they are examined.
const int DirectionColumn[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Index d pairs DirectionColumn[d] with DirectionRow[d]. Capture lists come out grouped by
// direction in this order, starting with (-1, 0), so reordering the tables reorders every result.
const int DirectionRow[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// Each walk checks this before reading a cell, so the border ends a line just as an empty cell
// does.
bool OnBoard(const Board& board, int column, int row) {
    return column >= 0 && column < Width(board) && row >= 0 && row < Height(board);
}

} // namespace

// Builds Width() columns of Height() entries each, so that board[c][r] matches cells.At(c, r).
Board FromCells(const CellMatrix& cells) {
    Board board(static_cast<std::size_t>(cells.Width()), std::vector<int32_t>(static_cast<std::size_t>(cells.Height())));
    for (int c = 0; c < cells.Width(); ++c)
        for (int r = 0; r < cells.Height(); ++r)
            board[c][r] = cells.At(c, r);
    return board;
}

// The inverse of FromCells; the column count and the first column's length give the matrix shape.
CellMatrix ToCells(const Board& board) {
    CellMatrix cells(Width(board), Height(board));
    for (int c = 0; c < Width(board); ++c)
        for (int r = 0; r < Height(board); ++r)
            cells.At(c, r) = board[c][r];
    return cells;
}

int Width(const Board& board) { return static_cast<int>(board.size()); }
// Takes the length of the first column as every column's length; a board with no columns has
// height 0.
int Height(const Board& board) { return board.empty() ? 0 : static_cast<int>(board[0].size()); }

// Returns the discs that placing player on the empty cell would turn over. In each direction it
// walks over other seats' discs and keeps the run only if it ends, still on the board, on one of
// player's own discs. Example: player 0 at (2,3), seat 1 on (3,3) and (4,3), seat 0 on (5,3):
// direction (1,0) adds (4,3) and then (3,3), far end first.
std::vector<TPoint> CollectCaptures(const Board* board, int player, int column, int row) {
    std::vector<TPoint> list;
    // 1. Absent board or occupied cell.
    if (board == nullptr || (*board)[column][row] >= 0)
        return list;
    // 2. The eight directions in order.
    for (int d = 0; d < 8; ++d) {
        const int dc = DirectionColumn[d];
        const int dr = DirectionRow[d];
        int c = column + dc;
        int r = row + dr;
        int n = 0;
        // Stops on an empty (negative) cell, at the border or on an own disc; n counts the other
        // seats' discs passed.
        while (OnBoard(*board, c, r) && (*board)[c][r] >= 0 && (*board)[c][r] != player) {
            c += dc;
            r += dr;
            ++n;
        }
        // A run that ends at the border or on an empty cell captures nothing, and so does a
        // neighbour that is already own (n == 0).
        if (OnBoard(*board, c, r) && (*board)[c][r] == player && n >= 1)
            for (int k = n; k >= 1; --k)
                list.push_back({column + k * dc, row + k * dr});
    }
    return list;
}

// Rejects a missing board, an out-of-range cell or an occupied cell before the capture walk. A
// placement is legal only if it turns over at least one disc.
bool IsLegalMove(const Board* board, int player, int column, int row) {
    if (board == nullptr)
        return false;
    if (column < 0 || row < 0 || column >= Width(*board) || row >= Height(*board))
        return false;
    if ((*board)[column][row] >= 0)
        return false;
    return !CollectCaptures(board, player, column, row).empty();
}

bool ApplyMove(Board* board, int player, int column, int row) {
    if (board == nullptr || !IsLegalMove(board, player, column, row))
        return false;
    // Captures are collected before the disc is set, because CollectCaptures answers nothing for
    // an occupied cell. An illegal move returns false earlier and leaves the board untouched.
    const std::vector<TPoint> list = CollectCaptures(board, player, column, row);
    (*board)[column][row] = player;
    for (const TPoint p : list)
        (*board)[p.X][p.Y] = player;
    return true;
}

// Counts cells equal to value. With value -1, only cells holding exactly -1 count, not other
// negative values.
int CountDiscs(const Board* board, int value) {
    if (board == nullptr)
        return 0;
    int count = 0;
    for (int c = 0; c < Width(*board); ++c)
        for (int r = 0; r < Height(*board); ++r)
            if ((*board)[c][r] == value)
                ++count;
    return count;
}

// For player >= 0, counts the cells where player can place. For a negative player, it adds up each
// seat's legal cells over seats 0..playerCount-1, so a cell open to three seats counts three
// times, and 0 means no seat can move. Occupied cells need no separate test, since they yield no
// captures.
int CountLegalMoves(const Board* board, int player, int playerCount) {
    if (board == nullptr)
        return 0;
    int count = 0;
    for (int c = 0; c < Width(*board); ++c)
        for (int r = 0; r < Height(*board); ++r) {
            if (player >= 0) {
                if (!CollectCaptures(board, player, c, r).empty())
                    ++count;
            } else {
                for (int seat = 0; seat < playerCount; ++seat)
                    if (!CollectCaptures(board, seat, c, r).empty())
                        ++count;
            }
        }
    return count;
}

std::vector<rules::TPossible> CollectHintCandidates(const Board* board, int player) {
    std::vector<rules::TPossible> candidates;
    if (board == nullptr)
        return candidates;
    for (int c = 0; c < Width(*board); ++c)
        for (int r = 0; r < Height(*board); ++r) {
            if ((*board)[c][r] >= 0)
                continue;
            // The third value of each candidate is the number of discs the placement would turn;
            // the occupied-cell test above only saves the walk.
            const int n = static_cast<int>(CollectCaptures(board, player, c, r).size());
            if (n > 0)
                candidates.push_back({c, r, n});
        }
    return candidates;
}

// Works like CollectCaptures, but each captured cell also carries LineCounts: how many discs of
// each seat lie in the whole run the cell belongs to. Every entry of one run gets a copy of the
// same counts. Example with three seats, player 0: a run of seat 1, seat 2, seat 1 ending on a
// seat-0 disc gives three entries, each with counts {0, 2, 1}.
std::vector<Move> CollectCountedCaptures(const Board* board, int playerCount, int player, int column, int row) {
    std::vector<Move> list;
    // 1. Absent board, off the board, occupied.
    if (board == nullptr || column < 0 || row < 0 || column >= Width(*board) || row >= Height(*board) ||
        (*board)[column][row] >= 0)
        return list;
    // 2. The eight directions in order.
    for (int d = 0; d < 8; ++d) {
        const int dc = DirectionColumn[d];
        const int dr = DirectionRow[d];
        // 3. A count array of zeros and a line length of 0; walk over other seats' discs.
        std::vector<int32_t> counts(static_cast<std::size_t>(playerCount > 0 ? playerCount : 0), 0);
        int length = 0;
        int c = column + dc;
        int r = row + dr;
        while (OnBoard(*board, c, r) && (*board)[c][r] >= 0 && (*board)[c][r] != player) {
            const int32_t seat = (*board)[c][r];
            // The loop test already ensures seat >= 0, so this skips only numbers at or past
            // playerCount.
            if (seat < playerCount)
                counts[static_cast<std::size_t>(seat)] += 1;
            length += 1;
            c += dc;
            r += dr;
        }
        // 4. Captured: stopped on the board on an own disc after at least one cell.
        if (OnBoard(*board, c, r) && (*board)[c][r] == player && length >= 1)
            for (int k = length; k >= 1; --k) {
                Move m;
                m.Column = column + k * dc;
                m.Row = row + k * dr;
                m.LineCounts = counts;
                list.push_back(m);
            }
        // 5. Otherwise nothing in this direction.
    }
    return list;
}

// When any seat is human, only the human seats are considered; when all are bots, every seat is.
// Among those it takes the seat with the fewest discs above zero, and strict < keeps the earliest
// seat on ties. Example: isBot {false, true, true} with discs {5, 2, 7} gives 0. If no considered
// seat has a disc, the answer is also 0.
int CannibalTarget(const Board& board, const std::vector<bool>& isBot) {
    // 1. Count the human seats.
    int humans = 0;
    for (const bool bot : isBot)
        if (!bot)
            ++humans;
    // 2. The weakest seat that takes part and has discs.
    int lowest = 100000;
    int target = 0;
    for (int seat = 0; seat < static_cast<int>(isBot.size()); ++seat) {
        if (humans > 0 && isBot[static_cast<std::size_t>(seat)])
            continue;
        const int discs = CountDiscs(&board, seat);
        if (discs == 0)
            continue;
        if (discs < lowest) {
            lowest = discs;
            target = seat;
        }
    }
    return target;
}

// Draws 0-99 scan columns and rows ascending, 100-199 scan columns descending, 200-299 scan rows
// descending, and 300-399 scan both descending. A cell scores the largest count of target's discs
// in any one of its captured runs. Since best starts at 0 and the test is >=, the last legal cell
// reached among the top scores wins. With no legal cell the result is {-1, -1}, and a target
// outside 0..playerCount-1 scores 0 everywhere.
TPoint CannibalPick(const Board& board, int player, int playerCount, int target, uint32_t r) {
    const int width = Width(board);
    const int height = Height(board);
    const uint32_t order = r % 400;
    const bool columnsDown = (order >= 100 && order < 200) || order >= 300;
    const bool rowsDown = order >= 200;
    int best = 0;
    TPoint pick{-1, -1};
    for (int i = 0; i < width; ++i) {
        const int column = columnsDown ? width - 1 - i : i;
        for (int j = 0; j < height; ++j) {
            const int row = rowsDown ? height - 1 - j : j;
            const std::vector<Move> list = CollectCountedCaptures(&board, playerCount, player, column, row);
            if (list.empty())
                continue;
            int score = 0;
            for (const Move& m : list)
                if (target >= 0 && target < playerCount && m.LineCounts[static_cast<std::size_t>(target)] > score)
                    score = m.LineCounts[static_cast<std::size_t>(target)];
            if (score >= best) {
                best = score;
                pick = {column, row};
            }
        }
    }
    return pick;
}

// Returns {-1, -1} when player has no legal cell. A candidate starts at 100 on a corner, else 0.
// Each captured cell then adds, for each seat, that seat's count in the cell's run times
// width*height*playerCount. Example on 8x8 with two seats: one run of two seat-1 discs gives two
// entries, each adding 2*128, so 512 in all.
TPoint ChooseDevilMove(const Board& board, Board& scratch, int player, int playerCount) {
    const int width = Width(board);
    const int height = Height(board);

    // 1. Candidates in column-major order.
    std::vector<TPoint> candidates;
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r)
            if (IsLegalMove(&board, player, c, r))
                candidates.push_back({c, r});

    // 2. Scores.
    std::vector<float> scores;
    for (const TPoint cand : candidates) {
        // 2.1 Start value.
        const bool corner = (cand.X == 0 || cand.X == width - 1) && (cand.Y == 0 || cand.Y == height - 1);
        float score = corner ? 100.0f : 0.0f;
        // 2.2 Own-capture term: every entry, every seat in number order, added one by one.
        const std::vector<Move> own = CollectCountedCaptures(&board, playerCount, player, cand.X, cand.Y);
        for (const Move& e : own)
            for (int m = 0; m < playerCount; ++m)
                score = score + static_cast<float>(e.LineCounts[static_cast<std::size_t>(m)] * width * height * playerCount);
        // 2.3 Copy the board cell by cell and play the candidate.
        for (int c = 0; c < width; ++c)
            for (int r = 0; r < height; ++r)
                scratch[c][r] = board[c][r];
        // Each candidate is played on a fresh copy of board; after the loop, scratch holds the
        // simulation of the last candidate in column-major order.
        ApplyMove(&scratch, player, cand.X, cand.Y);
        // 2.4 The other seats reply in turn.
        for (int k = 1; k <= playerCount - 1; ++k) {
            // The other seats reply in number order after player, wrapping around; with one seat
            // there are no replies.
            const int s = (player + k) % playerCount;
            int bestReply = -1;
            TPoint reply{-1, -1};
            for (int c = 0; c < width; ++c)
                for (int r = 0; r < height; ++r) {
                    if (!IsLegalMove(&scratch, s, c, r))
                        continue;
                    const std::vector<Move> list = CollectCountedCaptures(&scratch, playerCount, s, c, r);
                    for (const Move& e : list) {
                        // Every entry of every legal reply divides the score by one plus player's
                        // discs in that entry's run. A run of length L that retakes player's discs
                        // divides L times, and a count of 0 divides by 1.
                        score = score / static_cast<float>(e.LineCounts[static_cast<std::size_t>(player)] + 1);
                        for (int m = 0; m < playerCount; ++m)
                            if (e.LineCounts[static_cast<std::size_t>(m)] > bestReply) {
                                bestReply = e.LineCounts[static_cast<std::size_t>(m)];
                                reply = {c, r};
                            }
                    }
                }
            // A seat with no legal reply passes, and the next seat replies on the same position.
            if (reply.X >= 0)
                ApplyMove(&scratch, s, reply.X, reply.Y);
        }
        scores.push_back(score);
    }

    // 4. Pick from the last candidate to the first; strictly greater wins.
    float best = -static_cast<float>(width * height * playerCount * static_cast<int>(candidates.size()));
    TPoint pick{-1, -1};
    for (int i = static_cast<int>(candidates.size()) - 1; i >= 0; --i)
        if (scores[static_cast<std::size_t>(i)] > best) {
            best = scores[static_cast<std::size_t>(i)];
            pick = candidates[static_cast<std::size_t>(i)];
        }
    // 5.
    return pick;
}

} // namespace ref
