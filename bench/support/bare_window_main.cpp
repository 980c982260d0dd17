// The yardstick of the start-up benchmark: a bare QML window of the application's start size on
// the same Qt Quick backend, with nothing in it; with "--frameless-transparent", frameless with a
// transparent background, as the application's window is.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    if (QCoreApplication::arguments().contains(QStringLiteral("--frameless-transparent"))) {
        engine.loadData(
            QByteArrayLiteral("import QtQuick\nWindow { visible: true; width: 1120; height: 760; "
                              "flags: Qt.Window | Qt.FramelessWindowHint; color: \"transparent\" }\n"));
    } else {
        engine.loadData(QByteArrayLiteral(
            "import QtQuick\nWindow { visible: true; width: 1120; height: 760; color: \"white\" }\n"));
    }
    return engine.rootObjects().isEmpty() ? 1 : QGuiApplication::exec();
}
