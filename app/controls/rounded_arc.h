#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>

// One arc of a circle with round ends, centred in its box: the track and the active part of a
// circular progress indicator. Angles are in degrees, clockwise from twelve o'clock.
class RoundedArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal startAngle READ startAngle WRITE setStartAngle NOTIFY arcChanged)
    Q_PROPERTY(qreal sweepAngle READ sweepAngle WRITE setSweepAngle NOTIFY arcChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY arcChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY arcChanged)
public:
    explicit RoundedArc(QQuickItem* parent = nullptr);

    qreal startAngle() const { return _start; }
    qreal sweepAngle() const { return _sweep; }
    qreal strokeWidth() const { return _stroke; }
    QColor color() const { return _color; }

    void setStartAngle(qreal degrees);
    void setSweepAngle(qreal degrees);
    void setStrokeWidth(qreal width);
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void arcChanged();

private:
    qreal _start = 0;
    qreal _sweep = 0;
    qreal _stroke = 4;
    QColor _color = Qt::black;
};
