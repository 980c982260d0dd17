// A running download as the download list writes it: the row is stored, its status written, then
// progress lines are handed to the coalescing progress writer every few milliseconds until the
// process is killed. Each line is printed ("progress <value>") once it has been handed over;
// "status written <id>" is printed once the status write has landed.

#include "services/database/database_service.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    DatabaseService database;
    QCoro::waitFor(DatabaseService::initialize());

    DownloadItem::Fields fields;
    fields.url = QStringLiteral("https://media.example.test/killed");
    fields.title = QStringLiteral("killed");
    fields.createdAt = QDateTime::currentDateTime();
    const DownloadItem stored(fields);
    DownloadItem running = stored.copyWith({.id = QCoro::waitFor(database.insertDownload(stored))});
    running = running.copyWith({.status = DownloadStatus::downloading});
    QCoro::waitFor(database.updateDownload(running));
    std::printf("status written %lld\n", static_cast<long long>(*running.id()));
    std::fflush(stdout);

    double progress = 0;
    QTimer lines;
    QObject::connect(&lines, &QTimer::timeout, [&] {
        progress += 0.01;
        database.scheduleProgressWrite(running.copyWith({.progress = progress}));
        std::printf("progress %.2f\n", progress);
        std::fflush(stdout);
    });
    lines.start(5);
    return application.exec();
}
