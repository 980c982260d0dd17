#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// What a file or folder chooser is asked for.
struct FileChooserRequest {
    enum class Kind { openFile, saveFile, folder };

    Kind kind = Kind::openFile;
    // Shown as given: the caller translates it.
    QString title;
    // The file name extensions offered, without the dot ("json"); none offers every file.
    QStringList extensions;
    // The folder the chooser opens in.
    QString folder;
    // The name a save starts with.
    QString suggestedName;
};

struct FileChooserAnswer {
    enum class Status { chosen, cancelled, unavailable };

    Status status = Status::unavailable;
    // The chosen file or folder as a local path, when chosen.
    QString path;
};

// The chooser the desktop itself offers every program, drawn in the desktop's look and language
// rather than by Qt: on Linux the file chooser portal (org.freedesktop.portal.FileChooser) over
// the session bus. Windows has no such service: Qt's dialogs there are the system's own already.
namespace SystemFileChooser {

// Shows the desktop's chooser and waits for the user's answer, however long that takes;
// `unavailable` (at once) when the desktop offers no chooser for this kind of request.
QCoro::Task<FileChooserAnswer> choose(FileChooserRequest request);

}  // namespace SystemFileChooser
