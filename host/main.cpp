// The program the user starts: a Qt application that loads the application module
// Tavrane.App from the data folder beside the executable and runs its root component inside the
// scope that makes the application's state holders.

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

    // Qt 6.4 cannot load a component from a module by name, so a short document imports it: the
    // scope of the run's state holders first, with the root component inside it.
    engine.loadData(QByteArrayLiteral("import Tavrane.App\nProviderScope { Main {} }\n"),
                    QUrl::fromLocalFile(QDir(dataFolder).filePath(QStringLiteral("host.qml"))));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    return QApplication::exec();
}
