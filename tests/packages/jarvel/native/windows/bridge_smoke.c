/* Loads the Windows build of the native libraries the way the application and the host do (by
   name, exports found by name) and checks what only a real Windows loader and stack can show:
   every export resolves, a script runs, deep recursion on the 1 MiB main-thread stack ends in a
   RangeError even with the 8 MiB limit the application asks for, and the plug-in registers.
   Exit code 0 when all holds. Run under Windows or wine. */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* These types repeat the bridge's signatures with `void*` in place of its own types.
   GetProcAddress compares names only, so a changed signature would not be noticed at load time and
   has to be changed here by hand. */
typedef void* (*Callback)(void*, intptr_t, void*);
typedef void* (*NewRuntime)(Callback, int64_t);
typedef void* (*NewContext)(void*);
typedef void (*SetMaxStackSize)(void*, size_t);
typedef void* (*Eval)(void*, const char*, size_t, const char*, int32_t);
typedef int32_t (*IsException)(void*);
typedef void* (*GetException)(void*);
typedef const char* (*ToCString)(void*, void*);
typedef void (*FreeCString)(void*, const char*);
typedef void (*FreeValue)(void*, void*, int32_t);
typedef void (*FreeContext)(void*);
typedef void (*FreeRuntime)(void*);

/* The same 65 names that the library export test expects; a new export belongs in both lists. Here
   only absence is an error, and an extra export goes unnoticed. */
static const char* const kExports[] = {"jsNewRuntime",
                                       "jsFreeRuntime",
                                       "jsNewContext",
                                       "jsFreeContext",
                                       "jsGetRuntime",
                                       "jsSetMaxStackSize",
                                       "jsExecutePendingJob",
                                       "jsEval",
                                       "jsCall",
                                       "jsThrow",
                                       "jsUNDEFINED",
                                       "jsNewBool",
                                       "jsNewInt64",
                                       "jsNewFloat64",
                                       "jsNewString",
                                       "jsNewArray",
                                       "jsNewObject",
                                       "jsNewError",
                                       "jsNewArrayBufferCopy",
                                       "jsNewObjectClass",
                                       "jsNewCFunction",
                                       "jsNewPromiseCapability",
                                       "jsDupValue",
                                       "jsAtomToValue",
                                       "jsGetProperty",
                                       "jsGetException",
                                       "jsNewClass",
                                       "jsIsException",
                                       "jsIsArray",
                                       "jsIsError",
                                       "jsIsFunction",
                                       "jsIsPromise",
                                       "jsToBool",
                                       "jsToInt64",
                                       "jsToFloat64",
                                       "jsToCString",
                                       "jsFreeCString",
                                       "jsValueToAtom",
                                       "jsFreeAtom",
                                       "jsDefinePropertyValue",
                                       "jsGetOwnPropertyNames",
                                       "jsPropertyEnumGetAtom",
                                       "jsFree",
                                       "jsGetObjectOpaque",
                                       "jsGetArrayBuffer",
                                       "jsValueGetTag",
                                       "jsValueGetPtr",
                                       "jsTagIsFloat64",
                                       "setJSValueList",
                                       "sizeOfJSValue",
                                       "jsFreeValue",
                                       "JS_NewRuntimeQuelmBridge",
                                       "JS_NewContextQuelmBridge",
                                       "JSEvalWrapper",
                                       "callJsFunction1Arg",
                                       "JS_JSONStringifyQuelmWrapper",
                                       "JS_GetNullValue",
                                       "JS_IsArrayQuelmWrapper",
                                       "jsDupValueRT",
                                       "jsFreeValueRT",
                                       "jsNULL",
                                       "jsEXCEPTION",
                                       "copyToHeap",
                                       "getTypeTag",
                                       "doReturnOne"};

/* Set once by main before the first call of `need`, which searches this module. */
static HMODULE bridge;

/* The generic function type: any function pointer converts to and from it. */
typedef void (*AnyFunction)(void);

/* Prints the name of a missing export and returns NULL, which main counts as a failure. The caller
   casts the result to the real function type before calling it. */
static AnyFunction need(const char* name) {
    AnyFunction function = (AnyFunction)GetProcAddress(bridge, name);
    if (!function) {
        printf("missing export %s\n", name);
    }
    return function;
}

/* Evaluates `source` and writes its string form (or the pending error's) into `out`. */
static void run(void* context, const char* source, char* out, size_t size) {
    /* The source length is passed without the closing zero; flag 0 evaluates it as global code. */
    void* result = ((Eval)need("jsEval"))(context, source, strlen(source), "<smoke>", 0);
    /* Points at the result, or at the error when the script threw. Comparing the two pointers
       later tells whether there is a second box to free. */
    void* shown = result;
    if (((IsException)need("jsIsException"))(result)) {
        shown = ((GetException)need("jsGetException"))(context);
    }
    /* Null when the value has no string form, so the fallback below keeps a null pointer away from
       the %s. */
    const char* text = ((ToCString)need("jsToCString"))(context, shown);
    /* Copies the text before it is released and cuts it to `size` with a closing zero, so a long
       error message cannot run past the buffer. */
    snprintf(out, size, "%s", text ? text : "<no text>");
    ((FreeCString)need("jsFreeCString"))(context, text);
    if (shown != result) {
        ((FreeValue)need("jsFreeValue"))(context, shown, 1);
    }
    ((FreeValue)need("jsFreeValue"))(context, result, 1);
}

/* Declares the host's side of the registration by hand. The plug-in reads the fields by position,
   so their order and types have to match PluginRegistrarHandle: the host pointer first, then the
   function that installs the handler. */
typedef struct Registrar {
    void* host;
    void (*setDestructionHandler)(struct Registrar*, void (*)(struct Registrar*));
} Registrar;

/* NULL until the plug-in installs its handler, so it also serves as the proof that registration
   took place. */
static void (*destroyRegistrar)(Registrar*);

/* Called by the plug-in from inside registerPlugin. There is only one registrar in this program,
   so the handler goes into a static variable and not through `host`. */
static void keepHandler(Registrar* registrar, void (*handler)(Registrar*)) {
    (void)registrar;
    destroyRegistrar = handler;
}

int main(void) {
    int failures = 0;
    /* Loaded by bare name, so Windows looks for it along its DLL search path, which begins with
       the program's own directory. */
    bridge = LoadLibraryA("jarvel_bridge.dll");
    if (!bridge) {
        printf("cannot load jarvel_bridge.dll (error %lu)\n", GetLastError());
        return 1;
    }
    /* Goes through the whole list without stopping at the first gap, so one run prints the name of
       each missing export. */
    for (size_t i = 0; i < sizeof kExports / sizeof kExports[0]; ++i) {
        failures += need(kExports[i]) == NULL;
    }

    /* No channel function is given: the scripts below call no host function and import no module. */
    void* runtime = ((NewRuntime)need("jsNewRuntime"))(NULL, 0);
    ((SetMaxStackSize)need("jsSetMaxStackSize"))(runtime, 8388608);
    void* context = ((NewContext)need("jsNewContext"))(runtime);
    char text[256];
    /* Trace: 1 + 2 gives 3, the word is "Grüße" in UTF-8 bytes, and the object becomes
       {"a":[true]}, all joined with "|". The literal is split before the "e" because a hex escape
       takes in every hex digit that follows, and "e" is one. */
    run(context,
        "[1 + 2, 'Gr\xc3\xbc\xc3\x9f"
        "e', JSON.stringify({a: [true]})].join('|')",
        text, sizeof text);
    printf("script: %s\n", text);
    failures += strcmp(text,
                       "3|Gr\xc3\xbc\xc3\x9f"
                       "e|{\"a\":[true]}") != 0;
    /* The function has no end condition, and the "+ 1" after the inner call keeps each frame in
       use. Only the engine's stack check can stop it; if that came too late, the process would die
       here without printing a result. */
    run(context, "function down(n) { return down(n + 1) + 1; } down(0)", text, sizeof text);
    printf("deep recursion: %s\n", text);
    /* Compares the whole message, so any other error, or a normal return, counts as a failure. */
    failures += strcmp(text, "RangeError: Maximum call stack size exceeded") != 0;
    ((FreeContext)need("jsFreeContext"))(context);
    ((FreeRuntime)need("jsFreeRuntime"))(runtime);

    HMODULE plugin = LoadLibraryA("jarvel_plugin.dll");
    /* Stays NULL when the library did not load, so the single check below covers a missing library
       and a missing export. The cast through AnyFunction is a step between the type GetProcAddress
       returns and the real one. */
    void (*registerPlugin)(Registrar*) =
        plugin ? (void (*)(Registrar*))(AnyFunction)GetProcAddress(plugin, "JarvelPluginCApiRegisterWithRegistrar")
               : NULL;
    /* Ends the run at once with code 1, without the summary line, because nothing is left to test. */
    if (!registerPlugin) {
        printf("cannot load jarvel_plugin.dll or its export\n");
        return 1;
    }
    /* `host` may be NULL because keepHandler never reads it. */
    Registrar registrar = {NULL, keepHandler};
    registerPlugin(&registrar);
    failures += destroyRegistrar == NULL;
    if (destroyRegistrar) {
        /* Does what a host does at shutdown, with the same registrar address that was registered.
           The registrar is a local of main and still exists at this point. */
        destroyRegistrar(&registrar);
    }
    printf("plug-in registered: %s\n", destroyRegistrar ? "yes" : "no");
    printf("%s\n", failures == 0 ? "all checks passed" : "checks failed");
    /* Any number of failures becomes 1, so a large count cannot be mistaken for success by a
       caller that keeps only part of the exit code. */
    return failures == 0 ? 0 : 1;
}
