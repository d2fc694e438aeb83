#pragma once
// IPaintDevice: the drawing surface the board paints on. The core only passes it through (the
// board's Paint and PaintMessage, CExtBitmap::DrawTransparent); the panel painter draws on it with
// Qt. Every coordinate is a panel pixel, x right and y down from the panel's top-left corner.

class QPainter;

namespace tavrin {

class IPaintDevice {
public:
    virtual ~IPaintDevice() = default;
    virtual QPainter& Painter() = 0;
};

// A paint device over a painter that somebody else owns (a widget's paint event, an image).
class QtPaintDevice final : public IPaintDevice {
public:
    explicit QtPaintDevice(QPainter& painter) : m_painter(painter) {}
    QPainter& Painter() override { return m_painter; }

private:
    QPainter& m_painter;
};

}  // namespace tavrin
