#pragma once
// The board: BoardWidth columns of BoardHeight cells, column-major, addressed [column][row].
// -1 (any negative value) is an empty cell, 0..7 the player number of the disc on it.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TPoint {
    int32_t X = 0; // column
    int32_t Y = 0; // row
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

constexpr int32_t EmptyCell = -1;
constexpr int MaxPlayers = 8;

class CellMatrix {
public:
    CellMatrix(int width, int height)
        : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height, EmptyCell) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    bool OnBoard(int column, int row) const {
        return column >= 0 && row >= 0 && column < width_ && row < height_;
    }
    int32_t At(int column, int row) const { return cells_[Index(column, row)]; }
    int32_t& At(int column, int row) { return cells_[Index(column, row)]; }

    // Copies the contents of a board of the same shape.
    void CopyFrom(const CellMatrix& other) { cells_ = other.cells_; }
    void Fill(int32_t value) { cells_.assign(cells_.size(), value); }

    const std::vector<int32_t>& Cells() const { return cells_; }

private:
    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(column) * height_ + static_cast<std::size_t>(row);
    }

    int width_;
    int height_;
    std::vector<int32_t> cells_;
};
