#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `AppLocaleOption.AppLocaleOption.persian` instead of bare numbers.
namespace AppLocaleOptionEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppLocaleOption)

// The eight interface languages, in the order of the language cards.
enum class AppLocaleOption { english, persian, arabic, spanish, french, german, russian, chinese };
Q_ENUM_NS(AppLocaleOption)

}  // namespace AppLocaleOptionEnum

using AppLocaleOption = AppLocaleOptionEnum::AppLocaleOption;

inline constexpr int kAppLocaleOptionCount = 8;

namespace app_locale {

QList<AppLocaleOption> all();
QLocale locale(AppLocaleOption option);
// The language code of the locale ("en", "fa", ...): the stored value and the table key.
QString languageCode(AppLocaleOption option);
// The language's name in itself; never translated.
QString nativeName(AppLocaleOption option);
QString englishName(AppLocaleOption option);
// The two-letter country code of the flag drawn for the language.
QString flagCountryCode(AppLocaleOption option);
bool isRtl(AppLocaleOption option);

// The option for a stored code such as "fa", "fa-IR" or "zh_Hant_TW"; `english` when none fits.
AppLocaleOption fromCode(const std::optional<QString>& code);
// The first of the operating system's preferred languages (language codes such as "de-AT" or
// "pt_BR", in preference order) that the application offers; `english` when none is.
AppLocaleOption fromSystemLocales(const QStringList& languages);
// Whether some option has the language of `locale`.
bool isSupported(const QLocale& locale);
QList<QLocale> supportedLocales();

}  // namespace app_locale
