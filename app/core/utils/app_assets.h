#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

// The application's files under data/ beside the program: fonts (loaded once, before the first
// text is drawn), flag images by country code and the logo. QML reaches it as `Assets`.
class AppAssets : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Assets)
    QML_SINGLETON
    Q_PROPERTY(QUrl brandMark READ brandMark CONSTANT)
    // The family name of the icon font; icons are drawn as its ligatures ("close", "minimize").
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
public:
    static AppAssets* instance();
    static AppAssets* create(QQmlEngine*, QJSEngine*);

    // The data folder: data/ beside the program unless set here (tests point it at the build's).
    static QString dataFolder();
    static void setDataFolder(const QString& folder);

    QUrl brandMark() const;
    QString iconFontFamily() const { return QStringLiteral("Material Symbols Rounded"); }
    // The flag of a two-letter country code, in either letter case.
    Q_INVOKABLE QUrl flag(const QString& countryCode) const;

    // The font families that were loaded; a font that fails is logged and skipped.
    const QStringList& loadedFamilies() const { return _families; }

private:
    AppAssets();
    void loadFonts();

    QStringList _families;
};
