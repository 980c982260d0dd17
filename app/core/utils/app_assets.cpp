#include "core/utils/app_assets.h"

#include "shared/log/app_logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <utility>

namespace {

QString& dataFolderOverride() {
    static QString folder;
    return folder;
}

// The fonts the window's first frame draws: the title in the Latin interface font (every weight,
// so that the weight a text asks for matches as it will once every font is in) and the window
// buttons' outlined icons.
bool drawnByTheFirstFrame(const QString& file) {
    return file.startsWith(AppAssets::latinFontFamily() + QLatin1Char('-')) ||
           file == QLatin1String("MaterialSymbolsRounded.ttf");
}

}  // namespace

AppAssets::AppAssets(FontSet fonts) {
    const QDir folder(QDir(dataFolder()).filePath(QStringLiteral("fonts")));
    // Plain TrueType and OpenType files only: a compressed web font would be unpacked again each
    // time the font engine opens it.
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        AppLogger::warning(QStringLiteral("No application fonts found in ") + folder.path());
    }
    QStringList now;
    for (const QString& file : files) {
        (fonts == FontSet::all || drawnByTheFirstFrame(file) ? now : _remainingFonts).append(folder.filePath(file));
    }
    loadFonts(now);
    loadIconGlyphs();
}

AppAssets*& AppAssets::shared() {
    static AppAssets* assets = nullptr;
    return assets;
}

AppAssets* AppAssets::instance() {
    if (!shared()) {
        shared() = new AppAssets(FontSet::all);
    }
    return shared();
}

void AppAssets::makeForFirstFrame() {
    if (!shared()) {
        shared() = new AppAssets(FontSet::firstFrame);
    }
}

void AppAssets::loadRemainingFonts() {
    loadFonts(std::exchange(_remainingFonts, {}));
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

void AppAssets::loadFonts(const QStringList& files) {
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) {
            AppLogger::warning(QStringLiteral("Could not load font ") + QFileInfo(file).fileName());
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
