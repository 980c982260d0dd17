// The second yardstick of the start-up benchmark: the least that any window of this application
// pays before its own screen, with none of the application in it. It starts what every start of
// the application starts: the widgets application (the tray and the file dialogs need it), a
// SQLite file in the data folder, the session bus and a network access manager; then a frameless,
// transparent window of the start size drawing a rounded surface with four texts in three sizes
// and two weights and one button built on QtQuick.Templates, our controls' base. Its first frame
// is its content, read like the bare window's.

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>

#include <SQLiteCpp/Database.h>

namespace {

constexpr auto screen = R"(import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

Window {
    visible: true
    width: 1120
    height: 760
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "transparent"

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "white"

        ColumnLayout {
            anchors.centerIn: parent
            spacing: 12
            Text { text: "Paste a link"; font.pixelSize: 28; font.weight: Font.DemiBold }
            Text { text: "Video and audio from the sites yt-dlp knows"; font.pixelSize: 14 }
            Text { text: "Recent downloads"; font.pixelSize: 16; font.weight: Font.DemiBold }
            T.Button {
                id: button
                text: "Download"
                implicitWidth: 120
                implicitHeight: 40
                contentItem: Text {
                    text: button.text
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { color: "#6750a4"; radius: 20 }
            }
        }
    }
}
)";

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The benchmark gives every run a data folder of its own, as it does the application.
    const QString dataFolder = qEnvironmentVariable("APPDATA", QDir::tempPath());
    SQLite::Database database(QDir(dataFolder).filePath(QStringLiteral("floor.db")).toStdString(),
                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    database.exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)");
    const bool busConnected = QDBusConnection::sessionBus().isConnected();
    QNetworkAccessManager network;
    QQmlApplicationEngine engine;
    engine.loadData(QByteArray(screen));
    return engine.rootObjects().isEmpty() || !busConnected ? 1 : QApplication::exec();
}
