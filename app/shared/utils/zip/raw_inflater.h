#pragma once

#include <QByteArrayView>

#include <functional>
#include <memory>

// A raw DEFLATE decoder (no zlib or gzip wrapper) fed piece by piece. Every piece of output is
// handed to the sink as soon as it is produced, so the caller can stop the decoding (by
// throwing from the sink) before a hostile stream inflates far beyond what it should.
class RawInflater {
public:
    RawInflater();
    ~RawInflater();
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    // Decodes `input`; raises FormatError on a corrupt stream.
    void feed(QByteArrayView input, const std::function<void(QByteArrayView)>& sink);
    // True once the stream's last block has been decoded.
    bool finished() const { return _finished; }

private:
    struct Stream;
    std::unique_ptr<Stream> _stream;
    bool _finished = false;
};
