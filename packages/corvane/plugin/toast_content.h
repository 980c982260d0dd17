#pragma once

#include <QString>

// What a toast's XML shows, read back from the plug-in template: the first two plain texts are
// the title and the body; the images by their placement.
struct ToastContent {
    QString title;
    QString body;
    QString attribution;
    QString heroImage;
    QString appLogo;
    QString largeImage;

    // Fails (std::runtime_error) on text that is not well-formed XML.
    static ToastContent fromXml(const QString& xml);
};
