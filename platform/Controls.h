#pragma once
// Small widgets standing in for the original's draw grid, gauge and radio group.

#include <QGroupBox>
#include <QImage>
#include <QProgressBar>
#include <QStringList>
#include <QWidget>

#include <functional>

// A cell rectangle as the original gives it: right and bottom are exclusive edges.
struct TRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

class QButtonGroup;
class QGridLayout;
class QPainter;

// A grid of equal cells on a green background with one-pixel grid lines. It renders its cells
// into a canvas image (background, lines, then the draw-cell handler per cell) and shows that
// image. Drawing on the canvas afterwards (hints) lasts until the next render of the cells.
class TDrawGrid : public QWidget {
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget* parent = nullptr);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    void SetColCount(int n);
    void SetRowCount(int n);
    int DefaultColWidth() const { return colWidth_; }
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultColWidth(int w);
    void SetDefaultRowHeight(int h);

    TRect CellRect(int column, int row) const;
    // The cell under a point in grid pixels; -1 for a point left of or above the grid.
    void MouseToCell(int x, int y, int& column, int& row) const;
    // Marks the cells for rendering at the next paint.
    void Invalidate();

    // Renders every cell at once and shows the result.
    void Repaint();
    // Draws on the canvas on top of the rendered cells; shown at the next paint.
    void DrawOnCanvas(const std::function<void(QPainter&)>& draw);
    const QImage& Canvas();
    // How many times the cells have been rendered (each render discards canvas drawings).
    int RenderCount() const { return renderCount_; }

    std::function<void(int column, int row, const TRect& rect, QPainter& painter)> OnDrawCell;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseUp;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void()> OnResize;
    // Runs when a paint had to render the cells anew (exposed, resized, changed), before the
    // result is shown; drawing on the canvas from here shows in the same paint.
    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void RenderCells();
    // The canvas is out of date: cells changed, or the grid was resized.
    bool NeedsRender() const;

    int colCount_ = 4;
    int rowCount_ = 4;
    int colWidth_ = 80;
    int rowHeight_ = 80;
    QImage canvas_;
    bool stale_ = true;
    bool inPaint_ = false;
    int renderCount_ = 0;
};

// A gauge of progress between 0 and a maximum.
class TCGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit TCGauge(QWidget* parent = nullptr);
    int MaxValue() const { return maximum(); }
    void SetMaxValue(int value);
    int Progress() const { return value(); }
    void SetProgress(int value);
    void AddProgress(int step);
};

// A captioned group of radio buttons in one or more columns, with an item index.
// OnClick runs whenever the selected index changes, by the user or by code.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr, int columns = 1);
    void SetItems(const QStringList& items);
    QStringList Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    std::function<void()> OnClick;

private:
    void Rebuild();

    int columns_;
    QStringList items_;
    int itemIndex_ = -1;
    QButtonGroup* buttons_;
    QGridLayout* layout_;
};
