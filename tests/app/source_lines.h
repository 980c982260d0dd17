#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Calls `visit(relativePath, lineNumber, line)` for every line of every C++ source under the
// application's folder; a file that cannot be read is a test failure.
template <typename Visit>
void forEachAppSourceLine(Visit visit) {
    const QString appRoot = QStringLiteral(TAVRANE_SOURCE_DIR "/app");
    ASSERT_TRUE(QDir(appRoot).exists());
    const QDir root(appRoot);
    QDirIterator files(appRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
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
