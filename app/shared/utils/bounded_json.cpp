#include "shared/utils/bounded_json.h"

#include "shared/utils/app_errors.h"

nlohmann::ordered_json parseBoundedJson(const QByteArray& text, int maxDepth) {
    const auto limited = [maxDepth](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        if (depth > maxDepth) {
            throw FormatError(QStringLiteral("The JSON document is nested deeper than %1 levels").arg(maxDepth));
        }
        return true;
    };
    return nlohmann::ordered_json::parse(text.constBegin(), text.constEnd(), limited);
}
