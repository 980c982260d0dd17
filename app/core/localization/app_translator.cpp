#include "core/localization/app_translator.h"

namespace {

// Whether the first character with a strong direction runs left to right.
bool startsLeftToRight(const QString& text) {
    for (const QChar character : text) {
        switch (character.direction()) {
        case QChar::DirL: return true;
        case QChar::DirR:
        case QChar::DirAL: return false;
        default: break;
        }
    }
    return false;
}

}  // namespace

QString AppTranslator::translate(const char*, const char* sourceText, const char*, int) const {
    const QString source = QString::fromUtf8(sourceText);
    const QString translated = _localizations.translate(source);
    if (translated == source) {
        return QString();
    }
    // A paragraph takes its direction from its first strong character: a Persian or Arabic
    // sentence that begins with a name ("Tavrane …", "yt-dlp …") would be laid out left to right,
    // its words in the wrong order and against the wrong side. A leading right-to-left mark
    // gives it the direction of its language.
    if (_localizations.locale().textDirection() == Qt::RightToLeft && startsLeftToRight(translated)) {
        return QChar(0x200F) + translated;
    }
    return translated;
}
