#include "core/navigation/app_routes.h"

namespace app_routes {

const QList<Route>& all() {
    static const QList<Route> routes{
        {home, u"HomePage", Navigator::shell},
        {downloads, u"DownloadsLibraryPage", Navigator::shell},
        {history, u"RecentLinksPage", Navigator::shell},
        {settings, u"SettingsPage", Navigator::shell},
        {ytDlpSettings, u"YtDlpSettingsPage", Navigator::root},
    };
    return routes;
}

const Route* find(QStringView path) {
    for (const Route& route : all()) {
        if (route.path == path) {
            return &route;
        }
    }
    return nullptr;
}

}  // namespace app_routes
