#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

// The application's files under data/ beside the program: fonts (loaded once, before the first
// text that uses them is drawn), flag images by country code and the logo. QML reaches it as
// `Assets`.
class AppAssets : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Assets)
    QML_SINGLETON
    Q_PROPERTY(QUrl brandMark READ brandMark CONSTANT)
    // The family names of the icon fonts, outlined and filled. They hold only the icons the QML
    // names, each drawn by its code point (`iconGlyph`).
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(QString filledIconFontFamily READ filledIconFontFamily CONSTANT)
public:
    // The assets with every font loaded, made on first use.
    static AppAssets* instance();
    static AppAssets* create(QQmlEngine*, QJSEngine*);
    // Makes the assets with only the fonts the window's first frame draws (the Latin interface
    // font and the outlined icons), so that this frame does not wait for the others; the program
    // adds them with `loadRemainingFonts` once the frame is on screen, before the interface shows.
    // Does nothing when the assets are made already.
    static void makeForFirstFrame();
    // Loads the fonts `makeForFirstFrame` left out; nothing when every font is loaded.
    void loadRemainingFonts();

    // The data folder: data/ beside the program unless set here (tests point it at the build's).
    static QString dataFolder();
    static void setDataFolder(const QString& folder);

    // The interface font of left-to-right languages, and of right-to-left ones.
    static QString latinFontFamily() { return QStringLiteral("Roboto"); }
    static QString rightToLeftFontFamily() { return QStringLiteral("Vazirmatn"); }

    QUrl brandMark() const;
    QString iconFontFamily() const { return QStringLiteral("Material Symbols Rounded"); }
    QString filledIconFontFamily() const { return QStringLiteral("Material Symbols Rounded Filled"); }
    // The character that draws the icon `name` in the icon fonts; empty for a name they lack.
    Q_INVOKABLE QString iconGlyph(const QString& name) const { return _iconGlyphs.value(name); }
    // The flag of a two-letter country code, in either letter case.
    Q_INVOKABLE QUrl flag(const QString& countryCode) const;

    // The font families that were loaded; a font that fails is logged and skipped.
    const QStringList& loadedFamilies() const { return _families; }

private:
    enum class FontSet { all, firstFrame };
    explicit AppAssets(FontSet fonts);
    static AppAssets*& shared();
    void loadFonts(const QStringList& files);
    void loadIconGlyphs();

    QStringList _families;
    // The font files left for `loadRemainingFonts`.
    QStringList _remainingFonts;
    QHash<QString, QString> _iconGlyphs;
};
