#include "shared/utils/bounded_json.h"

namespace BoundedJson {

bool withinNesting(QByteArrayView text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit) {
                return false;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

QString tooDeepMessage() {
    return QStringLiteral("The JSON document is nested deeper than %1 levels").arg(maxNesting);
}

}  // namespace BoundedJson
