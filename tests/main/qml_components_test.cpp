// Every QML file of the application loads with the build's modules, without a warning: a
// missing import module only shows at run time, so each component is created here.

#include "qml_harness.h"
#include "main/app_composition.h"
#include "support/qt_printing.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

QStringList applicationComponents() {
    QStringList names;
    QDirIterator it(QStringLiteral(TAVRANE_SOURCE_DIR "/app"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        names.append(QFileInfo(it.next()).completeBaseName());
    }
    names.sort();
    return names;
}

TEST(QmlComponents, EveryComponentLoadsWithoutWarnings) {
    const QStringList names = applicationComponents();
    ASSERT_GT(names.size(), 15);
    // The root component reads the run's holders, as it does in the program.
    AppComposition root(AppServices::processWide());
    for (const QString& name : names) {
        QmlHarness harness;
        // Windows stand alone; everything else is placed in a hidden window, where popups find
        // their overlay.
        const QString body = name == QLatin1String("AppWindow")
                                 ? QStringLiteral("AppWindow { visible: false }")
                                 : QStringLiteral("Window { visible: false; width: 400; height: 400; %1 {} }").arg(name);
        std::unique_ptr<QObject> object = harness.create(body);
        EXPECT_NE(object, nullptr) << name;
        QCoreApplication::processEvents();
        EXPECT_TRUE(harness.warnings().isEmpty()) << name << ": " << harness.warnings().join(QLatin1Char('\n'));
    }
}

}  // namespace
