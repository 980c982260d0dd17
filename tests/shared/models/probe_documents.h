#pragma once

#include <QFile>
#include <QString>

#include <stdexcept>

#include <nlohmann/json.hpp>

// The yt-dlp probe documents kept under fixtures/formats (see make_probe_fixtures.sh there).
inline nlohmann::ordered_json probeDocument(const QString& name) {
    QFile file(QStringLiteral(TAVRANE_FIXTURES_DIR "/formats/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing fixture " + name.toStdString());
    }
    return nlohmann::ordered_json::parse(file.readAll().toStdString());
}
