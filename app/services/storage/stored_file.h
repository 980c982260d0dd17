#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Whole-file writes and the handling of damaged files for the application's stored documents,
// which only the user may read (see PrivateFiles).
namespace StoredFile {

// The largest stored document read back, and so the largest written: far more than any real
// store holds, so a larger file is not one of them, and reading it whole would only cost memory
// and time.
inline constexpr qint64 documentLimit = 8 * 1024 * 1024;

// The largest backup file (settings or presets) read, and so the largest written. A settings
// backup holds the stored presets, up to documentLimit as stored, indented, which takes more:
// twice the stores' bound leaves room for that with any list of presets but one built to grow
// when indented (tens of thousands of tiny values), whose backup is refused when it is made.
inline constexpr qint64 backupLimit = 2 * documentLimit;

// Replaces the file at `path` with `bytes`: they go to a temporary file beside it, which is
// renamed over the old one only once every byte reached the file system, so a crash or a full
// disk leaves either the old or the new content, never a mixture or an empty file. Throws
// FileSystemError when the file cannot be written, and before writing anything when `bytes`
// are more than `limit`, the most its reader takes: the program never writes a file it would
// refuse to read. The old content then stays. The new file is the user's alone (0600 on Linux).
void write(const QString& path, const QByteArray& bytes, qint64 limit = documentLimit);

// The start-up care of a stored file: it and its set-aside copies are narrowed to the user, and
// the temporary copies a killed write left beside it are removed. Gives the number removed.
int prepare(const QString& path);

// Reads the whole file. Throws FileSystemError when it cannot be opened or read or is not a
// regular file (a FIFO or a device is never read), and InputLimitError, without reading past
// `limit` bytes, when it holds more; `refusal` is that error's message (empty: one naming the
// file).
//
// For a stored document only the second is damage: a file larger than anything the program
// writes is not one of its documents. A file that cannot be opened or read (no permission, too
// many open files, an I/O error) may hold everything the user had, so it is never set aside or
// written over because of that.
QByteArray read(const QString& path, qint64 limit = documentLimit, const QString& refusal = {});

// Moves a file that could not be read back out of the way, to the same name followed by
// ".damaged-" and the current time in epoch milliseconds (and "-2", "-3"... when that name is
// taken), so that the next write cannot destroy what the user had. Returns the new path.
// Throws FileSystemError when the file cannot be moved.
QString setAside(const QString& path);

// The copies of the file at `path` that were set aside, by name.
QStringList setAsideCopies(const QString& path);

// Guards a write over a stored document: when a file exists at `path` and is larger than
// `read` takes, or `parse` throws on its bytes, it is damaged: it is set aside (see above) and
// the new path is returned. Gives none when there is no file or it is intact. Throws
// FileSystemError, so that the caller writes nothing over the file, when it cannot be checked,
// opened or read (it stays where it is) or when a damaged file cannot be moved.
std::optional<QString> setAsideIfDamaged(const QString& path, const std::function<void(const QByteArray&)>& parse);

}  // namespace StoredFile
