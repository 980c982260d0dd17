/*
 * Inflates DEFLATE data piece by piece: the zlib state lives on between `feed` calls, and output
 * reaches the sink in chunks of at most 64 KiB. Input after the end of the stream is ignored.
 */
#include "shared/utils/zip/raw_inflater.h"

#include "shared/utils/app_errors.h"

#include <zlib.h>

#include <array>

struct RawInflater::Stream {
    z_stream z{};
};

RawInflater::RawInflater() : _stream(std::make_unique<Stream>()) {
    // Negative window bits select raw DEFLATE, without a zlib header or checksum.
    if (inflateInit2(&_stream->z, -MAX_WBITS) != Z_OK) {
        throw StateError(QStringLiteral("zlib could not start a DEFLATE decoder"));
    }
}

RawInflater::~RawInflater() {
    inflateEnd(&_stream->z);
}

void RawInflater::feed(QByteArrayView input, const std::function<void(QByteArrayView)>& sink) {
    std::array<Bytef, 64 * 1024> output{};
    z_stream& z = _stream->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = static_cast<uInt>(input.size());
    // A full output buffer means zlib may still hold output, so the loop goes on even with no
    // input left.
    while (!_finished && (z.avail_in > 0 || z.avail_out == 0)) {
        z.next_out = output.data();
        z.avail_out = static_cast<uInt>(output.size());
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            throw FormatError(
                QStringLiteral("Corrupt DEFLATE data: %1").arg(QString::fromLatin1(z.msg ? z.msg : "decoder error")));
        }
        const auto produced = static_cast<qsizetype>(output.size() - z.avail_out);
        if (produced > 0) {
            // The view points into the local buffer and is valid only during the call.
            sink(QByteArrayView(reinterpret_cast<const char*>(output.data()), produced));
        }
        _finished = result == Z_STREAM_END;
        if (result == Z_BUF_ERROR || (produced == 0 && z.avail_in == 0)) {
            break;  // needs more input
        }
    }
}
