#include "services/settings_backup/file_dialogs.h"

#include "platform/system_file_chooser.h"
#include "services/settings_backup/qt_file_dialog.h"
#include "shared/utils/checked_file_replace.h"
#include "shared/utils/replaceable_instance.h"
#include "shared/utils/signal_wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWindow>

namespace {

std::function<QPalette()>& paletteSource() {
    static std::function<QPalette()> source;
    return source;
}

// Qt's dialog in front of every window of the program; the chosen path, or none when cancelled.
// It is shown and its end awaited, never run with exec(): that would run every other event of
// the program in a loop nested inside this chain of coroutines, where any of them can resume or
// end a coroutine the chain still stands on.
QCoro::Task<std::optional<QString>> askQt(FileChooserRequest request) {
    const auto& source = paletteSource();
    const std::unique_ptr<QFileDialog> dialog = makeQtFileDialog(request, source ? source() : QPalette());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->winId();
    if (QWindow* shown = dialog->windowHandle()) {
        shown->setTransientParent(QGuiApplication::focusWindow());
    }
    dialog->show();
    co_await firstSignal(dialog.get(), &QDialog::finished, std::chrono::milliseconds(-1));
    if (dialog->result() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        co_return std::nullopt;
    }
    const QString chosen = dialog->selectedFiles().constFirst();
    co_return chosen;
}

// The desktop's chooser where it offers one, else Qt's dialog.
QCoro::Task<std::optional<QString>> ask(FileChooserRequest request) {
    request.title = QCoreApplication::translate("FileDialogs", request.title.toUtf8().constData());
    const FileChooserAnswer answer = co_await SystemFileChooser::choose(request);
    switch (answer.status) {
    case FileChooserAnswer::Status::chosen: co_return answer.path;
    case FileChooserAnswer::Status::cancelled: co_return std::nullopt;
    case FileChooserAnswer::Status::unavailable: break;
    }
    co_return co_await askQt(request);
}

// Each request is named before it is awaited: g++ 12 destroys part of a braced temporary given
// to a coroutine inside co_await once too often, which frees text the caller still holds.
class SystemFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> save(const QString& title, const QString& suggestedName,
                                             const QStringList& extensions, const QByteArray& bytes) override {
        const FileChooserRequest request{.kind = FileChooserRequest::Kind::saveFile,
                                         .title = title,
                                         .extensions = extensions,
                                         .folder = QDir::homePath(),
                                         .suggestedName = suggestedName};
        const std::optional<QString> path = co_await ask(request);
        if (!path) {
            co_return std::nullopt;
        }
        // A full disk must not leave the user an empty backup that looks written.
        CheckedFileReplace::replace(*path, bytes);
        co_return path;
    }

    QCoro::Task<std::optional<QString>> open(const QString& title, const QStringList& extensions) override {
        const FileChooserRequest request{.kind = FileChooserRequest::Kind::openFile,
                                         .title = title,
                                         .extensions = extensions,
                                         .folder = QDir::homePath(),
                                         .suggestedName = {}};
        co_return co_await ask(request);
    }

    QCoro::Task<std::optional<QString>> chooseFolder(const QString& title, const QString& startFolder) override {
        const FileChooserRequest request{.kind = FileChooserRequest::Kind::folder,
                                         .title = title,
                                         .extensions = {},
                                         .folder = startFolder,
                                         .suggestedName = {}};
        co_return co_await ask(request);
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
