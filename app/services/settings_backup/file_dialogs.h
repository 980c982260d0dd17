#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// The native dialogs for choosing a file to write or to read.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Asks where to save, offering `suggestedName`, and writes `bytes` there; gives the chosen
    // path, or none when the user cancelled. Throws FileSystemError when writing fails.
    virtual QCoro::Task<std::optional<QString>> save(const QString& title, const QString& suggestedName,
                                                     const QStringList& extensions, const QByteArray& bytes) = 0;
    // Asks for one existing file; none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> open(const QString& title, const QStringList& extensions) = 0;

    // The platform's own dialogs.
    static FileDialogs& system();
};
