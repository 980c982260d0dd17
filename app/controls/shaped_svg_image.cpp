/*
 * Loads an SVG when the source changes and rasterises it on each paint in up to three passes over
 * the same surface: the picture, then the tint, then the removal of the corners. The passes depend
 * on that order, since the later ones work on the alpha already drawn. Setters signal only real
 * changes, and both signals request a repaint, so paint reads nothing but stored state.
 */
#include "shaped_svg_image.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlFile>
#include <QSvgRenderer>

ShapedSvgImage::ShapedSvgImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &ShapedSvgImage::sourceChanged, this, [this] { update(); });
    connect(this, &ShapedSvgImage::appearanceChanged, this, [this] { update(); });
}

ShapedSvgImage::~ShapedSvgImage() = default;

bool ShapedSvgImage::ready() const {
    return _renderer && _renderer->isValid();
}

void ShapedSvgImage::setSource(const QUrl& source) {
    if (source == _source) {
        return;
    }
    _source = source;
    const QString file = QQmlFile::urlToLocalFileOrQrc(source);
    // A URL that is neither a local file nor a resource gives an empty path and drops the old
    // renderer. A file that cannot be parsed still gets a renderer, which is why ready() also asks
    // isValid(). This must precede the signal, because `ready` is announced through sourceChanged.
    _renderer = file.isEmpty() ? nullptr : std::make_unique<QSvgRenderer>(file);
    emit sourceChanged();
}

void ShapedSvgImage::setCrop(bool crop) {
    if (crop != _crop) {
        _crop = crop;
        emit appearanceChanged();
    }
}

void ShapedSvgImage::setTint(const QColor& tint) {
    if (tint != _tint) {
        _tint = tint;
        emit appearanceChanged();
    }
}

void ShapedSvgImage::setRadius(qreal radius) {
    if (!qFuzzyCompare(radius, _radius)) {
        _radius = radius;
        emit appearanceChanged();
    }
}

void ShapedSvgImage::paint(QPainter* painter) {
    if (!ready()) {
        return;
    }
    const QRectF box = boundingRect();
    const QSizeF picture = _renderer->viewBoxF().size();
    // An empty picture size would make the divisions below meaningless.
    if (box.isEmpty() || picture.isEmpty()) {
        return;
    }
    // For a 200 by 200 picture in a 100 by 50 box, cropping takes the larger ratio, 0.5, and draws
    // 100 by 100 with 25 cut off above and below; fitting takes 0.25 and draws 50 by 50.
    const qreal scale = _crop ? std::max(box.width() / picture.width(), box.height() / picture.height())
                              : std::min(box.width() / picture.width(), box.height() / picture.height());
    QRectF target(QPointF(), picture * scale);
    target.moveCenter(box.center());

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->save();
    // A cropped picture reaches past the box; the clip holds for the rendering only and ends with
    // restore().
    painter->setClipRect(box);
    _renderer->render(painter, target);
    painter->restore();
    // The item paints into an image of its own, so the composition modes below only reshape
    // what was just drawn.
    if (_tint.isValid()) {
        // SourceIn replaces the colour but multiplies by the alpha already there, so transparent
        // parts stay transparent.
        painter->setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter->fillRect(box, _tint);
    }
    if (_radius > 0) {
        QPainterPath corners;
        // With odd-even filling the rounded rectangle inside the full one counts as a hole,
        // leaving just the four corner pieces, which DestinationOut then erases. The black matters
        // only for being opaque.
        corners.setFillRule(Qt::OddEvenFill);
        corners.addRect(box);
        corners.addRoundedRect(box, _radius, _radius);
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter->fillPath(corners, Qt::black);
    }
}
