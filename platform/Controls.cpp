/*
 * Implements a cell grid drawn from a cached canvas image, a progress gauge that clamps its value,
 * and a radio group that keeps one item index. Setters and resizes only mark the grid's canvas
 * stale. paintEvent, Canvas and DrawOnCanvas render it first when it is stale or sized unlike the
 * widget, so drawing added on top lasts until the next render. Mouse, resize, paint and click
 * handlers run through RunHandler, while OnDrawCell is called directly inside the render.
 */
#include "platform/Controls.h"

#include "platform/Platform.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

TDrawGrid::TDrawGrid(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDrawGrid::SetColCount(int n) {
    colCount_ = std::max(0, n);
    Invalidate();
}

void TDrawGrid::SetRowCount(int n) {
    rowCount_ = std::max(0, n);
    Invalidate();
}

void TDrawGrid::SetDefaultColWidth(int w) {
    colWidth_ = std::max(0, w);
    Invalidate();
}

void TDrawGrid::SetDefaultRowHeight(int h) {
    rowHeight_ = std::max(0, h);
    Invalidate();
}

// Each cell is followed by a one-pixel grid line, so cells step by size plus one: with width 80,
// column 2 spans left 162 to right 242.
TRect TDrawGrid::CellRect(int column, int row) const {
    const int left = column * (colWidth_ + 1);
    const int top = row * (rowHeight_ + 1);
    return {left, top, left + colWidth_, top + rowHeight_};
}

// A grid-line pixel belongs to the cell on its left or above: with width 80, x 161 is the line
// after column 1 and gives 161 / 81 = 1.
void TDrawGrid::MouseToCell(int x, int y, int& column, int& row) const {
    column = x < 0 ? -1 : x / (colWidth_ + 1);
    row = y < 0 ? -1 : y / (rowHeight_ + 1);
}

void TDrawGrid::Invalidate() {
    stale_ = true;
    update();
}

// The canvas is at least 1 by 1 pixel and is reallocated only when the widget size changes; each
// render wipes whatever was drawn on it before.
void TDrawGrid::RenderCells() {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (canvas_.size() != size)
        canvas_ = QImage(size, QImage::Format_RGB32);
    canvas_.fill(ToQColor(clr::Green));
    QPainter painter(&canvas_);
    painter.setPen(QColor(0, 64, 0));
    for (int c = 1; c <= colCount_; ++c) {
        const int x = c * (colWidth_ + 1) - 1;
        painter.drawLine(x, 0, x, size.height());
    }
    for (int r = 1; r <= rowCount_; ++r) {
        const int y = r * (rowHeight_ + 1) - 1;
        painter.drawLine(0, y, size.width(), y);
    }
    if (OnDrawCell) {
        for (int c = 0; c < colCount_; ++c)
            for (int r = 0; r < rowCount_; ++r) {
                const TRect rect = CellRect(c, r);
                // Cells starting beyond the canvas are skipped; a cell cut by the edge is still
                // drawn.
                if (rect.Left >= size.width() || rect.Top >= size.height())
                    continue;
                // save and restore keep the pen, brush or other painter state set by one cell's
                // handler from reaching the next cell.
                painter.save();
                OnDrawCell(c, r, rect, painter);
                painter.restore();
            }
    }
    stale_ = false;
    ++renderCount_;
}

bool TDrawGrid::NeedsRender() const { return stale_ || canvas_.size() != size().expandedTo(QSize(1, 1)); }

// The render clears the stale flag, so the immediate paint that follows only shows the canvas and
// does not run OnPaint.
void TDrawGrid::Repaint() {
    RenderCells();
    repaint();
}

// Rendering first puts the drawing on the current cells, so a pending render cannot wipe it.
// Inside OnPaint no update is requested, because the paint in progress shows the canvas right
// after.
void TDrawGrid::DrawOnCanvas(const std::function<void(QPainter&)>& draw) {
    if (NeedsRender())
        RenderCells();
    {
        QPainter painter(&canvas_);
        draw(painter);
    }
    if (!inPaint_)
        update();
}

const QImage& TDrawGrid::Canvas() {
    if (NeedsRender())
        RenderCells();
    return canvas_;
}

// OnPaint runs only when this paint rendered anew; inPaint_ lets DrawOnCanvas calls made from it
// skip requesting another paint.
void TDrawGrid::paintEvent(QPaintEvent*) {
    if (NeedsRender()) {
        RenderCells();
        if (OnPaint) {
            inPaint_ = true;
            RunHandler(OnPaint);
            inPaint_ = false;
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

// Only marks the canvas stale; the render waits for the next paint or canvas access.
void TDrawGrid::resizeEvent(QResizeEvent*) {
    stale_ = true;
    if (OnResize)
        RunHandler(OnResize);
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
    // The lambdas below capture by reference because RunHandler calls them before the event method
    // returns.
    const QPoint p = event->position().toPoint();
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(event->button(), p.x(), p.y()); });
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseUp)
        RunHandler([&] { OnMouseUp(event->button(), p.x(), p.y()); });
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseMove)
        RunHandler([&] { OnMouseMove(p.x(), p.y()); });
}

// The wheel and the keys do nothing on the board.
void TDrawGrid::wheelEvent(QWheelEvent* event) { event->accept(); }
void TDrawGrid::keyPressEvent(QKeyEvent* event) { event->accept(); }
void TDrawGrid::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

TCGauge::TCGauge(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
}

void TCGauge::SetMaxValue(int value) { setMaximum(std::max(0, value)); }

// Values are clamped rather than rejected: with maximum 100 and progress 95, AddProgress(10) sets
// 100.
void TCGauge::SetProgress(int v) { setValue(std::clamp(v, minimum(), maximum())); }

void TCGauge::AddProgress(int step) { SetProgress(value() + step); }

TRadioGroup::TRadioGroup(QWidget* parent, int columns)
    : QGroupBox(parent), columns_(std::max(1, columns)), buttons_(new QButtonGroup(this)),
      layout_(new QGridLayout(this)) {
    layout_->setContentsMargins(6, 2, 6, 2);
    layout_->setSpacing(0);
    buttons_->setExclusive(true);
    // Clicks on the already selected button are ignored here.
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id != itemIndex_)
            SetItemIndex(id);
    });
}

void TRadioGroup::SetItems(const QStringList& items) {
    items_ = items;
    Rebuild();
    // The new buttons start unchecked; OnClick runs only if an item had been selected before.
    SetItemIndex(-1);
}

void TRadioGroup::Rebuild() {
    for (QAbstractButton* b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    // Buttons fill the grid column by column: 5 items in 2 columns give 3 rows, so item 3 lands in
    // row 0, column 1.
    const int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        buttons_->addButton(button, i);
        layout_->addWidget(button, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
}

void TRadioGroup::SetItemIndex(int index) {
    // Any index outside -1 to the last item becomes -1, meaning no selection.
    if (index < -1 || index >= items_.size())
        index = -1;
    const bool changed = index != itemIndex_;
    itemIndex_ = index;
    if (index >= 0) {
        buttons_->button(index)->setChecked(true);
    } else if (QAbstractButton* checked = buttons_->checkedButton()) {
        // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity
        // is lifted for that one step.
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
    if (changed && OnClick)
        RunHandler(OnClick);
}
