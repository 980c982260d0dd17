/*
 * Lays out folders below a temporary root, points the environment at them and restores the old
 * values at the end. The environment belongs to the whole process, so overlapping objects must end
 * in reverse order of creation.
 */
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>

TempAppData::TempAppData() {
    QDir root(_dir.path());
    // mkpath also creates the parents; the xdg folder made here must exist before the mkdir below,
    // which creates one level only.
    for (const char* folder :
         {"AppData/Roaming", "home/Downloads", "home/Documents", "xdg/data", "xdg/cache", "xdg/config", "tmp"}) {
        root.mkpath(QString::fromLatin1(folder));
    }
    set("APPDATA", appData());
    set("HOME", home());
    set("XDG_DATA_HOME", path(QStringLiteral("xdg/data")));
    set("XDG_CACHE_HOME", path(QStringLiteral("xdg/cache")));
    set("XDG_CONFIG_HOME", path(QStringLiteral("xdg/config")));
    set("TMPDIR", path(QStringLiteral("tmp")));
    // The user's runtime folder is private by definition.
    root.mkdir(QStringLiteral("xdg/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("XDG_RUNTIME_DIR", path(QStringLiteral("xdg/runtime")));
}

TempAppData::~TempAppData() {
    for (const auto& [name, value] : _saved) {
        if (value) {
            qputenv(name.constData(), *value);
        } else {
            qunsetenv(name.constData());
        }
    }
}

QString TempAppData::appData() const {
    return path(QStringLiteral("AppData/Roaming"));
}

QString TempAppData::home() const {
    return path(QStringLiteral("home"));
}

QString TempAppData::path(const QString& relative) const {
    return QDir(_dir.path()).filePath(relative);
}

// Saves the old value on the first call for a name only. An unset variable is kept as nullopt,
// apart from one set to nothing, so the destructor knows to unset it.
void TempAppData::set(const char* name, const QString& value) {
    const QByteArray key(name);
    if (!_saved.count(key)) {
        _saved[key] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    qputenv(name, value.toUtf8());
}
