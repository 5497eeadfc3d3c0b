#pragma once
// The two bot policies and the counted capture list they rest on. Nothing here knows a window:
// the main window's ChooseDevilMove / ChooseCannibalMove hand over the boards, the seats, the
// random draw and a callback that lets pending messages run.

#include "game/CellMatrix.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace bots {

// One captured cell of a counted capture list.
struct TMove {
    int32_t Column = 0;
    int32_t Row = 0;
    // One entry per seat: how many discs of that seat lie in the captured line this cell belongs
    // to. Equal for all cells of one line; the mover's own entry is always 0.
    std::vector<int32_t> LineCounts;
};

// The captures of a placement of `player` at (column, row): exactly the cells, in exactly the
// order, of rules::CollectCaptures, each carrying the counts of its own line. Empty for an absent
// board, a cell off the board, an occupied cell or when nothing is bracketed. A disc whose number
// is not a seat of 0..playerCount-1 is captured like any other but counted nowhere.
std::vector<TMove> CollectCountedCaptures(const CellMatrix* board, int playerCount, int player, int column,
                                          int row);

// Runs at a policy's message steps: lets pending messages run and answers whether the evaluation
// may go on. After it answered false the policy touches neither board again and answers NoMove.
using ContinueCheck = std::function<bool()>;

inline constexpr TPoint NoMove{-1, -1};

// ---- Cannibal ----

// The seat whose discs the Cannibal goes after: the human seat (any seat when there is no human)
// with the fewest discs on the board, seats without discs left out; the lower number on equal
// counts; seat 0 when no seat qualifies. isBot has one entry per seat.
int CannibalTarget(const CellMatrix& board, const std::vector<bool>& isBot);

// The scan order of a random draw r: 0 columns and rows ascending, 1 columns descending,
// 2 rows descending, 3 both descending (r mod 400, in blocks of 100).
int CannibalScanOrder(uint32_t draw);

// The cell where `player` takes the most discs of `target` in one line; on equal scores the one
// that comes last in the scan order. NoMove when `player` cannot place.
TPoint CannibalPick(const CellMatrix& board, int player, int playerCount, int target, int scanOrder);

// The whole decision: chooses the target, calls showTarget(target), which shows it, lets pending
// messages run and answers whether to go on; then draws the scan order and picks.
TPoint ChooseCannibalMove(const CellMatrix& board, int player, int playerCount, const std::vector<bool>& isBot,
                          const std::function<bool(int target)>& showTarget, const std::function<uint32_t()>& draw);

// ---- Devil ----

// Weighs every legal placement of `player` by playing it, then one reply of every other seat in
// turn, on `scratch` (reshaped to the board when it differs), and answers the best; on equal
// scores the candidate that comes last in column-major order. `board` is never changed.
// letMessagesRun runs before each cell test of the candidate scan and once per candidate after
// its simulated placement. NoMove when `player` cannot place or the evaluation was stopped.
TPoint ChooseDevilMove(const CellMatrix& board, CellMatrix& scratch, int player, int playerCount,
                       const ContinueCheck& letMessagesRun);

} // namespace bots
