#include "core/localization/app_translator.h"

QString AppTranslator::translate(const char*, const char* sourceText, const char*, int) const {
    const QString source = QString::fromUtf8(sourceText);
    const QString translated = _localizations.translate(source);
    return translated == source ? QString() : translated;
}
