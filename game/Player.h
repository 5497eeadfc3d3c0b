#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

// One seat of the game.
struct Player {
    int32_t Number = 0;   // position in Players, colour slot, turn order, list line, graph series
    QString Name;         // nickname as shown
    QByteArray NameBytes; // the nickname's Windows-1251 bytes as they travel on the wire
    uint32_t Color = 0;   // copy of PlayerColors[Number].Color when the seat was created
    QString ColorName;    // copy of the slot's colour name, in the language of that moment
    bool IsBot = false;
};

// One entry of the colour table.
struct ColorSlot {
    uint32_t Color = 0; // platform colour value 0x00BBGGRR
    QString ColorName;  // in the current interface language
    QImage Disc;        // 32 x 32 shaded disc drawn in this seat's cells
};
