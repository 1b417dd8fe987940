/*
 * Checks that the QPainter canvas puts exact pixels on a small white image for lines, pen widths
 * and styles, polygons, filled rectangles and text, and that the recording canvas logs each
 * operation together with the pen, brush and font in force at that moment. Surface owns the image
 * and a CanvasState; every Draw call builds a fresh QPainter and canvas over them. Settings and
 * the pen position therefore carry from one canvas to the next only through the state. The last
 * tests check colour and font conversion and the recording canvas's fixed text metrics.
 */
#include "QPainterCanvas.h"
#include "RecordingCanvas.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using platform::CanvasState;
using platform::QPainterCanvas;
using platform::RecordingCanvas;
using platform::TPenStyle;
using platform::TPoint;

// A white image drawn on through a QPainter canvas.
struct Surface {
    QImage img{60, 60, QImage::Format_RGB32};
    CanvasState state;
    Surface() { img.fill(Qt::white); }
    // The painter and canvas exist only for this call; painting ends when p leaves scope, so img
    // holds the finished picture once Draw returns.
    template <class F> void Draw(F&& f) {
        QPainter p(&img);
        QPainterCanvas c(p, state);
        f(c);
    }
    bool Black(int x, int y) const { return img.pixel(x, y) == qRgb(0, 0, 0); }
    bool White(int x, int y) const { return img.pixel(x, y) == qRgb(255, 255, 255); }
    // The row of pixels from x0 to x1 at y as "#" (black) and "." (white).
    std::string Row(int y, int x0, int x1) const {
        std::string s;
        for (int x = x0; x <= x1; ++x)
            s += Black(x, y) ? '#' : White(x, y) ? '.' : '?';
        return s;
    }
};

TEST(QPainterCanvas, LinesLeaveTheEndPixelOutAndAreNotAntialiased) {
    Surface s;
    s.Draw([](QPainterCanvas& c) {
        c.MoveTo(10, 10);
        c.LineTo(20, 10);
        c.MoveTo(10, 30);
        c.LineTo(40, 45); // slanted: no grey pixels anywhere
    });
    // Columns 9 to 21 read white at 9, black from 10 to 19, then white at 20 and 21, so the end
    // point at x=20 is left unpainted.
    EXPECT_EQ(s.Row(10, 9, 21), ".##########..");
    for (int y = 0; y < 60; ++y)
        EXPECT_EQ(s.Row(y, 0, 59).find('?'), std::string::npos) << y;
}

TEST(QPainterCanvas, WidthThreeAndPenStyles) {
    Surface s;
    s.Draw([](QPainterCanvas& c) {
        c.Pen.Width = 3;
        c.MoveTo(10, 5);
        c.LineTo(30, 5);
        c.Pen.Width = 1;
        for (auto [style, y] :
             {std::pair{TPenStyle::psDot, 20}, {TPenStyle::psDashDot, 30}, {TPenStyle::psDashDotDot, 40}}) {
            c.Pen.Style = style;
            c.MoveTo(10, y);
            c.LineTo(40, y);
        }
    });
    // Column x=15 from y=3 down to y=7: a width of 3 paints rows 4 to 6 around the line drawn at
    // y=5.
    EXPECT_EQ(s.Row(3, 15, 15) + s.Row(4, 15, 15) + s.Row(5, 15, 15) + s.Row(6, 15, 15) + s.Row(7, 15, 15),
              ".###.");
    // Dots: one pixel on and two off, repeating from x=10.
    EXPECT_EQ(s.Row(20, 10, 21), "#..#..#..#..");
    // Dash-dot: four on, two off, one on, two off, for a period of 9 pixels.
    EXPECT_EQ(s.Row(30, 10, 27), "####..#..####..#..");
    // Dash-dot-dot adds a second dot, which makes the period 12 pixels.
    EXPECT_EQ(s.Row(40, 10, 30), "####..#..#..####..#..");
}

TEST(QPainterCanvas, PolygonFilledWithBrushOutlinedWithPen) {
    Surface s;
    s.Draw([](QPainterCanvas& c) {
        c.Pen.Color = platform::clRed;
        c.Brush.Color = platform::clBlue;
        const std::array<TPoint, 3> tri{{{10, 10}, {50, 10}, {10, 50}}};
        c.Polygon(tri);
    });
    // (20,20) lies inside the triangle and takes the blue brush; (10,30) lies on the left edge and
    // (30,10) on the top edge, and both take the red pen.
    EXPECT_EQ(s.img.pixel(20, 20), qRgb(0, 0, 255));
    EXPECT_EQ(s.img.pixel(10, 30), qRgb(255, 0, 0));
    EXPECT_EQ(s.img.pixel(30, 10), qRgb(255, 0, 0));
}

TEST(QPainterCanvas, FillRectLeavesRightAndBottomEdgesOut) {
    Surface s;
    s.Draw([](QPainterCanvas& c) {
        c.Brush.Color = platform::clBlack;
        // Pixels 5 to 9 are filled in each direction; column 10 and row 10 stay white.
        c.FillRect({5, 5, 10, 10});
    });
    EXPECT_TRUE(s.Black(5, 5));
    EXPECT_TRUE(s.Black(9, 9));
    EXPECT_TRUE(s.White(10, 9));
    EXPECT_TRUE(s.White(9, 10));
}

TEST(QPainterCanvas, TextIsGlyphsOnlyFromTheTopLeft) {
    Surface s;
    // A black background lets white glyphs and any red brush fill be told apart.
    s.img.fill(Qt::black);
    int w = 0, h = 0;
    s.Draw([&](QPainterCanvas& c) {
        c.Brush.Color = platform::clRed; // plays no part in text
        c.Font.Color = platform::clWhite;
        c.Font.Size = 14;
        c.TextOut(20, 20, "HH");
        w = c.TextWidth("HH");
        h = c.TextHeight("HH");
    });
    EXPECT_GT(w, 10);
    EXPECT_GT(h, 10);
    int white = 0, red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb p = s.img.pixel(x, y);
            if (p == qRgb(255, 255, 255)) {
                ++white;
                // Every white pixel falls in the TextWidth by TextHeight box whose corner is
                // (20,20), so text is placed by its top-left corner.
                EXPECT_TRUE(x >= 20 && y >= 20 && x < 20 + w && y < 20 + h) << x << "," << y;
            }
            // Counts reddish pixels; a brush fill behind the text would show up here.
            if (qRed(p) > qGreen(p) + 50) ++red;
        }
    EXPECT_GT(white, 10);
    EXPECT_EQ(red, 0);
    EXPECT_TRUE(s.Black(20, 20)); // the corner lies above the capital: nothing behind the glyphs
}

TEST(QPainterCanvas, ColoursAndFonts) {
    EXPECT_EQ(QPainterCanvas::ToQColor(platform::clRed), QColor(255, 0, 0));
    EXPECT_EQ(QPainterCanvas::ToQColor(platform::clMaroon), QColor(128, 0, 0));
    EXPECT_EQ(QPainterCanvas::ToQColor(platform::clTeal), QColor(0, 128, 128));
    platform::TFont f;
    f.Style = platform::fsBold | platform::fsItalic;
    const QFont q = QPainterCanvas::ToQFont(f);
    EXPECT_EQ(QFontInfo(q).family(), "Liberation Serif");
    EXPECT_EQ(q.pointSize(), 9);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    // A size of 0 comes out as point size 1.
    f.Size = 0; // held to a size a font can have
    EXPECT_EQ(QPainterCanvas::ToQFont(f).pointSize(), 1);
}

TEST(Canvas, StateOutlivesEachCanvas) {
    CanvasState state;
    {
        RecordingCanvas first(state);
        first.Pen.Style = TPenStyle::psDashDot;
        first.Brush.Color = platform::clSilver;
        first.Font.Size = 12;
        first.MoveTo(3, 4);
    }
    Surface s;
    // Copying the state hands the first canvas's pen style, brush colour, font size and pen
    // position to the new canvas.
    s.state = state;
    s.Draw([](QPainterCanvas& c) {
        EXPECT_EQ(c.Pen.Style, TPenStyle::psDashDot);
        EXPECT_EQ(c.Brush.Color, platform::clSilver);
        EXPECT_EQ(c.Font.Size, 12);
        EXPECT_EQ(c.PenPos(), (TPoint{3, 4}));
        c.LineTo(9, 4);
        EXPECT_EQ(c.PenPos(), (TPoint{9, 4}));
    });
}

TEST(RecordingCanvas, RecordsOperationsWithTheirSettings) {
    RecordingCanvas c;
    c.Pen.Color = platform::clGreen;
    c.Pen.Width = 3;
    c.MoveTo(1, 2);
    c.LineTo(5, 6);
    c.LineTo(7, 8);
    c.Brush.Color = platform::clBlack;
    const std::array<TPoint, 3> tri{{{0, 0}, {4, 0}, {0, 4}}};
    c.Polygon(tri);
    c.FillRect({0, 0, 10, 20});
    c.Font.Color = platform::clBlue;
    c.TextOut(3, 4, "N");
    // Five operations: two lines, the polygon, the fill and the text; MoveTo records nothing.
    ASSERT_EQ(c.Ops.size(), 5u);
    // Each line holds its start, which is the pen position, and its end.
    EXPECT_EQ(c.Ops[0].Points, (std::vector<TPoint>{{1, 2}, {5, 6}}));
    EXPECT_EQ(c.Ops[1].Points, (std::vector<TPoint>{{5, 6}, {7, 8}}));
    EXPECT_EQ(c.Ops[1].Pen.Width, 3);
    EXPECT_EQ(c.Ops[2].Brush.Color, platform::clBlack);
    // The fill records its rectangle as two corner points.
    EXPECT_EQ(c.Ops[3].Points, (std::vector<TPoint>{{0, 0}, {10, 20}}));
    EXPECT_EQ(c.Ops[4].Text, "N");
    EXPECT_EQ(c.Ops[4].Font.Color, platform::clBlue);
    EXPECT_EQ(c.OfKind(RecordingCanvas::Kind::Line).size(), 2u);
}

TEST(RecordingCanvas, FixedMetrics) {
    RecordingCanvas c;
    c.Font.Size = 9;
    // At size 9, "H" is 9 wide and "W" is 18; height is twice the size, 18 at size 9 and 16 at
    // size 8, whatever the text.
    EXPECT_EQ(c.TextWidth("H"), 9);
    EXPECT_EQ(c.TextWidth("W"), 18);
    EXPECT_EQ(c.TextWidth(" C6"), 22);
    EXPECT_EQ(c.TextHeight("anything"), 18);
    c.Font.Size = 8;
    EXPECT_EQ(c.TextWidth("NH"), 16);
    EXPECT_EQ(c.TextHeight(""), 16);
}

} // namespace
