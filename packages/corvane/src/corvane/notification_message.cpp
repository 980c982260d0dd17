/*
 * Converts a toast message to the JSON map that travels with it and rebuilds the message from that
 * map's text. Writing is lenient and puts null for unset fields; reading checks the type of each
 * field it knows and reports a mismatch as PayloadError, which the event handler takes as a sign
 * of a foreign toast. Both directions must agree on the key names, so a new field has to be added
 * to both.
 */
#include "corvane/notification_message.h"

#include "corvane/channel_error.h"

namespace corvane {

using nlohmann::ordered_json;

namespace {

ordered_json optionalText(const std::optional<QString>& value) {
    return value ? ordered_json(value->toStdString()) : ordered_json(nullptr);
}

// A missing key and an explicit null both read as none, matching the null that optionalText()
// writes; an empty string stays a set value.
std::optional<QString> readOptionalText(const ordered_json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw PayloadError(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
    }
    return QString::fromStdString(found->get<std::string>());
}

// Documents nested deeper than this are refused before they are walked.
constexpr int kMaxDepth = 64;

}  // namespace

QString templateTypeName(TemplateType type) {
    return type == TemplateType::plugin ? QStringLiteral("plugin") : QStringLiteral("custom");
}

ordered_json NotificationMessage::toPayloadMap() const {
    ordered_json map = ordered_json::object();
    map["title"] = optionalText(title);
    map["body"] = optionalText(body);
    map["tag"] = tag.toStdString();
    map["image"] = optionalText(image);
    map["largeImage"] = optionalText(largeImage);
    map["heroImage"] = optionalText(heroImage);
    map["attribution"] = optionalText(attribution);
    map["group"] = optionalText(group);
    map["launch"] = optionalText(launch);
    map["templateType"] = templateTypeName(templateType).toStdString();
    // Anything but an object is replaced by an empty one, since fromCallbackPayload() would
    // refuse, for instance, an array here.
    map["payload"] = payload.is_object() ? payload : ordered_json::object();
    return map;
}

NotificationMessage NotificationMessage::fromCallbackPayload(const QString& payloadText) {
    int depth = 0;
    // The parser calls this while it reads, so an overly deep text is abandoned midway instead of
    // being built first. The outermost container arrives with nesting 0 and counts as depth 1; 64
    // levels pass, and the opening of the 65th throws.
    const ordered_json::parser_callback_t limitDepth = [&depth](int nesting, ordered_json::parse_event_t event,
                                                                ordered_json&) {
        if (event == ordered_json::parse_event_t::object_start || event == ordered_json::parse_event_t::array_start) {
            depth = std::max(depth, nesting + 1);
            if (depth > kMaxDepth) {
                throw PayloadError(QStringLiteral("the payload is nested too deeply"));
            }
        }
        // Returning false would make the parser discard the value.
        return true;
    };
    ordered_json object;
    try {
        object = ordered_json::parse(payloadText.toStdString(), limitDepth);
    } catch (const ordered_json::exception& error) {
        // Syntax errors, empty text included, become PayloadError so that callers handle one type.
        // The depth error is not a JSON exception and passes this catch untouched.
        throw PayloadError(QString::fromUtf8(error.what()));
    }
    if (!object.is_object()) {
        throw PayloadError(QStringLiteral("the payload is not an object"));
    }
    NotificationMessage message;
    const auto tag = object.find("tag");
    // Only "tag" and "templateType" are mandatory: {"tag":"a","templateType":"plugin"} is
    // accepted, and keys not read here are ignored.
    if (tag == object.end() || !tag->is_string()) {
        throw PayloadError(QStringLiteral("\"tag\" is not text"));
    }
    message.tag = QString::fromStdString(tag->get<std::string>());
    message.title = readOptionalText(object, "title");
    message.body = readOptionalText(object, "body");
    message.image = readOptionalText(object, "image");
    message.largeImage = readOptionalText(object, "largeImage");
    message.heroImage = readOptionalText(object, "heroImage");
    message.attribution = readOptionalText(object, "attribution");
    message.group = readOptionalText(object, "group");
    message.launch = readOptionalText(object, "launch");
    const auto payload = object.find("payload");
    // When absent or null, the member keeps its default, an empty object.
    if (payload != object.end() && !payload->is_null()) {
        if (!payload->is_object()) {
            throw PayloadError(QStringLiteral("\"payload\" is not an object"));
        }
        message.payload = *payload;
    }
    const auto type = object.find("templateType");
    if (type == object.end() || !type->is_string()) {
        throw PayloadError(QStringLiteral("\"templateType\" is missing"));
    }
    const QString typeName = QString::fromStdString(type->get<std::string>());
    // Compared with the names toPayloadMap() writes, so the two directions cannot drift apart; any
    // other name is refused rather than defaulted.
    if (typeName == templateTypeName(TemplateType::plugin)) {
        message.templateType = TemplateType::plugin;
    } else if (typeName == templateTypeName(TemplateType::custom)) {
        message.templateType = TemplateType::custom;
    } else {
        throw PayloadError(QStringLiteral("unknown \"templateType\" ") + typeName);
    }
    return message;
}

}  // namespace corvane
