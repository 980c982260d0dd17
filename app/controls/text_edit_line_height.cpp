/*
 * Reaches the QTextDocument behind a QML text item through its `textDocument` property and writes
 * a proportional line height into its block formats. The same step runs when the target or the
 * factor changes and after each change to the document's contents, so newly inserted blocks are
 * brought into line too.
 */
#include "controls/text_edit_line_height.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void TextEditLineHeight::setTarget(QQuickItem* target) {
    if (target == _target) {
        return;
    }
    // The old document may outlive the switch; without this its edits would keep triggering work
    // on the new one.
    disconnect(_contentsChange);
    _target = target;
    // A null target, or an item without such a property, leaves the document null, and apply()
    // then does nothing.
    const auto* wrapper = target ? target->property("textDocument").value<QQuickTextDocument*>() : nullptr;
    _document = wrapper ? wrapper->textDocument() : nullptr;
    if (_document) {
        _contentsChange = connect(_document, &QTextDocument::contentsChange, this, &TextEditLineHeight::apply);
    }
    apply();
    emit targetChanged();
}

void TextEditLineHeight::setFactor(qreal factor) {
    if (qFuzzyCompare(factor, _factor)) {
        return;
    }
    _factor = factor;
    apply();
    emit factorChanged();
}

void TextEditLineHeight::apply() {
    if (!_document) {
        return;
    }
    // Proportional heights are percentages: a factor of 1.5 is stored as 150.
    const qreal percent = _factor * 100;
    bool everywhere = true;
    for (QTextBlock block = _document->begin(); block.isValid() && everywhere; block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        everywhere = format.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
                     qFuzzyCompare(format.lineHeight(), percent);
    }
    if (everywhere) {
        return;
    }
    QTextBlockFormat format;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    QTextCursor cursor(_document);
    cursor.select(QTextCursor::Document);
    // Merging sets the line height alone and keeps the blocks' other formatting, such as
    // alignment. It changes the document and so re-enters apply(), which finds every block set and
    // stops.
    cursor.mergeBlockFormat(format);
}
