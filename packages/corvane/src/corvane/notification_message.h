#pragma once

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace corvane {

// How the toast's content is made; the name travels on the wire.
enum class TemplateType { plugin, custom };

QString templateTypeName(TemplateType type);

// One toast. A field left empty (none) is left out of the toast; an empty text counts as set.
// The three images are file paths or links the system can load.
struct NotificationMessage {
    QString tag;
    TemplateType templateType = TemplateType::plugin;
    std::optional<QString> title;
    std::optional<QString> body;
    std::optional<QString> image;
    std::optional<QString> largeImage;
    std::optional<QString> heroImage;
    std::optional<QString> attribution;
    std::optional<QString> group;
    std::optional<QString> launch;
    // Any JSON values under text keys (an object; empty when not given).
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();

    // The payload sent with every toast: all eleven keys in a fixed order, none as null.
    nlohmann::ordered_json toPayloadMap() const;
    // Rebuilds a message from the payload text the plug-in sends back; fails (PayloadError) on
    // any other shape.
    static NotificationMessage fromCallbackPayload(const QString& payloadText);

    bool operator==(const NotificationMessage&) const = default;
};

}  // namespace corvane
