#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

// A fresh set of user folders for one test: APPDATA, HOME, TMPDIR and the XDG folders (data,
// cache, config, runtime) point into a temporary folder for as long as the object lives, and
// are put back afterwards.
class TempAppData {
public:
    TempAppData();
    ~TempAppData();

    TempAppData(const TempAppData&) = delete;
    TempAppData& operator=(const TempAppData&) = delete;

    QString root() const { return _dir.path(); }
    QString appData() const;  // what APPDATA names
    QString home() const;     // what HOME names
    // A path below the temporary root, for the test's own files.
    QString path(const QString& relative) const;

private:
    void set(const char* name, const QString& value);

    QTemporaryDir _dir;
    std::map<QByteArray, std::optional<QByteArray>> _saved;
};
