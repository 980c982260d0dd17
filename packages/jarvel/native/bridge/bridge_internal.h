/* What the parts of jarvel_bridge share: the per-runtime record kept as the engine runtime's opaque
   word, value boxes, and the stack-top bookkeeping. */
#ifndef JARVEL_BRIDGE_INTERNAL_H
#define JARVEL_BRIDGE_INTERNAL_H

#include "quickjs.h"

#include "jarvel_bridge.h"

/* The runtime's opaque word: its channel callback and the stack limit its owner asked for. */
typedef struct BridgeRuntime {
    JarvelChannelCallback callback;
    size_t requestedStackSize; /* 0: no limit of its own (the thread's real stack still bounds it) */
} BridgeRuntime;

/* A new engine runtime with its record; NULL when memory is short. */
JSRuntime* createRuntime(JarvelChannelCallback callback);
BridgeRuntime* bridgeRuntime(JSRuntime* runtime);
JarvelChannelCallback bridgeCallback(JSRuntime* runtime);

/* A new heap box holding `value` (whose reference, if any, moves into the box); NULL when no
   memory is left, in which case the value's reference is released. */
JSValue* boxValue(JSContext* context, JSValue value);
JSValue* boxPlainValue(JSValue value);

/* Makes the engine measure its stack from the calling thread's current position, with a limit that
   never reaches past the end of the stack that thread really has. */
void recordStackTop(JSRuntime* runtime);
size_t fittedStackSize(size_t requested);

/* Installs the channel's hooks (rejection tracker, module loader) on a new runtime. */
void installChannelHooks(JSRuntime* runtime);

/* Called when a context goes away, so that process-wide values made in it are dropped with it. */
void forgetContextValues(JSContext* context);

#endif
