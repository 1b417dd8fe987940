/*
 * Draws the five record-button glyphs at run time. GlyphBitmap paints black shapes, made of a
 * shared triangle and bar, into the left half of a 32 x 16 olive image and leaves the right half
 * as olive fill. GlyphIcon cuts that image into its two 16 x 16 halves, masks out olive, and gives
 * the left half to the normal state and the right half to the disabled state.
 */
#include "Glyphs.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace window {

namespace {

const QColor Olive(128, 128, 0);

// For example, First calls Triangle(p, true, 11, 6): the base runs from (11,3) to (11,12) and the
// tip sits at (6,8) and (6,7).
void Triangle(QPainter& p, bool pointsLeft, int baseX, int tipX) {
    // Base spans rows 3..12, the tip sits on the middle rows.
    QPolygon t;
    t << QPoint(baseX, 3) << QPoint(baseX, 12) << QPoint(tipX, pointsLeft ? 8 : 7)
      << QPoint(tipX, pointsLeft ? 7 : 8);
    p.drawPolygon(t);
}

// A stroked rectangle covers its size plus the 1-pixel pen, so the bar fills columns x and x+1
// over rows 3 to 12, the same rows as a triangle's base.
void Bar(QPainter& p, int x) {
    p.drawRect(x, 3, 1, 9);
}

} // namespace

QImage GlyphBitmap(TGlyph g) {
    // RGB32 has no alpha channel, so the see-through parts come only from the mask GlyphIcon
    // builds.
    QImage img(32, 16, QImage::Format_RGB32);
    img.fill(Olive);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    switch (g) {
    case TGlyph::First:
        Bar(p, 3);
        Triangle(p, true, 11, 6);
        break;
    case TGlyph::Left:
        Triangle(p, true, 10, 5);
        break;
    case TGlyph::GoTo:
        // Five short strokes at rows 3, 5, 7, 9 and 11, from x 2 to 5, to the left of the arrow.
        for (int y = 3; y <= 11; y += 2)
            p.drawLine(2, y, 5, y);
        Triangle(p, false, 8, 13);
        break;
    case TGlyph::Right:
        Triangle(p, false, 5, 10);
        break;
    case TGlyph::Last:
        Triangle(p, false, 4, 9);
        Bar(p, 11);
        break;
    }
    return img;
}

QIcon GlyphIcon(TGlyph g) {
    const QImage img = GlyphBitmap(g);
    QIcon icon;
    for (int half = 0; half < 2; ++half) {
        QPixmap pm = QPixmap::fromImage(img.copy(half * 16, 0, 16, 16));
        // MaskInColor makes every pixel that matches olive transparent.
        pm.setMask(pm.createMaskFromColor(Olive, Qt::MaskInColor));
        icon.addPixmap(pm, half == 0 ? QIcon::Normal : QIcon::Disabled);
    }
    return icon;
}

} // namespace window
