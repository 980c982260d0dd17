// The program the user starts: a Qt application that loads the application module
// Tavrane.App from the data folder beside the executable and runs its entry routine, which
// prepares the window, opens the local data and starts the interface.

#include <QApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrane"));
    QApplication::setOrganizationName(QStringLiteral("com.kovra"));

    QQmlApplicationEngine engine;
    const QString dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    engine.addImportPath(QDir(dataFolder).filePath(QStringLiteral("qml")));

    // Qt 6.4 cannot load a component from a module by name, so a short document imports it.
    engine.loadData(QByteArrayLiteral("import Tavrane.App\nAppEntryPoint {}\n"),
                    QUrl::fromLocalFile(QDir(dataFolder).filePath(QStringLiteral("host.qml"))));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    return QApplication::exec();
}
