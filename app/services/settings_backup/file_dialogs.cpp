#include "services/settings_backup/file_dialogs.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

namespace {

QString filterFor(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << QStringLiteral("*.") + extension;
    }
    return patterns.join(QLatin1Char(' '));
}

class SystemFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> save(const QString& title, const QString& suggestedName,
                                             const QStringList& extensions, const QByteArray& bytes) override {
        const QString path = QFileDialog::getSaveFileName(nullptr, title, QDir::home().filePath(suggestedName),
                                                          filterFor(extensions));
        if (path.isEmpty()) {
            co_return std::nullopt;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            throw FileSystemError(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
        }
        co_return path;
    }

    QCoro::Task<std::optional<QString>> open(const QString& title, const QStringList& extensions) override {
        const QString path = QFileDialog::getOpenFileName(nullptr, title, QDir::homePath(), filterFor(extensions));
        co_return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }
};

}  // namespace

FileDialogs& FileDialogs::system() {
    static SystemFileDialogs dialogs;
    return dialogs;
}
