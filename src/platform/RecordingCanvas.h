#pragma once
// A canvas that draws nothing and writes down every line, polygon, fill and text with
// the pen, brush and font in force, so tests compare coordinates, not pixels.
// Fixed text metrics, independent of the installed fonts: every character is Font.Size
// pixels wide, except "W" (twice that) and the blank (half of it, rounded down); every
// text is 2 x Font.Size pixels high.
#include "Canvas.h"

#include <string>
#include <vector>

namespace platform {

class RecordingCanvas : public Canvas {
  public:
    enum class Kind { Line, Polygon, FillRect, Text };
    struct Op {
        Kind What = Kind::Line;
        std::vector<TPoint> Points; // line: from, to; polygon: its corners; fill: top-left, bottom-right
        std::string Text;
        TPen Pen;
        TBrush Brush;
        TFont Font;
    };

    // With a state of its own, or with one that outlives the canvas (as a control's does).
    RecordingCanvas() : Canvas(own_) {}
    explicit RecordingCanvas(CanvasState& state) : Canvas(state) {}

    std::vector<Op> Ops;

    void Polygon(std::span<const TPoint> points) override;
    void FillRect(const TRect& r) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextHeight(const std::string& text) override;

    // The operations of one kind, in drawing order.
    std::vector<Op> OfKind(Kind k) const;

  protected:
    void DrawLine(TPoint from, TPoint to) override;

  private:
    Op Make(Kind k) const;
    CanvasState own_;
};

} // namespace platform
