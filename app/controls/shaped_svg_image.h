#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QUrl>

#include <memory>

class QSvgRenderer;

// An SVG picture drawn into its box by the CPU: fitted and centred, or cropped so that it fills
// the box; optionally all in one colour (`tint`, the picture's own alpha kept) and with rounded
// corners (`radius`). It takes the place of colour overlays and opacity masks, which would each
// render the picture once more through an effect layer.
class ShapedSvgImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // Fill the whole box keeping the proportions, cutting off what overflows; else fit inside.
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY appearanceChanged)
    // One colour for the whole picture; the picture's own colours while it is invalid.
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    // True while a readable picture is loaded.
    Q_PROPERTY(bool ready READ ready NOTIFY sourceChanged)
public:
    explicit ShapedSvgImage(QQuickItem* parent = nullptr);
    ~ShapedSvgImage() override;

    QUrl source() const { return _source; }
    bool crop() const { return _crop; }
    QColor tint() const { return _tint; }
    qreal radius() const { return _radius; }
    bool ready() const;

    void setSource(const QUrl& source);
    void setCrop(bool crop);
    void setTint(const QColor& tint);
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void appearanceChanged();

private:
    QUrl _source;
    std::unique_ptr<QSvgRenderer> _renderer;
    bool _crop = false;
    QColor _tint;
    qreal _radius = 0;
};
