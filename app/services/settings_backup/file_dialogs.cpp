#include "services/settings_backup/file_dialogs.h"

#include "platform/system_file_chooser.h"
#include "services/settings_backup/qt_file_dialog.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/replaceable_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QWindow>

namespace {

std::function<QPalette()>& paletteSource() {
    static std::function<QPalette()> source;
    return source;
}

// Qt's dialog, modal over the window in front; the chosen path, or none when cancelled.
std::optional<QString> askQt(const FileChooserRequest& request) {
    const auto& source = paletteSource();
    const std::unique_ptr<QFileDialog> dialog = makeQtFileDialog(request, source ? source() : QPalette());
    dialog->winId();
    if (QWindow* shown = dialog->windowHandle()) {
        shown->setTransientParent(QGuiApplication::focusWindow());
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().constFirst();
}

// The desktop's chooser where it offers one, else Qt's dialog.
QCoro::Task<std::optional<QString>> ask(FileChooserRequest request) {
    request.title = QCoreApplication::translate("FileDialogs", request.title.toUtf8().constData());
    const FileChooserAnswer answer = co_await SystemFileChooser::choose(request);
    switch (answer.status) {
    case FileChooserAnswer::Status::chosen:
        co_return answer.path;
    case FileChooserAnswer::Status::cancelled:
        co_return std::nullopt;
    case FileChooserAnswer::Status::unavailable:
        break;
    }
    co_return askQt(request);
}

class SystemFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> save(const QString& title, const QString& suggestedName,
                                             const QStringList& extensions, const QByteArray& bytes) override {
        const std::optional<QString> path = co_await ask({.kind = FileChooserRequest::Kind::saveFile,
                                                          .title = title,
                                                          .extensions = extensions,
                                                          .folder = QDir::homePath(),
                                                          .suggestedName = suggestedName});
        if (!path) {
            co_return std::nullopt;
        }
        QSaveFile file(*path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            throw FileSystemError(QStringLiteral("Cannot write ") + *path + QStringLiteral(": ") + file.errorString());
        }
        co_return path;
    }

    QCoro::Task<std::optional<QString>> open(const QString& title, const QStringList& extensions) override {
        co_return co_await ask({.kind = FileChooserRequest::Kind::openFile,
                                .title = title,
                                .extensions = extensions,
                                .folder = QDir::homePath(),
                                .suggestedName = {}});
    }

    QCoro::Task<std::optional<QString>> chooseFolder(const QString& title, const QString& startFolder) override {
        co_return co_await ask({.kind = FileChooserRequest::Kind::folder,
                                .title = title,
                                .extensions = {},
                                .folder = startFolder,
                                .suggestedName = {}});
    }
};

ReplaceableInstance<FileDialogs> systemDialogs([]() -> FileDialogs* { return new SystemFileDialogs(); });

}  // namespace

FileDialogs& FileDialogs::system() {
    return systemDialogs.get();
}

void FileDialogs::replaceSystem(FileDialogs* replacement) {
    systemDialogs.replace(replacement);
}

void FileDialogs::setPaletteSource(std::function<QPalette()> source) {
    paletteSource() = std::move(source);
}
