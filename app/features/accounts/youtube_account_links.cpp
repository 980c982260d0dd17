/*
 * Starts from the struct's default addresses and lets the environment replace each one separately;
 * an unset, empty or unusable value leaves its default in place.
 */
#include "features/accounts/youtube_account_links.h"

#include <QtGlobal>

YouTubeAccountLinks YouTubeAccountLinks::configured() {
    YouTubeAccountLinks links;
    const auto link = [](const char* name, QUrl& target) {
        const QUrl given(qEnvironmentVariable(name));
        // Plain text can parse as a valid relative URL, so validity alone is not enough; without a
        // scheme the default stays.
        if (given.isValid() && !given.scheme().isEmpty()) {
            target = given;
        }
    };
    link("TAVRANE_YOUTUBE_SIGN_IN_URL", links.signIn);
    link("TAVRANE_YOUTUBE_COOKIES_GUIDE_URL", links.guide);
    const QString host = qEnvironmentVariable("TAVRANE_YOUTUBE_WEB_HOST").trimmed();
    if (!host.isEmpty()) {
        links.youTubeWebHost = host;
    }
    return links;
}
