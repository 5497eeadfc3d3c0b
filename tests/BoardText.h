#pragma once
// Boards written as text for tests: one string per row, top row first; '.' is an empty cell,
// a digit the seat whose disc is there.

#include "bots/Policies.h"
#include "game/CellMatrix.h"

#include <QString>
#include <QStringList>

#include <vector>

inline CellMatrix BoardFromRows(const QStringList& rows) {
    CellMatrix board(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            board.At(c, r) = rows[r][c] == QLatin1Char('.') ? EmptyCell : rows[r][c].digitValue();
    return board;
}

inline QStringList RowsOfBoard(const CellMatrix& board) {
    QStringList rows;
    for (int r = 0; r < board.Height(); ++r) {
        QString row;
        for (int c = 0; c < board.Width(); ++c)
            row += board.At(c, r) < 0 ? QStringLiteral(".") : QString::number(board.At(c, r));
        rows << row;
    }
    return rows;
}

// "c,r;c,r;..." for comparing capture lists.
inline QString CellsText(const std::vector<TPoint>& cells) {
    QStringList parts;
    for (const TPoint& p : cells)
        parts << QStringLiteral("%1,%2").arg(p.X).arg(p.Y);
    return parts.join(QLatin1Char(';'));
}

// "c,r:n0 n1 ...;..." : every captured cell of a counted capture list with its line's counts.
inline QString CountedText(const std::vector<bots::TMove>& moves) {
    QStringList parts;
    for (const bots::TMove& m : moves) {
        QStringList counts;
        for (const int32_t n : m.LineCounts)
            counts << QString::number(n);
        parts << QStringLiteral("%1,%2:%3").arg(m.Column).arg(m.Row).arg(counts.join(QLatin1Char(' ')));
    }
    return parts.join(QLatin1Char(';'));
}
