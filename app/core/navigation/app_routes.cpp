/*
 * Keeps one table of routes, built on first use, and looks a path up in it by a linear scan.
 */
#include "core/navigation/app_routes.h"

#include "core/navigation/app_pages.h"

namespace app_routes {

const QList<Route>& all() {
    static const QList<Route> routes{
        {home, app_pages::home, Navigator::shell},
        {downloads, app_pages::downloadsLibrary, Navigator::shell},
        {history, app_pages::recentLinks, Navigator::shell},
        {settings, app_pages::settings, Navigator::shell},
        {ytDlpSettings, app_pages::ytDlpSettings, Navigator::root},
    };
    return routes;
}

const Route* find(QStringView path) {
    for (const Route& route : all()) {
        if (route.path == path) {
            // The address stays valid for the rest of the run, because the list is static and
            // const.
            return &route;
        }
    }
    return nullptr;
}

}  // namespace app_routes
