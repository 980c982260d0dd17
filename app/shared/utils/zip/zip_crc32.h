#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The CRC-32 of the ZIP format (reflected, polynomial 0xEDB88320) continued over `bytes` from
// the CRC of what came before (0 for nothing).
quint32 updateZipCrc32(quint32 crc, QByteArrayView bytes);
