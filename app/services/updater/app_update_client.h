#pragma once

#include "services/updater/app_release.h"

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// What the update state needs from an update client: the running version, a check of the
// release feed, the verified download of a release's package and the start of its installation.
class AppUpdateClient {
public:
    virtual ~AppUpdateClient() = default;

    virtual QCoro::Task<QString> currentVersion() = 0;
    // A newer release, or none when the running version is current. Fails on any error.
    virtual QCoro::Task<std::optional<AppRelease>> checkForUpdate() = 0;
    // The downloaded and verified package's path; `onProgress` receives fractions from 0 to 1.
    virtual QCoro::Task<QString> download(AppRelease release, std::function<void(double)> onProgress) = 0;
    // Starts the installation; on success the process ends before an answer arrives.
    virtual QCoro::Task<bool> install(QString packagePath) = 0;
};
