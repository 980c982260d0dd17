// What a host finds in the two native libraries: exactly the documented exports, and a plug-in
// registration that hands its object to the registrar for that handle.
#include "plugin_registrar.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <dlfcn.h>

#include <set>
#include <string>

namespace {

// Lists the functions a library offers by running `nm` on its dynamic symbol table. A defined
// symbol is printed as address, type letter and name, so "0000000000001120 T jsEval" adds
// "jsEval". Needs `nm` on the search path.
std::set<std::string> definedExports(const char* library) {
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QString::fromUtf8(library)});
    EXPECT_TRUE(nm.waitForFinished(30000));
    std::set<std::string> names;
    for (const QString& line :
         QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Text symbols only: the sanitizer run-time adds data and weak symbols of its own.
        if (fields.size() == 3 && fields[1] == QLatin1String("T")) {
            names.insert(fields[2].toStdString());
        }
    }
    return names;
}

// Plays the host's registrar. The handle's `host` pointer leads back to this object, which is how
// installHandler finds where to store the handler and count the call.
struct FakeRegistrar {
    PluginRegistrarHandle handle{};
    PluginRegistrarDestructionHandler onDestroyed = nullptr;
    int handlersInstalled = 0;
};

void installHandler(PluginRegistrarHandle* handle, PluginRegistrarDestructionHandler handler) {
    auto* registrar = static_cast<FakeRegistrar*>(handle->host);
    registrar->onDestroyed = handler;
    ++registrar->handlersInstalled;
}

}  // namespace

TEST(LibraryExports, BridgeExportsExactlyItsInterface) {
    const std::set<std::string> expected = {
        "jsNewRuntime", "jsFreeRuntime", "jsNewContext", "jsFreeContext", "jsGetRuntime", "jsSetMaxStackSize",
        "jsExecutePendingJob", "jsEval", "jsCall", "jsThrow", "jsUNDEFINED", "jsNewBool", "jsNewInt64", "jsNewFloat64",
        "jsNewString", "jsNewArray", "jsNewObject", "jsNewError", "jsNewArrayBufferCopy", "jsNewObjectClass",
        "jsNewCFunction", "jsNewPromiseCapability", "jsDupValue", "jsAtomToValue", "jsGetProperty", "jsGetException",
        "jsNewClass", "jsIsException", "jsIsArray", "jsIsError", "jsIsFunction", "jsIsPromise", "jsToBool", "jsToInt64",
        "jsToFloat64", "jsToCString", "jsFreeCString", "jsValueToAtom", "jsFreeAtom", "jsDefinePropertyValue",
        "jsGetOwnPropertyNames", "jsPropertyEnumGetAtom", "jsFree", "jsGetObjectOpaque", "jsGetArrayBuffer",
        "jsValueGetTag", "jsValueGetPtr", "jsTagIsFloat64", "setJSValueList", "sizeOfJSValue", "jsFreeValue",
        // the auxiliary interface
        "JS_NewRuntimeQuelmBridge", "JS_NewContextQuelmBridge", "JSEvalWrapper", "callJsFunction1Arg",
        "JS_JSONStringifyQuelmWrapper", "JS_GetNullValue", "JS_IsArrayQuelmWrapper", "jsDupValueRT", "jsFreeValueRT",
        "jsNULL", "jsEXCEPTION", "copyToHeap", "getTypeTag", "doReturnOne"};
    // Guards the list itself: a name entered twice would vanish in the set without notice. A new
    // export has to be added above and counted here.
    ASSERT_EQ(expected.size(), 65u);
    std::set<std::string> found = definedExports(JARVEL_BRIDGE_FILE);
    // Names with a leading underscore, such as `_init`, come from the toolchain and are not part
    // of the interface.
    std::erase_if(found, [](const std::string& name) { return name.rfind("_", 0) == 0; });
    EXPECT_EQ(found, expected);
}

TEST(LibraryExports, PluginRegistersOneObjectPerCallWithTheRegistrarOfItsHandle) {
    std::set<std::string> found = definedExports(JARVEL_PLUGIN_FILE);
    std::erase_if(found, [](const std::string& name) { return name.rfind("_", 0) == 0; });
    EXPECT_EQ(found, std::set<std::string>{"JarvelPluginCApiRegisterWithRegistrar"});

    // RTLD_NOW resolves the library's functions at load time, so a missing one fails here with a
    // message from dlerror and not in the middle of a later call.
    void* library = dlopen(JARVEL_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto registerWithRegistrar =
        reinterpret_cast<void (*)(PluginRegistrarHandle*)>(dlsym(library, "JarvelPluginCApiRegisterWithRegistrar"));
    ASSERT_NE(registerWithRegistrar, nullptr);

    FakeRegistrar first;
    // Filled in after construction because the handle needs the object's own address. For the same
    // reason a FakeRegistrar must not be copied or moved once it is registered.
    first.handle = PluginRegistrarHandle{&first, &installHandler};
    FakeRegistrar second;
    second.handle = PluginRegistrarHandle{&second, &installHandler};
    registerWithRegistrar(&first.handle);
    // The second registration on the same handle reuses the registrar made for the first, so the
    // handler count stays at 1.
    registerWithRegistrar(&first.handle);
    registerWithRegistrar(&second.handle);
    // A null handle has to be ignored: no crash, and neither count changes.
    registerWithRegistrar(nullptr);
    EXPECT_EQ(first.handlersInstalled, 1);
    EXPECT_EQ(second.handlersInstalled, 1);

    // The host's engine shuts down: each registrar goes, with the plug-in objects it owns (the
    // sanitizer run shows none of them is left behind).
    first.onDestroyed(&first.handle);
    second.onDestroyed(&second.handle);
    // The first registrar is already gone, so this repeated notice must find nothing and do
    // nothing.
    first.onDestroyed(&first.handle);
    // Comes last because both onDestroyed pointers lead into the library's code and are dead once
    // it is unloaded.
    dlclose(library);
}
