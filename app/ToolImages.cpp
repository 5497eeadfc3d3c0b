/*
 * Paints the five tool-bar icons at run time: ToolImage makes a transparent 16 x 16 pixmap, hands
 * its painter to one drawing function chosen by index and wraps the result in a QIcon. Each call
 * gets a fresh painter, so no drawing inherits another's pen or brush.
 */
#include "app/ToolImages.h"

#include <QPainter>
#include <QPixmap>

namespace {
void DrawStop(QPainter& p) {
    p.setBrush(QColor(200, 30, 30));
    p.setPen(QColor(120, 0, 0));
    p.drawRect(3, 3, 10, 10);
}

void DrawServer(QPainter& p) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(170, 170, 190));
    p.drawRect(4, 1, 8, 14);
    p.setPen(QColor(0, 160, 0));
    p.drawLine(6, 4, 10, 4);
    p.drawLine(6, 7, 10, 7);
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QPoint(8, 12), 1, 1);
}

void DrawConnect(QPainter& p) {
    p.setPen(QPen(QColor(0, 70, 160), 2));
    p.drawLine(2, 8, 13, 8);
    p.setBrush(QColor(0, 110, 220));
    p.drawEllipse(QPoint(3, 8), 2, 2);
    p.drawEllipse(QPoint(13, 8), 2, 2);
}

void DrawExit(QPainter& p) {
    p.setPen(QColor(90, 60, 20));
    p.setBrush(QColor(200, 160, 90));
    p.drawRect(2, 1, 7, 14);
    p.setPen(QPen(QColor(180, 0, 0), 2));
    p.drawLine(8, 8, 15, 8);
    p.drawLine(12, 5, 15, 8);
    p.drawLine(12, 11, 15, 8);
}

void DrawGraph(QPainter& p) {
    p.setPen(QColor(0, 0, 0));
    p.drawLine(1, 1, 1, 14);
    p.drawLine(1, 14, 15, 14);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(2, 11, 6, 6);
    p.drawLine(6, 6, 9, 9);
    p.drawLine(9, 9, 14, 2);
}
} // namespace

QIcon ToolImage(int index) {
    QPixmap pixmap(16, 16);
    // The transparent fill leaves only the drawn strokes visible on the tool bar.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    switch (index) {
    case 0:
        DrawStop(painter);
        break;
    case 1:
        DrawServer(painter);
        break;
    case 2:
        DrawConnect(painter);
        break;
    case 3:
        DrawExit(painter);
        break;
    // Any index other than 0 to 3, including negative ones, gets the graph picture.
    default:
        DrawGraph(painter);
        break;
    }
    return QIcon(pixmap);
}
