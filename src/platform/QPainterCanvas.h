#pragma once
// The canvas over a QPainter: lines not antialiased, flat caps (the end pixel left out),
// text as glyphs with its top-left corner at the point. The pen, brush and font live in
// the state passed in, which the control keeps from one paint to the next.
#include "Canvas.h"

#include <QFont>
#include <QPainter>

namespace platform {

class QPainterCanvas : public Canvas {
  public:
    QPainterCanvas(QPainter& painter, CanvasState& state);

    void Polygon(std::span<const TPoint> points) override;
    void FillRect(const TRect& r) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextHeight(const std::string& text) override;

    static QColor ToQColor(TColor c);
    static QFont ToQFont(const TFont& f);

  protected:
    void DrawLine(TPoint from, TPoint to) override;

  private:
    void UsePen();
    void UseBrush();
    const QFont& CurrentQFont();

    QPainter& painter_;
    TFont fontMade_;
    QFont qfont_;
    bool fontValid_ = false;
};

} // namespace platform
