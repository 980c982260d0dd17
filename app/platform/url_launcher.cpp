/*
 * Launches an address through the given opener or Qt's, stopping at the first success so it isn't
 * opened twice.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace UrlLauncher {

bool openExternal(const QUrl& address, const Opener& open) {
    const Opener launch = open ? open : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return launch(address) || launch(address);
}

}  // namespace UrlLauncher
