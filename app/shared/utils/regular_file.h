#pragma once

#include <QFile>

// Opening a file for reading only when it is a regular file. A FIFO, a device, a socket or a
// folder reports a size that means nothing (a FIFO blocks until someone writes to it, a device
// such as /dev/zero never ends), so every size check before reading would pass and the read
// would hang or fill the memory. Links are followed: a link to a regular file is read.
namespace RegularFile {

// Opens `file` (named with its path) read-only. Throws FileSystemError, naming the path, when it
// cannot be opened or is no regular file; a FIFO is refused without waiting for a writer.
void openForReading(QFile& file);

}  // namespace RegularFile
