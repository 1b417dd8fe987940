/*
 * Each drawing call appends an Op that copies Pen, Brush and Font as they are at that moment, so
 * later changes to the state leave recorded operations alone. LineTo reaches DrawLine through the
 * base class and moves the shared pen position. The text metrics are computed from Font.Size
 * alone.
 */
#include "RecordingCanvas.h"

namespace platform {

RecordingCanvas::Op RecordingCanvas::Make(Kind k) const {
    Op op;
    op.What = k;
    op.Pen = Pen;
    op.Brush = Brush;
    op.Font = Font;
    return op;
}

void RecordingCanvas::DrawLine(TPoint from, TPoint to) {
    Op op = Make(Kind::Line);
    op.Points = {from, to};
    Ops.push_back(std::move(op));
}

void RecordingCanvas::Polygon(std::span<const TPoint> points) {
    Op op = Make(Kind::Polygon);
    op.Points.assign(points.begin(), points.end());
    Ops.push_back(std::move(op));
}

void RecordingCanvas::FillRect(const TRect& r) {
    Op op = Make(Kind::FillRect);
    op.Points = {{r.Left, r.Top}, {r.Right, r.Bottom}};
    Ops.push_back(std::move(op));
}

void RecordingCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    Op op = Make(Kind::Text);
    op.Points = {{x, y}};
    op.Text = text;
    Ops.push_back(std::move(op));
}

int32_t RecordingCanvas::TextWidth(const std::string& text) {
    int64_t w = 0;
    // With Font.Size 9, "W a" measures 18 + 4 + 9 = 31.
    for (char c : text) {
        if (c == 'W')
            w += 2 * int64_t{Font.Size};
        else if (c == ' ')
            w += Font.Size / 2;
        else
            w += Font.Size;
    }
    // The sum is kept in 64 bits, then narrowed.
    return static_cast<int32_t>(w);
}

int32_t RecordingCanvas::TextHeight(const std::string&) {
    // With Font.Size 9 every text is 18 high.
    return static_cast<int32_t>(2 * int64_t{Font.Size});
}

// The operations are returned as copies, in recording order.
std::vector<RecordingCanvas::Op> RecordingCanvas::OfKind(Kind k) const {
    std::vector<Op> out;
    for (const Op& op : Ops)
        if (op.What == k) out.push_back(op);
    return out;
}

} // namespace platform
