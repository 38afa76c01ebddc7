/*
 * BevelLine wraps a BevelWidget that paints the shape from the palette. setShape keeps the shape
 * in both objects, one for the getter and one for painting, and asks for a repaint.
 */
#include "platform/forms/BevelLine.h"

#include <QPainter>
#include <QWidget>

namespace forms {
namespace {

// Paints the shape with the style's dark and light edge colours.
class BevelWidget : public QWidget {
public:
    BevelShape shape = BevelShape::box;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor dark = palette().color(QPalette::Mid);
        const QColor light = palette().color(QPalette::Light);
        const QRect r = rect();
        // The light line lies one pixel beside the dark one, which makes the edge look sunken.
        const auto line = [&](QPoint a, QPoint b, QPoint offset) {
            p.setPen(dark);
            p.drawLine(a, b);
            p.setPen(light);
            p.drawLine(a + offset, b + offset);
        };
        switch (shape) {
        case BevelShape::topLine: line(r.topLeft(), r.topRight(), {0, 1}); break;
        // Moved up one pixel so that the light line still fits: at height 50 they use rows 48 and
        // 49.
        case BevelShape::bottomLine: line(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1), {0, 1}); break;
        case BevelShape::leftLine: line(r.topLeft(), r.bottomLeft(), {1, 0}); break;
        case BevelShape::rightLine: line(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0), {1, 0}); break;
        case BevelShape::box:
        case BevelShape::frame:
            p.setPen(dark);
            // drawRect covers one pixel more than the rectangle's size, so at 50 pixels the dark
            // box spans 0 to 48 and the light one 1 to 49.
            p.drawRect(r.adjusted(0, 0, -2, -2));
            p.setPen(light);
            p.drawRect(r.adjusted(1, 1, -1, -1));
            break;
        }
    }
};

}  // namespace

BevelLine::BevelLine(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new BevelWidget(), std::move(name)) {
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget()->resize(50, 50);
}

void BevelLine::setShape(BevelShape shape) {
    shape_ = shape;
    static_cast<BevelWidget*>(widget())->shape = shape;
    widget()->update();
}

}  // namespace forms
