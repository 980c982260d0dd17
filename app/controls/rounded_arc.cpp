/*
 * Draws one round-capped arc into the item's own painted surface. The setters store a value and
 * emit arcChanged only when it really differs, and the constructor ties that signal to update(),
 * so changing a property is enough to get a repaint. paint then works from the stored values
 * alone.
 */
#include "rounded_arc.h"

#include <QPainter>

RoundedArc::RoundedArc(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &RoundedArc::arcChanged, this, [this] { update(); });
}

void RoundedArc::setStartAngle(qreal degrees) {
    if (!qFuzzyCompare(degrees, _start)) {
        _start = degrees;
        emit arcChanged();
    }
}

void RoundedArc::setSweepAngle(qreal degrees) {
    if (!qFuzzyCompare(degrees, _sweep)) {
        _sweep = degrees;
        emit arcChanged();
    }
}

void RoundedArc::setStrokeWidth(qreal width) {
    if (!qFuzzyCompare(width, _stroke)) {
        _stroke = width;
        emit arcChanged();
    }
}

void RoundedArc::setColor(const QColor& color) {
    if (color != _color) {
        _color = color;
        emit arcChanged();
    }
}

void RoundedArc::paint(QPainter* painter) {
    if (_sweep <= 0 || _stroke <= 0) {
        return;
    }
    // The pen straddles the circle's line, half its width on either side, so the circle shrinks by
    // one full stroke to keep the arc inside the box: a 48 by 60 item with stroke 4 gets a circle
    // 44 across.
    const qreal side = std::min(width(), height()) - _stroke;
    if (side <= 0) {
        return;
    }
    // Start 0 and sweep 90 become 1440 and -1440 for drawArc: from the top, clockwise to three
    // o'clock.
    QRectF circle(0, 0, side, side);
    circle.moveCenter(boundingRect().center());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(_color, _stroke, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts from three o'clock, anticlockwise, in sixteenths of a degree.
    painter->drawArc(circle, qRound((90 - _start) * 16), -qRound(std::min(_sweep, 360.0) * 16));
}
