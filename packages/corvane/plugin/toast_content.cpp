/*
 * Walks the toast's XML once with a pull reader, sorts texts and images into the fields by element
 * name and placement, and throws at the end when the reader met an error.
 */
#include "toast_content.h"

#include <QXmlStreamReader>

#include <stdexcept>

ToastContent ToastContent::fromXml(const QString& xml) {
    ToastContent content;
    // Counts the texts that are not the attribution: of "A", "B" and "C", A becomes the title, B
    // the body and C is dropped.
    int plainTexts = 0;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // Copied before the text is read, because readElementText moves the reader on to the
        // closing tag.
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString placement = attributes.value(QLatin1String("placement")).toString();
        if (reader.name() == QLatin1String("text")) {
            const QString text = reader.readElementText();
            if (placement == QLatin1String("attribution")) {
                content.attribution = text;
            } else if (plainTexts == 0) {
                content.title = text;
                ++plainTexts;
            } else if (plainTexts == 1) {
                content.body = text;
                ++plainTexts;
            }
        } else if (reader.name() == QLatin1String("image")) {
            const QString source = attributes.value(QLatin1String("src")).toString();
            if (placement == QLatin1String("hero")) {
                content.heroImage = source;
            } else if (placement == QLatin1String("appLogoOverride")) {
                content.appLogo = source;
            } else {
                content.largeImage = source;
            }
        }
    }
    // atEnd is also true after an error, so the loop can stop early with the content half filled.
    if (reader.hasError()) {
        throw std::runtime_error("the toast content is not well-formed XML: " + reader.errorString().toStdString());
    }
    return content;
}
