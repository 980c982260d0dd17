#pragma once

// A local stand-in of the streaming service's embed pages: the HTML page whose page data names
// one entity (a track, an album, a playlist), as the media-source resolver reads it.

#include "support/test_http_server.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

namespace test_support {

inline QByteArray spotifyEmbedPage(const nlohmann::ordered_json& entity) {
    const nlohmann::ordered_json data{{"props", {{"pageProps", {{"state", {{"data", {{"entity", entity}}}}}}}}}};
    return "<!DOCTYPE html><html><head><title>Spotify</title></head><body><div id=\"main\"></div>"
           "<script id=\"__NEXT_DATA__\" type=\"application/json\">" +
           QByteArray::fromStdString(data.dump()) + "</script></body></html>";
}

inline HttpResponse htmlPage(const QByteArray& body) {
    return HttpResponse::text(body, "text/html; charset=utf-8");
}

}  // namespace test_support
