#pragma once

#include <QString>
#include <QUrl>

// The outside addresses the accounts screen names: the YouTube sign-in page of the Google
// account service, the yt-dlp guide on exporting YouTube cookies, and the YouTube web host whose
// robots.txt page the instructions name. Real defaults; each can be set through the environment
// (TAVRANE_YOUTUBE_SIGN_IN_URL, TAVRANE_YOUTUBE_COOKIES_GUIDE_URL, TAVRANE_YOUTUBE_WEB_HOST).
struct YouTubeAccountLinks {
    QUrl signIn{QStringLiteral(
        "https://accounts.google.com/ServiceLogin?service=youtube&continue=https%3A%2F%2Fwww.youtube.com%2F")};
    QUrl guide{QStringLiteral("https://github.com/yt-dlp/yt-dlp/wiki/Extractors#exporting-youtube-cookies")};
    QString youTubeWebHost{QStringLiteral("www.youtube.com")};

    // The defaults with the environment's settings in their place.
    static YouTubeAccountLinks configured();
};
