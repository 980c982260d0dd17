#pragma once

#include "services/updater/app_release.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <optional>

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `AppUpdateStage.AppUpdateStage.ready` instead of bare numbers.
namespace AppUpdateStageEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppUpdateStage)

// Where the application's self-update stands. The index of a stage is its position.
enum class AppUpdateStage { idle, checking, upToDate, available, downloading, ready, installing, error };
Q_ENUM_NS(AppUpdateStage)

}  // namespace AppUpdateStageEnum

using AppUpdateStage = AppUpdateStageEnum::AppUpdateStage;

// "AppUpdateStage." followed by the stage's name.
QString appUpdateStageText(AppUpdateStage stage);

// The self-update's published state. An immutable value: changes make a new copy.
struct AppUpdateState {
    AppUpdateStage stage = AppUpdateStage::idle;
    bool automaticChecks = true;
    bool backgroundDownloads = true;
    QString currentVersion;              // the running version from the last check; empty until then
    std::optional<AppRelease> release;   // the newer release the last check found
    double progress = 0;                 // download progress, 0 to 1
    std::optional<QString> packagePath;  // the downloaded, verified package
    std::optional<QString> message;      // user text of the last failure

    // Fields to change; an absent one keeps its value. A clear flag empties its field even when a
    // new value is given too.
    struct Changes {
        std::optional<AppUpdateStage> stage;
        std::optional<bool> automaticChecks;
        std::optional<bool> backgroundDownloads;
        std::optional<QString> currentVersion;
        std::optional<AppRelease> release;
        std::optional<double> progress;
        std::optional<QString> packagePath;
        std::optional<QString> message;
        bool clearRelease = false;
        bool clearPackagePath = false;
        bool clearMessage = false;
    };
    AppUpdateState copyWith(const Changes& changes) const;

    bool operator==(const AppUpdateState&) const = default;
};
