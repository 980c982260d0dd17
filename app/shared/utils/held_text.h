#pragma once

#include <QString>

// A text decoded from UTF-8 to be kept for long, such as a field of a loaded record. Decoding
// sizes a text for one UTF-16 unit per byte, two or three times what a Persian, Arabic or
// Chinese text needs once decoded; a kept text gives that room back.
inline QString heldText(const char* utf8, qsizetype bytes) {
    QString text = QString::fromUtf8(utf8, bytes);
    if (text.size() < bytes) {
        text.squeeze();
    }
    return text;
}
