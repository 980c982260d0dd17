#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

class QTextDocument;

// Spaces the lines of a text edit (`target`) at `factor` times their natural height, as a Text's
// lineHeight does: Qt 6.4's TextEdit has no line height of its own, but its document's blocks
// take one. Kept on every block whatever text the edit is given later.
class TextEditLineHeight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(qreal factor READ factor WRITE setFactor NOTIFY factorChanged)
public:
    using QObject::QObject;

    QQuickItem* target() const { return _target; }
    qreal factor() const { return _factor; }
    void setTarget(QQuickItem* target);
    void setFactor(qreal factor);

signals:
    void targetChanged();
    void factorChanged();

private:
    // Sets the line height on the blocks that lack it; a document that has it everywhere is left
    // alone, so the change it makes does not set off another.
    void apply();

    QPointer<QQuickItem> _target;
    QPointer<QTextDocument> _document;
    QMetaObject::Connection _contentsChange;
    qreal _factor = 1.0;
};
