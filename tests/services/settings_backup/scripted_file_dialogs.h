#pragma once

#include "services/settings_backup/file_dialogs.h"

#include <QFile>

#include <stdexcept>

// Plays the user at the file dialogs: saves to `savePath`, opens `openPath` and chooses
// `folderPath` (each cancels when none), remembering what the application offered.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<QString> savePath;
    std::optional<QString> openPath;
    std::optional<QString> folderPath;
    // The folder chooser fails to open, as a desktop without a working chooser makes it.
    bool folderChooserFails = false;

    QString title;
    QString suggestedName;
    QStringList extensions;
    QByteArray savedBytes;
    QString startFolder;

    QCoro::Task<std::optional<QString>> save(const QString& dialogTitle, const QString& name,
                                             const QStringList& allowed, const QByteArray& bytes) override {
        title = dialogTitle;
        suggestedName = name;
        extensions = allowed;
        savedBytes = bytes;
        if (savePath) {
            QFile file(*savePath);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                throw std::runtime_error("cannot write the chosen file");
            }
        }
        // Returned through a local: QCoro moves from an lvalue given to co_return.
        const std::optional<QString> chosen = savePath;
        co_return chosen;
    }

    QCoro::Task<std::optional<QString>> open(const QString& dialogTitle, const QStringList& allowed) override {
        title = dialogTitle;
        extensions = allowed;
        const std::optional<QString> chosen = openPath;
        co_return chosen;
    }

    QCoro::Task<std::optional<QString>> chooseFolder(const QString& dialogTitle, const QString& start) override {
        title = dialogTitle;
        startFolder = start;
        if (folderChooserFails) {
            throw std::runtime_error("the folder chooser could not be opened");
        }
        const std::optional<QString> chosen = folderPath;
        co_return chosen;
    }
};
