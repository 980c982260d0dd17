/*
 * Routes an engine event to the handler in its runtime's record, after freeing the boxes answered
 * to earlier events. Without a record or handler, or when an exception is caught, the bridge gets
 * null.
 */
#include "jarvel/channel_dispatcher.h"

#include "jarvel/bridge_exports.h"
#include "jarvel/diagnostics.h"
#include "jarvel/runtime_record.h"

#include <exception>

namespace jarvel {

extern "C" void* channelDispacher(void* contextOrRuntime, std::intptr_t type, void* argument) {
    try {
        // A release event carries the runtime itself; the other kinds carry a context, from which
        // the runtime is asked.
        JSRuntime* runtime = static_cast<ChannelType>(type) == ChannelType::ReleaseObject
                                 ? static_cast<JSRuntime*>(contextOrRuntime)
                                 : qjs::jsGetRuntime(static_cast<JSContext*>(contextOrRuntime));
        RuntimeOpaque* record = runtimeOpaque(runtime);
        if (!record || !record->handler) {
            return nullptr;
        }
        // Answers of earlier calls have been copied by the bridge by now.
        releaseAnsweredBoxes(*record);
        // Called through a copy, so the function object outlives the record if the event ends up
        // erasing it.
        auto handler = record->handler;
        return handler(contextOrRuntime, type, argument);
    } catch (const std::exception& failure) {
        printDiagnostic(QStringLiteral("channel failure: ") + QString::fromUtf8(failure.what()));
    } catch (...) {
        printDiagnostic(QStringLiteral("channel failure"));
    }
    return nullptr;
}

}  // namespace jarvel
