#include "core/utils/app_assets.h"

#include "services/logger/app_logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace {

QString& dataFolderOverride() {
    static QString folder;
    return folder;
}

}  // namespace

AppAssets::AppAssets() {
    loadFonts();
    loadIconGlyphs();
}

AppAssets* AppAssets::instance() {
    static AppAssets* assets = new AppAssets();
    return assets;
}

AppAssets* AppAssets::create(QQmlEngine*, QJSEngine*) {
    AppAssets* assets = instance();
    QJSEngine::setObjectOwnership(assets, QJSEngine::CppOwnership);
    return assets;
}

QString AppAssets::dataFolder() {
    if (!dataFolderOverride().isEmpty()) {
        return dataFolderOverride();
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

void AppAssets::setDataFolder(const QString& folder) {
    dataFolderOverride() = folder;
}

QUrl AppAssets::brandMark() const {
    return QUrl::fromLocalFile(QDir(dataFolder()).filePath(QStringLiteral("branding/tavrane_mark.svg")));
}

QUrl AppAssets::flag(const QString& countryCode) const {
    static const QRegularExpression twoLetters(QStringLiteral("^[a-z]{2}$"));
    const QString code = countryCode.trimmed().toLower();
    // Only a plain two-letter code may become part of a path.
    if (!twoLetters.match(code).hasMatch()) {
        return {};
    }
    return QUrl::fromLocalFile(QDir(dataFolder()).filePath(QStringLiteral("flags/%1.svg").arg(code)));
}

void AppAssets::loadFonts() {
    const QDir fonts(QDir(dataFolder()).filePath(QStringLiteral("fonts")));
    // Plain TrueType and OpenType files only: a compressed web font would be unpacked again each
    // time the font engine opens it.
    const QStringList files = fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        AppLogger::warning(QStringLiteral("No application fonts found in ") + fonts.path());
    }
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id < 0) {
            AppLogger::warning(QStringLiteral("Could not load font ") + file);
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!_families.contains(family)) {
                _families.append(family);
            }
        }
    }
}

void AppAssets::loadIconGlyphs() {
    // One line per icon the QML names: its name and its code point in hexadecimal, written by
    // the build beside the icon fonts.
    QFile map(QDir(dataFolder()).filePath(QStringLiteral("fonts/MaterialSymbolsRounded.codepoints")));
    if (!map.open(QIODevice::ReadOnly | QIODevice::Text)) {
        AppLogger::warning(QStringLiteral("The icon map is missing: ") + map.fileName());
        return;
    }
    while (!map.atEnd()) {
        const QList<QByteArray> fields = map.readLine().trimmed().split(' ');
        bool valid = false;
        const char32_t code = fields.size() == 2 ? fields[1].toUInt(&valid, 16) : 0;
        if (valid) {
            _iconGlyphs.insert(QString::fromLatin1(fields[0]), QString::fromUcs4(&code, 1));
        }
    }
}
