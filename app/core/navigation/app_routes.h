#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace app_routes {

inline constexpr auto home = QStringView(u"/home");
inline constexpr auto downloads = QStringView(u"/downloads");
inline constexpr auto history = QStringView(u"/history");
inline constexpr auto settings = QStringView(u"/settings");
inline constexpr auto ytDlpSettings = QStringView(u"/ytdlp-settings");

// Where a route's page lives: inside the main scaffold (the shell navigator, which keeps the
// navigation in view) or on the root navigator, above the scaffold.
enum class Navigator { shell, root };

struct Route {
    QStringView path;
    // The QML type of the page.
    QStringView pageType;
    Navigator navigator;
};

// The application's routes; paths match exactly.
const QList<Route>& all();
const Route* find(QStringView path);

}  // namespace app_routes
