#pragma once

#include <QByteArray>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// The dialogs for choosing a file to write or to read, or a folder. Titles are given in English
// and shown translated.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Asks where to save, offering `suggestedName`, and writes `bytes` there; gives the chosen
    // path, or none when the user cancelled. Throws FileSystemError when writing fails.
    virtual QCoro::Task<std::optional<QString>> save(const QString& title, const QString& suggestedName,
                                                     const QStringList& extensions, const QByteArray& bytes) = 0;
    // Asks for one existing file; none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> open(const QString& title, const QStringList& extensions) = 0;
    // Asks for a folder, starting in `startFolder` (the user's home when it is empty or gone);
    // none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseFolder(const QString& title, const QString& startFolder) = 0;

    // The desktop's own chooser where it offers one (the file chooser portal), else Qt's dialog
    // in the colours `setPaletteSource` gives and in the interface language.
    static FileDialogs& system();
    // Puts `replacement` in place of the system's dialogs (a test plays the user); nullptr puts
    // them back.
    static void replaceSystem(FileDialogs* replacement);
    // Where Qt's dialog takes its colours from at the moment it opens; the interface sets it.
    static void setPaletteSource(std::function<QPalette()> source);
};
