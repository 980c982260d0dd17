#include "jarvel/bridge_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace jarvel {

namespace {

// Beside the program first (where the installation puts it), then the system's own search.
QString productLocation() {
#if defined(_WIN32)
    // The Windows loader searches the program's folder first by itself.
    return BridgeLibrary::fileName();
#else
    if (QCoreApplication::instance()) {
        const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(BridgeLibrary::fileName());
        if (QFileInfo(besideProgram).isFile()) {
            return besideProgram;
        }
    }
    return BridgeLibrary::fileName();
#endif
}

#if defined(JARVEL_TEST_LIBRARY_LOOKUP)
bool existsAsFile(const QString& path) {
    std::error_code failure;
    const bool exists = std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), failure);
    if (failure && failure != std::errc::no_such_file_or_directory) {
        throw BridgeLoadError("Cannot check existence of file " + path.toStdString());
    }
    return exists;
}

// Development builds only: a path from the environment, then the native build folders.
QString testLocation() {
    const QString fromEnvironment = qEnvironmentVariable("LIBQUICKJSC_TEST_PATH");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    const QString name = BridgeLibrary::fileName();
    for (const QString& folder :
         {QStringLiteral("packages/jarvel/native/build/"), QStringLiteral("../packages/jarvel/native/build/"),
          QStringLiteral("native/build/")}) {
        if (existsAsFile(folder + name)) {
            return QFileInfo(folder + name).absoluteFilePath();
        }
    }
    return name;
}
#endif

}  // namespace

BridgeLibrary& BridgeLibrary::instance() {
    // Never destroyed: a runtime closed at the process's end still calls the engine, and may be
    // the first to need an export (the one that frees a context).
    static auto* library = new BridgeLibrary();
    return *library;
}

QString BridgeLibrary::fileName() {
#if defined(_WIN32)
    return QStringLiteral("jarvel_bridge.dll");
#else
    return QStringLiteral("jarvel_bridge.so");
#endif
}

QString BridgeLibrary::location() {
#if defined(JARVEL_TEST_LIBRARY_LOOKUP)
    if (qEnvironmentVariable("VELK_TEST") == QLatin1String("true")) {
        return testLocation();
    }
#endif
    return productLocation();
}

void BridgeLibrary::open() {
    library_.setFileName(location());
    if (!library_.load()) {
        throw BridgeLoadError(library_.errorString().toStdString());
    }
    opened_ = true;
}

void* BridgeLibrary::resolve(const char* name) {
    if (!opened_) {
        open();
    }
    QFunctionPointer function = library_.resolve(name);
    if (!function) {
        throw BridgeLoadError(library_.errorString().toStdString());
    }
    return reinterpret_cast<void*>(function);
}

}  // namespace jarvel
