/*
 * Writes the toast XML for a message as plain text, piece by piece, with each value taken from the
 * message passed through escapeXml() first. Unset fields produce no element, while an empty but
 * set text produces an empty one. Tag, group and launch do not appear in the XML;
 * showPluginTemplate() sends them beside it.
 */
#include "corvane/toast_xml.h"

namespace corvane {

QString escapeXml(const QString& text) {
    // Working on UTF-16 units keeps surrogate pairs (and lone surrogates) as they are: none of
    // the replaced characters is a surrogate.
    QString escaped;
    // A lower bound only: each replacement is longer than its character, so the string may still
    // grow.
    escaped.reserve(text.size());
    // One pass over the input never looks at its own output, so an ampersand it has just written
    // is not escaped again: a&<b becomes a&amp;&lt;b.
    for (const QChar unit : text) {
        switch (unit.unicode()) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'"': escaped += QLatin1String("&quot;"); break;
        case u'\'': escaped += QLatin1String("&apos;"); break;
        default: escaped += unit;
        }
    }
    return escaped;
}

QString buildPluginTemplateXml(const NotificationMessage& message) {
    QString xml;
    xml += QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    xml += QLatin1String("<toast activationType=\"foreground\"");
    xml += QLatin1String(">\n");
    xml += QLatin1String("  <visual>\n");
    xml += QLatin1String("    <binding template=\"ToastGeneric\">\n");
    if (message.heroImage) {
        xml += QLatin1String("      <image placement=\"hero\" src=\"") + escapeXml(*message.heroImage) +
               QLatin1String("\"/>\n");
    }
    // Title and body are both plain text elements told apart only by order, so the title must come
    // first; without one, the body takes the first place.
    if (message.title) {
        xml += QLatin1String("      <text>") + escapeXml(*message.title) + QLatin1String("</text>\n");
    }
    if (message.body) {
        xml += QLatin1String("      <text>") + escapeXml(*message.body) + QLatin1String("</text>\n");
    }
    if (message.image) {
        xml += QLatin1String("      <image placement=\"appLogoOverride\" hint-crop=\"circle\" src=\"") +
               escapeXml(*message.image) + QLatin1String("\"/>\n");
    }
    if (message.largeImage) {
        // Has no placement attribute, unlike the hero and logo images.
        xml += QLatin1String("      <image src=\"") + escapeXml(*message.largeImage) + QLatin1String("\"/>\n");
    }
    if (message.attribution) {
        xml += QLatin1String("      <text placement=\"attribution\">") + escapeXml(*message.attribution) +
               QLatin1String("</text>\n");
    }
    xml += QLatin1String("    </binding>\n");
    xml += QLatin1String("  </visual>\n");
    xml += QLatin1String("</toast>\n");
    return xml;
}

}  // namespace corvane
