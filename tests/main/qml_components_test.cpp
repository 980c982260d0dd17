// Every QML file of the application loads with the build's modules, without a warning: a
// missing import module only shows at run time, so each component is created here.

#include "main/app_composition.h"
#include "qml_harness.h"
#include "support/qt_printing.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

// The components by name, each with whether it is a singleton (made by reading it, never by
// declaring one).
enum class Kind { plain, singleton, givenItsParts };

// Every QML file of the application by its type name. A component that must be given its parts
// (required properties of its root object) is only compiled here; its page makes it with them.
QMap<QString, Kind> applicationComponents() {
    QMap<QString, Kind> components;
    QDirIterator it(QStringLiteral(TAVRANE_SOURCE_DIR "/app"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        const bool opened = file.open(QIODevice::ReadOnly);
        EXPECT_TRUE(opened) << qPrintable(file.fileName());
        const QByteArray text = opened ? file.readAll() : QByteArray();
        components.insert(QFileInfo(file).completeBaseName(), text.contains("pragma Singleton") ? Kind::singleton
                                                              : text.contains("\n    required property")
                                                                  ? Kind::givenItsParts
                                                                  : Kind::plain);
    }
    return components;
}

TEST(QmlComponents, EveryComponentLoadsWithoutWarnings) {
    const QMap<QString, Kind> components = applicationComponents();
    ASSERT_GT(components.size(), 15);
    // The root component reads the run's holders, as it does in the program.
    AppComposition root(AppServices::processWide());
    for (const auto& [name, kind] : components.asKeyValueRange()) {
        QmlHarness harness;
        // Windows stand alone; a singleton is read; everything else is placed in a hidden window,
        // where popups find their overlay.
        const QString body =
            name == QLatin1String("AppWindow") ? QStringLiteral("AppWindow { visible: false }")
            : kind == Kind::singleton
                ? QStringLiteral("Window { visible: false; property QtObject read: %1 }").arg(name)
            : kind == Kind::givenItsParts
                ? QStringLiteral("Window { visible: false; property Component made: Component { %1 {} } }").arg(name)
                : QStringLiteral("Window { visible: false; width: 400; height: 400; %1 {} }").arg(name);
        std::unique_ptr<QObject> object = harness.create(body);
        EXPECT_NE(object, nullptr) << name;
        QCoreApplication::processEvents();
        EXPECT_TRUE(harness.warnings().isEmpty()) << name << ": " << harness.warnings().join(QLatin1Char('\n'));
    }
}

}  // namespace
