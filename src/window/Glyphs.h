#pragma once
// The five two-image glyphs of the record buttons, drawn at run time.
#include <QIcon>
#include <QImage>

namespace window {

enum class TGlyph { First, Left, GoTo, Right, Last };

// 32 x 16 pixels: the enabled image (black shapes on olive) and beside it the disabled one
// (olive only).
QImage GlyphBitmap(TGlyph g);
// The bitmap as a button icon: the enabled half for the normal state, the other half for the
// disabled state, olive being the see-through colour as in any glyph bitmap.
QIcon GlyphIcon(TGlyph g);

} // namespace window
