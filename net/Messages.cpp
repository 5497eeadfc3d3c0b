/*
 * Builds every wire message as bracketed tokens, with numbers in decimal. Converts nicknames to
 * and from Windows-1251 bytes, falling back to the local 8-bit encoding when that codec is
 * unavailable.
 */
#include "net/Messages.h"

#include <QStringDecoder>
#include <QStringEncoder>

// The same codec is used by DecodeName, so a name survives the round trip.
QByteArray EncodeName(const QString& name) {
    QStringEncoder encoder("windows-1251");
    if (!encoder.isValid())
        return name.toLocal8Bit();
    return encoder.encode(name);
}

QString DecodeName(const std::string& bytes) {
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid())
        return QString::fromLocal8Bit(raw);
    return decoder.decode(raw);
}

namespace msg {
QByteArray Hello() { return QByteArrayLiteral("[HELLO]"); }
QByteArray Busy() { return QByteArrayLiteral("[BUZY]"); }
// The name bytes are wrapped as they are, with no escaping.
QByteArray Name(const QByteArray& nameBytes) { return '[' + nameBytes + ']'; }
QByteArray BoardSize(int width, int height) {
    return "[WH][" + QByteArray::number(width) + "][" + QByteArray::number(height) + ']';
}
QByteArray NumberKeyword() { return QByteArrayLiteral("[NUMBER]"); }
QByteArray ListKeyword() { return QByteArrayLiteral("[LIST]"); }
QByteArray FirstMoveKeyword() { return QByteArrayLiteral("[FIRSTMOVE]"); }
QByteArray Start() { return QByteArrayLiteral("[START]"); }
// For example, Move(3, 12) gives "[XY][3][12]", which the reader takes as the keyword followed by
// the column and then the row.
QByteArray Move(int column, int row) {
    return "[XY][" + QByteArray::number(column) + "][" + QByteArray::number(row) + ']';
}
QByteArray Integer(int value) { return '[' + QByteArray::number(value) + ']'; }
} // namespace msg
