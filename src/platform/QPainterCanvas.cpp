/*
 * Draws through a QPainter and rebuilds the Qt pen or brush on each call from Pen, Brush and Font.
 * These are references into the caller's CanvasState, and the drawing code may change them between
 * calls. The converted QFont is cached and rebuilt only when Font differs from the copy it was
 * made from. Colours are unpacked from the $BBGGRR layout.
 */
#include "QPainterCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// psSolid, and any other value, reaches the return below and becomes a solid line.
Qt::PenStyle ToQtStyle(TPenStyle s) {
    switch (s) {
    case TPenStyle::psDot:
        return Qt::DotLine;
    case TPenStyle::psDashDot:
        return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::psSolid:
        break;
    }
    return Qt::SolidLine;
}

// Texts are bytes; each byte is shown as the character of that code.
QString ToQString(const std::string& s) {
    // Latin-1 maps every byte to the code point of the same value, so no byte can fail to convert.
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter, CanvasState& state) : Canvas(state), painter_(painter) {
    // Lines are drawn without antialiasing.
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

QColor QPainterCanvas::ToQColor(TColor c) {
    // For clMaroon (0x000080), red is 0x80 and green and blue are 0.
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

QFont QPainterCanvas::ToQFont(const TFont& f) {
    QFont q(ToQString(f.Name));
    // Sizes outside what a screen font can show are held to its limits.
    q.setPointSize(std::clamp<int32_t>(f.Size, 1, 500));
    q.setBold((f.Style & fsBold) != 0);
    q.setItalic((f.Style & fsItalic) != 0);
    q.setUnderline((f.Style & fsUnderline) != 0);
    q.setStrikeOut((f.Style & fsStrikeOut) != 0);
    return q;
}

const QFont& QPainterCanvas::CurrentQFont() {
    // fontValid_ covers the first call: fontMade_ starts as a default TFont, which would match an
    // unchanged Font and skip building qfont_.
    if (!fontValid_ || !(fontMade_ == Font)) {
        qfont_ = ToQFont(Font);
        fontMade_ = Font;
        fontValid_ = true;
    }
    return qfont_;
}

void QPainterCanvas::UsePen() {
    QPen pen(ToQColor(Pen.Color));
    // A negative width is raised to 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidth(std::max<int32_t>(Pen.Width, 0));
    pen.setStyle(ToQtStyle(Pen.Style));
    // Flat caps stop the stroke at the end point, so the end pixel is left out.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
}

void QPainterCanvas::UseBrush() {
    // A clear brush leaves only the pen's outline on a polygon.
    if (Brush.Style == TBrushStyle::bsClear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(QBrush(ToQColor(Brush.Color), Qt::SolidPattern));
}

void QPainterCanvas::DrawLine(TPoint from, TPoint to) {
    UsePen();
    painter_.drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
}

void QPainterCanvas::Polygon(std::span<const TPoint> points) {
    // An empty span returns before the painter's pen or brush is touched.
    if (points.empty()) return;
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points)
        poly << QPoint(p.X, p.Y);
    UsePen();
    UseBrush();
    painter_.drawPolygon(poly);
}

void QPainterCanvas::FillRect(const TRect& r) {
    // The colour is given straight to fillRect, so the painter's brush stays as it was; a clear
    // brush draws nothing.
    if (Brush.Style == TBrushStyle::bsClear) return;
    // Computed in 64 bits: Left = INT32_MIN and Right = INT32_MAX give 4294967295, which is then
    // held to INT32_MAX.
    const int64_t w = int64_t{r.Right} - r.Left;
    const int64_t h = int64_t{r.Bottom} - r.Top;
    // An empty or inverted rectangle draws nothing, for example Left 5 and Right 5 gives w = 0.
    if (w <= 0 || h <= 0) return;
    painter_.fillRect(QRect(r.Left, r.Top, static_cast<int>(std::min<int64_t>(w, INT32_MAX)),
                            static_cast<int>(std::min<int64_t>(h, INT32_MAX))),
                      ToQColor(Brush.Color));
}

void QPainterCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    const QFont& f = CurrentQFont();
    // The metrics are taken for the painter's device, so they match its resolution.
    QFontMetrics fm(f, painter_.device());
    painter_.setFont(f);
    // This replaces the line pen; the next line or polygon calls UsePen again.
    painter_.setPen(QPen(ToQColor(Font.Color)));
    // drawText takes the baseline, so adding the ascent puts the text's top at y: y = 10 with
    // ascent 12 gives 22.
    const int64_t baseline = std::clamp<int64_t>(int64_t{y} + fm.ascent(), INT32_MIN, INT32_MAX);
    painter_.drawText(QPoint(x, static_cast<int>(baseline)), ToQString(text));
}

int32_t QPainterCanvas::TextWidth(const std::string& text) {
    QFontMetrics fm(CurrentQFont(), painter_.device());
    return fm.horizontalAdvance(ToQString(text));
}

// The text is ignored: every string has the font's line height.
int32_t QPainterCanvas::TextHeight(const std::string&) {
    QFontMetrics fm(CurrentQFont(), painter_.device());
    return fm.height();
}

} // namespace platform
