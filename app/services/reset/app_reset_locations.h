#pragma once

#include <QStringList>

// What an application reset removes: folders and files, each in order.
struct AppResetLocations {
    QStringList directories;
    QStringList files;

    // The application's own folders and files on this machine.
    static AppResetLocations resolveDefault();
};
