/*
 * Builds Qt's file dialog from a chooser request and hands it over unshown. The caller owns it,
 * shows it and reads the result.
 */
#include "services/settings_backup/qt_file_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString startFolder(const QString& folder) {
    // An empty path, a missing folder and a path to a file all lead to the home folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// Qt's own rule for its texts' direction: its catalogue for the language says "RTL".
Qt::LayoutDirection textDirection() {
    // Without a loaded catalogue the key itself comes back, which is not "RTL", so the layout runs
    // left to right.
    return QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION") == QLatin1String("RTL")
               ? Qt::RightToLeft
               : Qt::LeftToRight;
}

}  // namespace

std::unique_ptr<QFileDialog> makeQtFileDialog(const FileChooserRequest& request, const QPalette& palette) {
    auto dialog = std::make_unique<QFileDialog>(nullptr, request.title, startFolder(request.folder));
    dialog->setPalette(palette);
    dialog->setLayoutDirection(textDirection());
    switch (request.kind) {
    case FileChooserRequest::Kind::openFile:
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileChooserRequest::Kind::saveFile:
        // The file to save need not exist yet, so any name is accepted.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->selectFile(request.suggestedName);
        break;
    case FileChooserRequest::Kind::folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    }
    if (!request.extensions.isEmpty()) {
        QStringList patterns;
        for (const QString& extension : request.extensions) {
            patterns << QStringLiteral("*.") + extension;
        }
        // All extensions form one filter: "json" and "txt" give "*.json *.txt". With no extensions
        // no filter is set.
        dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    }
    return dialog;
}
