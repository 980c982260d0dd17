#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// The application's local data, opened in a fixed order before the interface starts: the log,
// the preference store, the settings file, the custom presets, the YouTube accounts, the
// database engine and the database. The log and the accounts catch and report their own
// failures, and so does the settings file, but for a file that is there and cannot be read; a
// failure of any other step (or that one) ends the opening there. A store whose file cannot be
// read is never run on without it: its defaults would be shown as the user's and written over
// what the file holds.
struct LocalDataStep {
    // What the user is told could not be opened, as in "Tavrane could not open <what>."
    QString what;
    std::function<QCoro::Task<>()> open;
};

// The steps over the program's own services (AppServices::processWide(), made by the first step
// that needs them, so that a failure to make them is reported as that step's).
QList<LocalDataStep> localDataSteps();

// The step that ended the opening and what went wrong.
struct LocalDataFailure {
    QString what;
    QString detail;
};

// Runs `steps` in order, each awaited before the next; logs and answers the failure that ends
// the opening, or none when every step succeeded.
QCoro::Task<std::optional<LocalDataFailure>> openLocalData(QList<LocalDataStep> steps);
