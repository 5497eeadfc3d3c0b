#pragma once
// A working copy of a board for the whole-board scans of the move rules and the bots: one byte
// per cell, column-major like the board, with a border of empty cells all round. A walk in any
// direction therefore ends on an empty cell at the latest on the border, with no bounds checks,
// and the eight directions are fixed index steps.

#include "game/CellMatrix.h"
#include "game/MoveRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rules {

class PaddedBoard {
public:
    static constexpr int8_t Empty = -1;
    // Every disc whose number is not one of the seats being looked at reads as this value.
    static constexpr int8_t Foreign = 8;

    // Copies `board`; disc numbers 0..seats-1 (seats at most 8) keep their value, other discs
    // read as Foreign and any negative value as Empty.
    void Load(const CellMatrix& board, int seats) {
        width_ = board.Width();
        height_ = board.Height();
        stride_ = height_ + 2;
        // Sixteen spare bytes at the end let a column be read sixteen rows at a time.
        cells_.assign(static_cast<std::size_t>(width_ + 2) * static_cast<std::size_t>(stride_) + 16, Empty);
        for (std::size_t d = 0; d < Directions.size(); ++d)
            steps_[d] = Directions[d].dc * stride_ + Directions[d].dr;
        occupied_.assign(static_cast<std::size_t>(width_ + 2), 0);
        const int32_t* cells = board.Cells().data();
        const std::size_t total = board.Cells().size();
#if defined(__SSE2__)
        const __m128i minusOne = _mm_set1_epi16(-1);
        const __m128i lastSeat = _mm_set1_epi16(static_cast<int16_t>(seats - 1));
        const __m128i foreign = _mm_set1_epi16(Foreign);
        const auto narrow = [&](const int32_t* from) {
            const auto load = [](const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
            __m128i low = _mm_max_epi16(_mm_packs_epi32(load(from), load(from + 4)), minusOne);
            __m128i high = _mm_max_epi16(_mm_packs_epi32(load(from + 8), load(from + 12)), minusOne);
            const __m128i lowBig = _mm_cmpgt_epi16(low, lastSeat);
            const __m128i highBig = _mm_cmpgt_epi16(high, lastSeat);
            low = _mm_or_si128(_mm_andnot_si128(lowBig, low), _mm_and_si128(lowBig, foreign));
            high = _mm_or_si128(_mm_andnot_si128(highBig, high), _mm_and_si128(highBig, foreign));
            return _mm_packs_epi16(low, high);
        };
#endif
        for (int c = 0; c < width_; ++c) {
            const std::size_t start = static_cast<std::size_t>(c) * static_cast<std::size_t>(height_);
            const int32_t* from = cells + start;
            int8_t* to = cells_.data() + Index(c, 0);
            uint64_t occupied = 0;
            int r = 0;
#if defined(__SSE2__)
            // Sixteen rows at a time, reading on into the next column while the board has
            // cells left; what lands below the column is rewritten by the next column or reset
            // with the border below.
            for (; r < height_ && start + static_cast<std::size_t>(r) + 16 <= total; r += 16) {
                const __m128i bytes = narrow(from + r);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + r), bytes);
                const unsigned discs = ~static_cast<unsigned>(_mm_movemask_epi8(bytes)) & 0xFFFFu;
                if (r < 64)
                    occupied |= static_cast<uint64_t>(discs) << r;
            }
#endif
            for (; r < height_; ++r) {
                const int32_t v = from[r];
                to[r] = static_cast<int8_t>(v < 0 ? Empty : (v < seats ? v : Foreign));
                if (r < 64)
                    occupied |= static_cast<uint64_t>(v >= 0) << r;
            }
            if (height_ < 64)
                occupied &= (uint64_t{1} << height_) - 1;
            occupied_[static_cast<std::size_t>(c + 1)] = occupied;
        }
        // The border: the cells above and below every column, and the column on the right.
        for (int c = 0; c <= width_; ++c) {
            cells_[static_cast<std::size_t>(c) * static_cast<std::size_t>(stride_)] = Empty;
            cells_[static_cast<std::size_t>(c + 1) * static_cast<std::size_t>(stride_) - 1] = Empty;
        }
        std::fill(cells_.begin() + Index(width_, -1), cells_.end(), Empty);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    int Index(int column, int row) const { return (column + 1) * stride_ + row + 1; }
    int Column(int index) const { return index / stride_ - 1; }
    int Row(int index) const { return index % stride_ - 1; }
    // Index steps of the eight directions, in the order in which they are examined.
    const std::array<int, 8>& Steps() const { return steps_; }

    int8_t* Cells() { return cells_.data(); }
    const int8_t* Cells() const { return cells_.data(); }
    std::size_t Size() const { return cells_.size(); }

    // Which rows of each column hold a disc, one bit per row, for boards of up to MaskRows rows;
    // entry c + 1 for column c, with an empty column on either side. Placing a disc must set its
    // bit; turning discs over changes nothing here.
    static constexpr int MaskRows = 62;
    bool HasMasks() const { return height_ <= MaskRows; }
    std::vector<uint64_t>& Occupied() { return occupied_; }
    const std::vector<uint64_t>& Occupied() const { return occupied_; }

    // Which rows of each column hold a disc of `seat` on `cells` (this board's bytes or a copy
    // with the same shape), laid out like Occupied(); boards of up to MaskRows rows.
    void SeatMasks(const int8_t* cells, int seat, std::vector<uint64_t>& masks) const {
        masks.assign(static_cast<std::size_t>(width_ + 2), 0);
        const uint64_t rows = height_ < 64 ? (uint64_t{1} << height_) - 1 : ~uint64_t{0};
        for (int c = 0; c < width_; ++c) {
            const int8_t* from = cells + Index(c, 0);
            uint64_t mask = 0;
#if defined(__SSE2__)
            const __m128i wanted = _mm_set1_epi8(static_cast<char>(seat));
            for (int r = 0; r < height_ && r < 64; r += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + r));
                mask |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
                        << r;
            }
#else
            for (int r = 0; r < height_ && r < 64; ++r)
                mask |= static_cast<uint64_t>(from[r] == seat) << r;
#endif
            masks[static_cast<std::size_t>(c + 1)] = mask & rows;
        }
    }

    // Calls visit(index, column, row) for every empty cell with a disc next to it, columns
    // outer and rows inner, on `cells` (this board's bytes or a copy with the same shape) and
    // its occupancy masks; stops early when visit answers false.
    template <typename Visit>
    void ForEachFrontierCell(const int8_t* cells, const uint64_t* occupied, Visit&& visit) const {
        if (HasMasks()) {
            const uint64_t rows = (uint64_t{1} << height_) - 1;
            for (int c = 0; c < width_; ++c) {
                const uint64_t left = occupied[c];
                const uint64_t mid = occupied[c + 1];
                const uint64_t right = occupied[c + 2];
                const uint64_t side = left | mid | right;
                uint64_t frontier = (left | right | (side << 1) | (side >> 1)) & ~mid & rows;
                const int first = Index(c, 0);
                while (frontier != 0) {
                    const int r = std::countr_zero(frontier);
                    frontier &= frontier - 1;
                    if (!visit(first + r, c, r))
                        return;
                }
            }
            return;
        }
        for (int c = 0; c < width_; ++c) {
            const int first = Index(c, 0);
            for (int r = 0; r < height_; ++r) {
                const int i = first + r;
                if (cells[i] >= 0 || Isolated(cells, i))
                    continue;
                if (!visit(i, c, r))
                    return;
            }
        }
    }
    template <typename Visit>
    void ForEachFrontierCell(Visit&& visit) const {
        ForEachFrontierCell(cells_.data(), occupied_.data(), visit);
    }

    // Bits, in direction order, of the directions in which the neighbour of cell i holds a disc
    // other than `mover`'s (any disc for a negative mover): the only directions worth a walk.
    unsigned OpenDirections(const int8_t* cells, int i, int mover) const {
        unsigned open = 0;
        for (std::size_t d = 0; d < steps_.size(); ++d) {
            const int8_t v = cells[i + steps_[d]];
            open |= static_cast<unsigned>((v >= 0) & (v != mover)) << d;
        }
        return open;
    }

    // True when none of the eight neighbours of an inner cell holds a disc: nothing can be
    // bracketed from there.
    bool Isolated(int index) const { return Isolated(cells_.data(), index); }
    bool Isolated(const int8_t* cells, int index) const {
        const int8_t* p = cells + index;
        const int s = stride_;
        // Empty cells are negative: the AND of eight bytes is negative exactly when all are.
        return (p[-s - 1] & p[-s] & p[-s + 1] & p[-1] & p[1] & p[s - 1] & p[s] & p[s + 1]) < 0;
    }

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 2;
    std::array<int, 8> steps_{};
    std::vector<int8_t> cells_;
    std::vector<uint64_t> occupied_;
};

// Length of the line that `player` brackets from cell i of a padded board's cells in the
// direction of `step`, the first cell of which holds another seat's disc; 0 when the run of
// discs ends on an empty cell (the border at the latest).
inline int RunFromOpen(const int8_t* b, int i, int step, int player) {
    int j = i + step;
    int n = 0;
    int8_t v;
    do {
        j += step;
        ++n;
        v = b[j];
    } while (v >= 0 && v != player);
    return v == player ? n : 0;
}

// Length of the line that `player` brackets from the empty cell i in the direction of `step`.
inline int BracketedRun(const int8_t* b, int i, int step, int player) {
    const int8_t first = b[i + step];
    return first >= 0 && first != player ? RunFromOpen(b, i, step, player) : 0;
}

} // namespace rules
