#pragma once
// The drawing surface of the molecule viewer: pen, brush and font settings that live
// with their owner from one paint to the next, and the few operations the drawing uses.
// No Qt here, so the drawing code is tested on a recording canvas without a window.
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// 24-bit colour, blue in the high byte and red in the low byte ($BBGGRR).
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGreen = 0x008000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clOlive = 0x008080;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clTeal = 0x808000;

constexpr uint8_t RedOf(TColor c) {
    return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t GreenOf(TColor c) {
    return static_cast<uint8_t>((c >> 8) & 0xFF);
}
constexpr uint8_t BlueOf(TColor c) {
    return static_cast<uint8_t>((c >> 16) & 0xFF);
}

enum class TPenStyle { psSolid, psDot, psDashDot, psDashDotDot };
enum class TPenMode { pmCopy };
enum class TBrushStyle { bsSolid, bsClear };

// Font style flags, combined with |.
enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3
};

struct TPoint {
    int32_t X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPen {
    TColor Color = clBlack;
    int32_t Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
    std::string Name = "Times New Roman";
    int32_t Size = 9; // points
    TColor Color = clBlack;
    unsigned Style = 0; // TFontStyle flags
    friend bool operator==(const TFont&, const TFont&) = default;
};

// What a canvas keeps between drawing steps and between paints; the control owns it.
struct CanvasState {
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;
};

class Canvas {
  public:
    explicit Canvas(CanvasState& state)
        : Pen(state.Pen), Brush(state.Brush), Font(state.Font), state_(state) {}
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    TPen& Pen;
    TBrush& Brush;
    TFont& Font;

    void MoveTo(int32_t x, int32_t y) { state_.PenPos = {x, y}; }
    // A line from the pen position to (x, y) with the pen, the end pixel left out.
    void LineTo(int32_t x, int32_t y) {
        DrawLine(state_.PenPos, {x, y});
        state_.PenPos = {x, y};
    }
    TPoint PenPos() const { return state_.PenPos; }

    // Filled with the brush, outlined with the pen.
    virtual void Polygon(std::span<const TPoint> points) = 0;
    // Fills Left..Right-1 by Top..Bottom-1 with the brush.
    virtual void FillRect(const TRect& r) = 0;
    // Glyphs only, in the font colour, top-left corner at (x, y); nothing behind them.
    virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
    virtual int32_t TextWidth(const std::string& text) = 0;
    virtual int32_t TextHeight(const std::string& text) = 0;

  protected:
    virtual void DrawLine(TPoint from, TPoint to) = 0;

  private:
    CanvasState& state_;
};

} // namespace platform
