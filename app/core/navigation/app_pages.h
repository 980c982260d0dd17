#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringView>

// The QML types of the application's pages, for the route table and for every caller that opens
// a page by its type: a page named here is one the compiler sees used.
namespace app_pages {

// The pages of the routes.
inline constexpr auto home = QStringView(u"HomePage");
inline constexpr auto downloadsLibrary = QStringView(u"DownloadsLibraryPage");
inline constexpr auto recentLinks = QStringView(u"RecentLinksPage");
inline constexpr auto settings = QStringView(u"SettingsPage");
inline constexpr auto ytDlpSettings = QStringView(u"YtDlpSettingsPage");
// The page shown for a location that matches no route.
inline constexpr auto routeNotFound = QStringView(u"RouteNotFoundPage");

// The pages opened by type, above the page of a route.
inline constexpr auto formatSelection = QStringView(u"FormatSelectionPage");
inline constexpr auto cookieManager = QStringView(u"CookieManagerPage");
inline constexpr auto logsViewer = QStringView(u"LogsViewerPage");
inline constexpr auto appearanceSettings = QStringView(u"AppearanceSettingsPage");
inline constexpr auto languageSelection = QStringView(u"LanguageSelectionPage");

}  // namespace app_pages

// QML's `AppPages`: the names of the pages that QML opens by type or tells apart by type.
class AppPageNames : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppPages)
    QML_SINGLETON
    Q_PROPERTY(QString routeNotFound READ routeNotFound CONSTANT)
    Q_PROPERTY(QString cookieManager READ cookieManager CONSTANT)
    Q_PROPERTY(QString logsViewer READ logsViewer CONSTANT)
    Q_PROPERTY(QString appearanceSettings READ appearanceSettings CONSTANT)
    Q_PROPERTY(QString languageSelection READ languageSelection CONSTANT)
public:
    using QObject::QObject;

    QString routeNotFound() const { return app_pages::routeNotFound.toString(); }
    QString cookieManager() const { return app_pages::cookieManager.toString(); }
    QString logsViewer() const { return app_pages::logsViewer.toString(); }
    QString appearanceSettings() const { return app_pages::appearanceSettings.toString(); }
    QString languageSelection() const { return app_pages::languageSelection.toString(); }
};
