#pragma once

#include "corvane/notification_message.h"

#include <QString>

namespace corvane {

// The toast's XML content for the plug-in template: the generic binding with the hero image,
// title, body, app logo, large image and attribution that the message sets, in that order.
QString buildPluginTemplateXml(const NotificationMessage& message);

// Escapes the five XML special characters; every other character is kept as it is.
QString escapeXml(const QString& text);

}  // namespace corvane
