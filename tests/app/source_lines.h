#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Calls `visit(relativePath, lineNumber, line)` for every line of every C++ source under the
// folder `root` of the source tree (e.g. "app"); a file that cannot be read is a test failure.
template <typename Visit>
void forEachSourceLine(const QString& root, Visit visit) {
    const QString folder = QStringLiteral(TAVRANE_SOURCE_DIR "/") + root;
    ASSERT_TRUE(QDir(folder).exists()) << folder.toStdString();
    const QDir base(folder);
    QDirIterator files(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = base.relativeFilePath(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "cannot read " << relative.toStdString();
            continue;
        }
        int lineNumber = 0;
        while (!file.atEnd()) {
            visit(relative, ++lineNumber, QString::fromUtf8(file.readLine()));
        }
    }
}

// The same for the application's folder, with paths relative to app/.
template <typename Visit>
void forEachAppSourceLine(Visit visit) {
    forEachSourceLine(QStringLiteral("app"), visit);
}
