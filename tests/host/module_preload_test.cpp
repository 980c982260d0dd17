// The program loads its application module's library ahead of the QML engine: the path it loads
// is the library the build puts beside the program, and once the load has ended the library is in
// the process, where the engine's own load finds it. A library that is not there is no failure.

#include "module_preload.h"
#include "background_step.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

TEST(ModulePreload, LoadsTheModuleLibraryTheBuildPutsBesideTheProgram) {
    const std::string library = applicationModuleLibraryPath(TAVRANE_BINARY_DIR);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(library))) << library;

    BackgroundStep preload([&library] { preloadModuleLibrary(library); });
    preload.wait();
    void* loaded = dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr) << "the library is not in the process after the load";
    if (loaded) {
        dlclose(loaded);
    }
}

TEST(ModulePreload, AMissingLibraryOrFolderIsLeftToTheEngine) {
    EXPECT_EQ(applicationModuleLibraryPath({}), std::string());
    preloadModuleLibrary(applicationModuleLibraryPath("/nonexistent-tavrane-folder"));
    preloadModuleLibrary({});
}

}  // namespace
