/*
 * Gathers what QML complains about in one process-wide list behind a mutex, fed both by the
 * engine's warnings signal and by a Qt message handler. The constructor empties the list and
 * installs the handler, and the destructor puts the former handler back. In between, create() adds
 * a component's errors when no object results, and warnings() returns a copy of the list.
 */
#include "qml_harness.h"

#include "core/utils/app_assets.h"

#include <QDir>
#include <QMutex>
#include <QUrl>

namespace {

QMutex messagesMutex;
QStringList messages;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // Only QML's own reports count (binding loops, type errors, missing modules, ...).
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        if (category.startsWith(QLatin1String("qt.qml")) || category == QLatin1String("qml") ||
            category == QLatin1String("js") || text.contains(QLatin1String(".qml"))) {
            QMutexLocker lock(&messagesMutex);
            messages.append(text);
        }
    }
    // Passing every message on, recorded or not, keeps the usual log output complete.
    if (previousHandler) {
        previousHandler(type, context, text);
    }
}

}  // namespace

QmlHarness::QmlHarness() {
    AppAssets::setDataFolder(QStringLiteral(TAVRANE_BINARY_DIR "/data"));
    _engine.addImportPath(QStringLiteral(TAVRANE_BINARY_DIR "/data/qml"));
    QObject::connect(&_engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
        QMutexLocker lock(&messagesMutex);
        for (const QQmlError& error : errors) {
            messages.append(error.toString());
        }
    });
    {
        // The list outlives each harness, so without this a test would inherit an earlier one's
        // warnings.
        QMutexLocker lock(&messagesMutex);
        messages.clear();
    }
    previousHandler = qInstallMessageHandler(recordMessage);
}

QmlHarness::~QmlHarness() {
    qInstallMessageHandler(previousHandler);
}

std::unique_ptr<QObject> QmlHarness::create(const QString& body) {
    QQmlComponent component(&_engine);
    const QByteArray source =
        QByteArrayLiteral("import QtQuick\nimport QtQuick.Window\nimport Tavrane.App\n") + body.toUtf8();
    // The source comes from memory; the URL gives relative names a base and errors a file name.
    component.setData(source, QUrl::fromLocalFile(QStringLiteral(TAVRANE_BINARY_DIR "/data/test.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        QMutexLocker lock(&messagesMutex);
        for (const QQmlError& error : component.errors()) {
            messages.append(error.toString());
        }
    }
    return object;
}

QStringList QmlHarness::warnings() const {
    QMutexLocker lock(&messagesMutex);
    return messages;
}
