#include "shared/utils/zip/zip_crc32.h"

#include <zlib.h>

quint32 updateZipCrc32(quint32 crc, QByteArrayView bytes) {
    // zlib's table-driven CRC-32 is the one ZIP uses; it takes the pre- and post-inversion
    // itself, so a running value can be carried from chunk to chunk.
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    qsizetype left = bytes.size();
    uLong value = crc;
    while (left > 0) {
        const uInt piece = static_cast<uInt>(std::min<qsizetype>(left, 1 << 30));
        value = crc32(value, data, piece);
        data += piece;
        left -= piece;
    }
    return static_cast<quint32>(value);
}
