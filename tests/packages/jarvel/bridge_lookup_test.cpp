// Where the binding finds jarvel_bridge: beside the program, and in development and test builds
// only, where the environment says.
#include "jarvel/bridge_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using jarvel::BridgeLibrary;

namespace {

// Sets (or, with no value, removes) an environment variable for the scope.
class ScopedEnvironment {
public:
    // Saves the old value before changing it. had_ is kept apart from old_ because qgetenv returns
    // an empty array both for an unset variable and for an empty one, and the destructor has to
    // tell them apart. Only the name's pointer is stored, so the text must outlive the object, as
    // a literal does.
    ScopedEnvironment(const char* name, std::optional<QByteArray> value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~ScopedEnvironment() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

}  // namespace

TEST(BridgeLookup, ProductLookupIgnoresTheTestVariablesUnlessExactlyTrue) {
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(BridgeLibrary::fileName());
    ScopedEnvironment path("LIBQUICKJSC_TEST_PATH", QByteArray("/nowhere/jarvel_bridge.so"));
    // Unset, wrong case, a number and empty: none is the exact text "true", so the path variable
    // set above must have no effect.
    for (std::optional<QByteArray> flag : {std::optional<QByteArray>(), std::optional<QByteArray>("TRUE"),
                                           std::optional<QByteArray>("1"), std::optional<QByteArray>("")}) {
        ScopedEnvironment test("VELK_TEST", flag);
        EXPECT_EQ(BridgeLibrary::location(), besideProgram) << (flag ? flag->constData() : "unset");
    }
}

TEST(BridgeLookup, TestVariablesAreHonouredOnlyInTestBuilds) {
    ScopedEnvironment test("VELK_TEST", QByteArray("true"));
    ScopedEnvironment path("LIBQUICKJSC_TEST_PATH", QByteArray("/somewhere/else.so"));
#if defined(JARVEL_TEST_LIBRARY_LOOKUP)
    EXPECT_EQ(BridgeLibrary::location(), QStringLiteral("/somewhere/else.so"));
    // An empty path falls back to the native build folders, then to the bare name.
    QTemporaryDir workspace;
    ASSERT_TRUE(QDir(workspace.path()).mkpath(QStringLiteral("native/build")));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(workspace.path());
    // Nested over path: destroyed first, it puts /somewhere/else.so back, then path restores the
    // value from before the test.
    ScopedEnvironment empty("LIBQUICKJSC_TEST_PATH", QByteArray(""));
    // native/build exists but is still empty, so the folder alone isn't enough and the bare file
    // name comes back.
    EXPECT_EQ(BridgeLibrary::location(), BridgeLibrary::fileName());
    // An empty file will do, since location() looks for the file without loading it.
    QFile built(QStringLiteral("native/build/") + BridgeLibrary::fileName());
    ASSERT_TRUE(built.open(QIODevice::WriteOnly));
    built.close();
    EXPECT_EQ(BridgeLibrary::location(),
              QDir(workspace.path()).filePath(QStringLiteral("native/build/") + BridgeLibrary::fileName()));
    // The working directory leaves the workspace before QTemporaryDir removes it at the end of the
    // scope.
    QDir::setCurrent(previous);
#else
    EXPECT_EQ(BridgeLibrary::location(),
              QDir(QCoreApplication::applicationDirPath()).filePath(BridgeLibrary::fileName()));
#endif
}
