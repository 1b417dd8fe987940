#pragma once
// The two list controls of the window that Qt has no exact match for: a string grid with
// a fixed title row and column and an owner-draw hook between its fill and its text, and
// a check list box that reports clicks, item clicks and key events as the window uses them.
#include "Canvas.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QListWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace window {

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
    // The settings the form gives the grid.
    Q_PROPERTY(int colCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int rowCount READ RowCount WRITE setRowCount)
    Q_PROPERTY(int defaultColWidth READ DefaultColWidth WRITE setDefaultColWidth)
    Q_PROPERTY(int defaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(QString colWidths READ ColWidthsText WRITE setColWidths)
    Q_PROPERTY(QColor fixedColor READ FixedColor WRITE setFixedColor)
    Q_PROPERTY(QString cornerText READ CornerText WRITE setCornerText)

  public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    // Cells beyond the new size are dropped; new cells are empty.
    void SetColCount(int n);
    void SetRowCount(int n);
    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Sets every column (row) to the size, as the toolkit's grid does.
    void SetDefaultColWidth(int w);
    void SetDefaultRowHeight(int h);
    int ColWidths(int col) const;
    int RowHeights(int row) const;
    void SetColWidths(int col, int w);
    void SetRowHeights(int row, int h);
    QString ColWidthsText() const;
    void SetColWidthsText(const QString& widths); // "96,64,64,64"
    QColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(const QColor& c);
    QString CornerText() const;
    void SetCornerText(const QString& t);

    void setColCount(int n) { SetColCount(n); }
    void setRowCount(int n) { SetRowCount(n); }
    void setDefaultColWidth(int w) { SetDefaultColWidth(w); }
    void setDefaultRowHeight(int h) { SetDefaultRowHeight(h); }
    void setColWidths(const QString& widths) { SetColWidthsText(widths); }
    void setFixedColor(const QColor& c) { SetFixedColor(c); }
    void setCornerText(const QString& t) { SetCornerText(t); }

    // Empty outside the grid; writing outside the grid does nothing.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    // The cell under a point of the client area; the title row and column count, and a
    // point beyond the last column or row gives that column or row.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // Paints the grid at once.
    void Repaint();
    // The rectangle of a cell in client coordinates, as the grid draws it now.
    platform::TRect CellRect(int col, int row) const;
    // The cell shown as current (a dotted frame while the grid has the focus); -1, -1 for none.
    // Only the owner sets it: a click selects cells but never moves it.
    int CurrentCol() const { return curCol_; }
    int CurrentRow() const { return curRow_; }
    void SetCurrentCell(int col, int row);

    // The canvas of the cell being drawn; nullptr outside the drawing of a cell.
    platform::Canvas* Canvas() const { return canvas_; }

    // Called for every cell after its fill, before its lines and its text.
    std::function<void(int col, int row, const platform::TRect& rect)> OnDrawCell;
    // Called for every mouse button pressed on the cells, with client coordinates.
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;

    static constexpr int FixedCols = 1;
    static constexpr int FixedRows = 1;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    int ColLeft(int col) const;
    int RowTop(int row) const;
    int FixedWidth() const;
    int FixedHeight() const;
    int RowBorderAt(int x, int y) const;
    bool InRange(int col, int row) const;
    void DrawCell(QPainter& painter, int col, int row);
    void UpdateScrollBars();

    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    std::vector<std::vector<std::string>> cells_; // [row][col]
    QColor fixedColor_ = QColor(192, 192, 192);

    // The two corners of the selected range, and the cell shown as current.
    int col_ = 1, row_ = 1, anchorCol_ = 1, anchorRow_ = 1;
    int curCol_ = -1, curRow_ = -1;
    bool selecting_ = false;
    int sizingRow_ = -1;

    platform::CanvasState canvasState_;
    platform::Canvas* canvas_ = nullptr;
};

class TCheckListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    // Entries and ticks set from code raise none of the list's events.
    int AddItem(const std::string& text);
    void SetChecked(int index, bool checked);
    bool Checked(int index) const;
    void ClearItems();
    // The selected (current) entry, -1 for none; setting it raises no event.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

  signals:
    void Click();
    void ItemClick(int index);
    void KeyDown(int key);
    void KeyUp(int key);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

} // namespace window
