#pragma once
// The messages of the wire protocol, each piece exactly as it is written on the socket.

#include <QByteArray>
#include <QString>

#include <string>

// Nicknames travel as Windows-1251 bytes.
QByteArray EncodeName(const QString& name);
QString DecodeName(const std::string& bytes);

namespace msg {
QByteArray Hello();                              // "[HELLO]"
QByteArray Busy();                               // "[BUZY]"
QByteArray Name(const QByteArray& nameBytes);    // "[" name "]"
QByteArray BoardSize(int width, int height);     // "[WH][w][h]"
QByteArray NumberKeyword();                      // "[NUMBER]", then Integer(seat)
QByteArray ListKeyword();                        // "[LIST]", then Name(...) per seat
QByteArray FirstMoveKeyword();                   // "[FIRSTMOVE]", then Integer(seat)
QByteArray Start();                              // "[START]"
QByteArray Move(int column, int row);            // "[XY][c][r]"
QByteArray Integer(int value);                   // "[" decimal "]"
} // namespace msg
