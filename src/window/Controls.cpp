/*
 * Two Qt controls: a string grid whose title rows and columns stay put while the other cells
 * scroll, and a check list box that reports clicks, keys and check changes as signals. The grid
 * keeps per-column widths, per-row heights and a rows-by-columns text table sized together; each
 * size change recomputes the scroll ranges and schedules a repaint. Painting calls DrawCell for
 * each visible cell, which fills it, lets the OnDrawCell hook draw through a canvas set only for
 * that call, then adds borders and text. A left press either starts resizing a row at a title
 * border or starts a range selection between col_/row_ and the anchor.
 */
#include "Controls.h"

#include "QPainterCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace window {

namespace {

constexpr int MaxCells = 4096; // columns or rows; a grid beyond it is cut, never allocated
constexpr platform::TColor clGridLine = 0xC0C0C0;
constexpr platform::TColor clFixedLine = 0x808080;

// Packs red into the low byte, then green and blue: pure red gives 0x0000FF.
platform::TColor ToTColor(const QColor& c) {
    return static_cast<platform::TColor>(c.red()) | (static_cast<platform::TColor>(c.green()) << 8) |
           (static_cast<platform::TColor>(c.blue()) << 16);
}

} // namespace

// ---------------------------------------------------------------- string grid

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Tracking lets mouseMoveEvent run with no button held, which the resize cursor over row
    // borders needs.
    viewport()->setMouseTracking(true);
    // Columns are set first so the rows added next get five cells each.
    SetColCount(5);
    SetRowCount(5);
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::SetColCount(int n) {
    n = std::clamp(n, 0, MaxCells);
    // A range selected over the old cells means nothing for the new ones.
    col_ = anchorCol_;
    row_ = anchorRow_;
    // New columns take the default width, and every existing row gains or loses cells to match.
    colWidths_.resize(static_cast<std::size_t>(n), defaultColWidth_);
    for (auto& r : cells_)
        r.resize(static_cast<std::size_t>(n));
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetRowCount(int n) {
    n = std::clamp(n, 0, MaxCells);
    col_ = anchorCol_;
    row_ = anchorRow_;
    rowHeights_.resize(static_cast<std::size_t>(n), defaultRowHeight_);
    // New rows get one empty cell per column, keeping cells_ exactly rows by columns.
    cells_.resize(static_cast<std::size_t>(n), std::vector<std::string>(colWidths_.size()));
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetDefaultColWidth(int w) {
    defaultColWidth_ = std::max(w, 0);
    // Every existing width is reset, not just those of columns added later.
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetDefaultRowHeight(int h) {
    defaultRowHeight_ = std::max(h, 0);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    UpdateScrollBars();
    viewport()->update();
}

int TStringGrid::ColWidths(int col) const {
    // An index outside the grid reads as 0, so loops summing widths tolerate any bound.
    return col >= 0 && col < ColCount() ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

int TStringGrid::RowHeights(int row) const {
    return row >= 0 && row < RowCount() ? rowHeights_[static_cast<std::size_t>(row)] : 0;
}

void TStringGrid::SetColWidths(int col, int w) {
    if (col < 0 || col >= ColCount()) return;
    colWidths_[static_cast<std::size_t>(col)] = std::max(w, 0);
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetRowHeights(int row, int h) {
    if (row < 0 || row >= RowCount()) return;
    rowHeights_[static_cast<std::size_t>(row)] = std::max(h, 0);
    UpdateScrollBars();
    viewport()->update();
}

QString TStringGrid::ColWidthsText() const {
    QStringList parts;
    for (int w : colWidths_)
        parts << QString::number(w);
    return parts.join(QLatin1Char(','));
}

void TStringGrid::SetColWidthsText(const QString& widths) {
    // Empty parts are dropped before numbering, so "40,,60" sets columns 0 and 1 to 40 and 60; a
    // part that is not a number leaves its column unchanged and parts past the last column are
    // ignored.
    const QStringList parts = widths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size() && i < ColCount(); ++i) {
        bool ok = false;
        const int w = parts[i].trimmed().toInt(&ok);
        if (ok) SetColWidths(i, w);
    }
}

void TStringGrid::SetFixedColor(const QColor& c) {
    fixedColor_ = c;
    viewport()->update();
}

QString TStringGrid::CornerText() const {
    // The corner text is simply cell (0, 0).
    return QString::fromStdString(Cells(0, 0));
}
void TStringGrid::SetCornerText(const QString& t) {
    SetCells(0, 0, t.toStdString());
}

std::string TStringGrid::Cells(int col, int row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    viewport()->update();
}

int TStringGrid::FixedWidth() const {
    int w = 0;
    for (int c = 0; c < FixedCols && c < ColCount(); ++c)
        w += ColWidths(c);
    return w;
}

int TStringGrid::FixedHeight() const {
    int h = 0;
    for (int r = 0; r < FixedRows && r < RowCount(); ++r)
        h += RowHeights(r);
    return h;
}

int TStringGrid::ColLeft(int col) const {
    int x = 0;
    for (int c = 0; c < col && c < ColCount(); ++c)
        x += ColWidths(c);
    // Example: widths of 64, FixedCols 1 and a scroll of 30 put column 2 at 128 - 30 = 98; title
    // columns ignore the scroll.
    return col >= FixedCols ? x - horizontalScrollBar()->value() : x;
}

int TStringGrid::RowTop(int row) const {
    int y = 0;
    for (int r = 0; r < row && r < RowCount(); ++r)
        y += RowHeights(r);
    return row >= FixedRows ? y - verticalScrollBar()->value() : y;
}

platform::TRect TStringGrid::CellRect(int col, int row) const {
    const int x = ColLeft(col), y = RowTop(row);
    return {x, y, x + ColWidths(col), y + RowHeights(row)};
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
    col = 0;
    row = 0;
    const int nc = ColCount(), nr = RowCount();
    // An empty grid reports -1, -1 for any point.
    if (nc == 0 || nr == 0) {
        col = row = -1;
        return;
    }
    // The titles first, then the scrolled cells; past the end gives the last one.
    int left = 0;
    col = nc - 1;
    for (int c = 0; c < nc; ++c) {
        // The scroll offset applies from the first non-title column on.
        if (c == FixedCols) left -= horizontalScrollBar()->value();
        if (c >= FixedCols && left < FixedWidth()) {
            // A column scrolled under the titles cannot be hit.
            if (left + ColWidths(c) <= FixedWidth()) {
                left += ColWidths(c);
                continue;
            }
        }
        // The first column whose right edge lies past x is the one hit.
        if (x < left + ColWidths(c)) {
            col = c;
            break;
        }
        left += ColWidths(c);
    }
    int top = 0;
    row = nr - 1;
    for (int r = 0; r < nr; ++r) {
        if (r == FixedRows) top -= verticalScrollBar()->value();
        // Rows follow the column rule: one scrolled wholly under the title rows is skipped.
        if (r >= FixedRows && top < FixedHeight() && top + RowHeights(r) <= FixedHeight()) {
            top += RowHeights(r);
            continue;
        }
        if (y < top + RowHeights(r)) {
            row = r;
            break;
        }
        top += RowHeights(r);
    }
}

void TStringGrid::Repaint() {
    viewport()->repaint();
}

void TStringGrid::UpdateScrollBars() {
    int w = 0, h = 0;
    for (int c : colWidths_)
        w += c;
    for (int r : rowHeights_)
        h += r;
    const QSize vp = viewport()->size();
    // The range is the total width less the viewport, so the last column can just reach the right
    // edge; a page is the scrolled part of the view.
    horizontalScrollBar()->setRange(0, std::max(0, w - vp.width()));
    horizontalScrollBar()->setPageStep(std::max(1, vp.width() - FixedWidth()));
    horizontalScrollBar()->setSingleStep(std::max(1, defaultColWidth_ / 4));
    verticalScrollBar()->setRange(0, std::max(0, h - vp.height()));
    verticalScrollBar()->setPageStep(std::max(1, vp.height() - FixedHeight()));
    verticalScrollBar()->setSingleStep(std::max(1, defaultRowHeight_ / 2));
}

void TStringGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The ranges depend on the viewport size, which a resize changes.
    UpdateScrollBars();
}

void TStringGrid::scrollContentsBy(int, int) {
    // The whole viewport is redrawn instead of shifting pixels, since ColLeft and RowTop read the
    // scroll values at paint time.
    viewport()->update();
}

void TStringGrid::SetCurrentCell(int col, int row) {
    // Either part negative clears both: no current cell is -1, -1.
    if (col < 0 || row < 0) col = row = -1;
    // Setting the same cell again keeps any range the user has dragged.
    if (col == curCol_ && row == curRow_) return;
    curCol_ = col;
    curRow_ = row;
    // A range selected before belongs to the cell that was current.
    col_ = anchorCol_ = std::max(col, FixedCols);
    row_ = anchorRow_ = std::max(row, FixedRows);
    viewport()->update();
}

bool TStringGrid::InRange(int col, int row) const {
    // One cell is no range: only a drag over several cells shows as selected.
    if (col_ == anchorCol_ && row_ == anchorRow_) return false;
    // The range is the inclusive rectangle between the two corners, in either order.
    return col >= std::min(col_, anchorCol_) && col <= std::max(col_, anchorCol_) &&
           row >= std::min(row_, anchorRow_) && row <= std::max(row_, anchorRow_);
}

void TStringGrid::DrawCell(QPainter& painter, int col, int row) {
    const platform::TRect r = CellRect(col, row);
    const bool fixed = col < FixedCols || row < FixedRows;
    const bool focused = col == curCol_ && row == curRow_;
    // Title cells and the focused cell never show as selected.
    const bool selected = !fixed && !focused && InRange(col, row);
    const QFont gridFont = font();
    const std::string fontName = gridFont.family().toStdString();
    // A font sized in pixels converts at 0.75 points per pixel: 16 px gives 12.
    const int pointSize = gridFont.pointSize() > 0
                              ? gridFont.pointSize()
                              : static_cast<int>(std::lround(gridFont.pixelSize() * 0.75));

    // The grid sets the canvas up for the cell and fills it.
    canvasState_.Brush = {fixed      ? ToTColor(fixedColor_)
                          : selected ? ToTColor(palette().color(QPalette::Highlight))
                                     : platform::clWhite,
                          platform::TBrushStyle::bsSolid};
    canvasState_.Font.Name = fontName;
    canvasState_.Font.Size = pointSize;
    canvasState_.Font.Color =
        selected ? ToTColor(palette().color(QPalette::HighlightedText)) : platform::clBlack;
    canvasState_.Font.Style =
        (gridFont.bold() ? platform::fsBold : 0u) | (gridFont.italic() ? platform::fsItalic : 0u);

    platform::QPainterCanvas canvas(painter, canvasState_);
    canvas.FillRect(r);

    // The owner-draw hook may change brush and font and draw; the text below follows its font.
    canvas_ = &canvas;
    // Clears canvas_ when DrawCell leaves, even if the hook throws, so the pointer never outlives
    // the local canvas.
    struct Reset {
        platform::Canvas*& c;
        ~Reset() { c = nullptr; }
    } reset{canvas_};
    if (OnDrawCell) OnDrawCell(col, row, r);

    // The lines at the right and bottom edge of the cell.
    painter.save();
    painter.setPen(platform::QPainterCanvas::ToQColor(fixed ? clFixedLine : clGridLine));
    // The borders lie on the cell's last column and row of pixels, inside its rectangle.
    painter.drawLine(r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
    painter.drawLine(r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
    if (fixed) {
        // The white top and left lines give title cells a raised edge.
        painter.setPen(Qt::white);
        painter.drawLine(r.Left, r.Top, r.Right - 2, r.Top);
        painter.drawLine(r.Left, r.Top, r.Left, r.Bottom - 2);
    }
    // The dotted focus frame shows only while the grid holds keyboard focus.
    if (focused && !fixed && hasFocus()) {
        QPen dots(Qt::black, 1, Qt::DotLine);
        painter.setPen(dots);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.Left + 1, r.Top + 1, r.Right - r.Left - 4, r.Bottom - r.Top - 4);
    }
    painter.restore();

    // The text, in the font as the hook left it, without filling again.
    const std::string& text = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (text.empty()) return;
    const platform::TFont& f = canvasState_.Font;
    QFont textFont = gridFont;
    // The canvas font replaces the widget font only if the hook changed its name or size; the
    // styles always come from the canvas.
    if (f.Name != fontName || f.Size != pointSize) textFont = platform::QPainterCanvas::ToQFont(f);
    textFont.setBold((f.Style & platform::fsBold) != 0);
    textFont.setItalic((f.Style & platform::fsItalic) != 0);
    textFont.setUnderline((f.Style & platform::fsUnderline) != 0);
    textFont.setStrikeOut((f.Style & platform::fsStrikeOut) != 0);
    painter.save();
    // The clip leaves out the border pixels, so long text is cut inside the cell.
    painter.setClipRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1), Qt::IntersectClip);
    painter.setFont(textFont);
    painter.setPen(platform::QPainterCanvas::ToQColor(f.Color));
    painter.drawText(QRect(r.Left + 3, r.Top, r.Right - r.Left - 4, r.Bottom - r.Top - 1),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(text));
    painter.restore();
}

void TStringGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect vp = viewport()->rect();
    // The white fill covers any area past the last row or column.
    painter.fillRect(vp, Qt::white);
    const int fw = FixedWidth(), fh = FixedHeight();
    const int nc = ColCount(), nr = RowCount();
    auto visibleCols = [&](int from, int to, std::vector<int>& out) {
        for (int c = from; c < to; ++c) {
            // Only x decides whether a column shows, so row 0 serves for every column; rows
            // likewise use column 0.
            const platform::TRect r = CellRect(c, 0);
            if (r.Right > 0 && r.Left < vp.width()) out.push_back(c);
        }
    };
    auto visibleRows = [&](int from, int to, std::vector<int>& out) {
        for (int rr = from; rr < to; ++rr) {
            const platform::TRect r = CellRect(0, rr);
            if (r.Bottom > 0 && r.Top < vp.height()) out.push_back(rr);
        }
    };
    std::vector<int> cols, rows, fixedCols, fixedRows;
    visibleCols(std::min(FixedCols, nc), nc, cols);
    visibleRows(std::min(FixedRows, nr), nr, rows);
    visibleCols(0, std::min(FixedCols, nc), fixedCols);
    visibleRows(0, std::min(FixedRows, nr), fixedRows);

    // Scrolled cells first, then the titles over them.
    painter.save();
    // Each block is clipped to its own region, so scrolled cells never paint under the titles.
    painter.setClipRect(QRect(fw, fh, vp.width() - fw, vp.height() - fh));
    for (int r : rows)
        for (int c : cols)
            DrawCell(painter, c, r);
    painter.restore();
    painter.save();
    painter.setClipRect(QRect(fw, 0, vp.width() - fw, fh));
    for (int r : fixedRows)
        for (int c : cols)
            DrawCell(painter, c, r);
    painter.restore();
    painter.save();
    painter.setClipRect(QRect(0, fh, fw, vp.height() - fh));
    for (int r : rows)
        for (int c : fixedCols)
            DrawCell(painter, c, r);
    painter.restore();
    // The corner cells are drawn last and unclipped, over everything else.
    for (int r : fixedRows)
        for (int c : fixedCols)
            DrawCell(painter, c, r);
}

// The bottom border of a row under the pointer in the title column, or -1.
int TStringGrid::RowBorderAt(int x, int y) const {
    if (x >= FixedWidth()) return -1;
    for (int r = 0; r < RowCount(); ++r) {
        const platform::TRect rc = CellRect(0, r);
        // A row border within 2 pixels of the pointer counts; Bottom > 0 leaves out rows scrolled
        // above the top.
        if (std::abs(y - rc.Bottom) <= 2 && rc.Bottom > 0) return r;
    }
    return -1;
}

void TStringGrid::mousePressEvent(QMouseEvent* e) {
    const int x = e->position().toPoint().x(), y = e->position().toPoint().y();
    if (e->button() == Qt::LeftButton) {
        sizingRow_ = RowBorderAt(x, y);
        if (sizingRow_ < 0) {
            int c = 0, r = 0;
            MouseToCell(x, y, c, r);
            // A press on a non-title cell puts both corners there, a single cell that InRange does
            // not show as a range.
            if (c >= FixedCols && r >= FixedRows) {
                col_ = anchorCol_ = c;
                row_ = anchorRow_ = r;
                selecting_ = true;
            }
        }
        setFocus(Qt::MouseFocusReason);
        viewport()->update();
    }
    // OnMouseDown runs for every button, after the grid's own handling.
    if (OnMouseDown) OnMouseDown(e->button(), x, y);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* e) {
    const int x = e->position().toPoint().x(), y = e->position().toPoint().y();
    if (sizingRow_ >= 0) {
        // The row's height follows the pointer and never drops below 1 pixel.
        SetRowHeights(sizingRow_, std::max(1, y - CellRect(0, sizingRow_).Top));
        return;
    }
    if (selecting_ && (e->buttons() & Qt::LeftButton)) {
        int c = 0, r = 0;
        MouseToCell(x, y, c, r);
        // A repaint is asked for only when the moving corner enters a new non-title cell.
        if (c >= FixedCols && r >= FixedRows && (c != col_ || r != row_)) {
            col_ = c;
            row_ = r;
            viewport()->update();
        }
        return;
    }
    // Without a drag, the pointer shows the resize cursor over a title row border.
    viewport()->setCursor(RowBorderAt(x, y) >= 0 ? Qt::SplitVCursor : Qt::ArrowCursor);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent*) {
    // Release ends both a row resize and a range drag.
    sizingRow_ = -1;
    selecting_ = false;
}

// ---------------------------------------------------------------- check list box

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {
    // Each check change reaches ItemClick with the item's row; changes made in code block signals
    // and so send none.
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { emit ItemClick(row(item)); });
}

int TCheckListBox::AddItem(const std::string& text) {
    // The blocker keeps the new item's check state from emitting ItemClick.
    const QSignalBlocker quiet(this);
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    addItem(item);
    return count() - 1;
}

void TCheckListBox::SetChecked(int index, bool checked) {
    const QSignalBlocker quiet(this);
    // An index with no item changes nothing.
    if (QListWidgetItem* it = item(index)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TCheckListBox::Checked(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::ClearItems() {
    const QSignalBlocker quiet(this);
    clear();
}

void TCheckListBox::SetItemIndex(int index) {
    const QSignalBlocker quiet(this);
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TCheckListBox::keyPressEvent(QKeyEvent* e) {
    // The window hears of the key before the list moves its selection.
    emit KeyDown(e->key());
    // The base handler runs after KeyDown, so the selection moves only then.
    QListWidget::keyPressEvent(e);
}

void TCheckListBox::keyReleaseEvent(QKeyEvent* e) {
    QListWidget::keyReleaseEvent(e);
    // KeyUp comes after the list has handled the release.
    emit KeyUp(e->key());
}

void TCheckListBox::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    // Click is sent only for the left button, after the base handling.
    if (e->button() == Qt::LeftButton) emit Click();
}

} // namespace window
