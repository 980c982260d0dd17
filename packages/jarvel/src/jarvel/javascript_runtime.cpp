/*
 * Carries calls from scripts to host handlers by channel name. A script passes `sendMessage` a
 * channel name and a JSON text; the runtime looks the name up in a process-wide table under its
 * own engine id, decodes the text, runs the handler and hands back its result. `console` and
 * `setTimeout` use the same path: each is an evaluated script plus a handler registered here.
 * Timers are child objects of the runtime, and kept script values hold reference counts that are
 * given back on replacement or release.
 */
#include "jarvel/javascript_runtime.h"

#include "jarvel/diagnostics.h"
#include "jarvel/js_ref.h"
#include "jarvel/runtime_scripts.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace jarvel {

JavascriptRuntime::~JavascriptRuntime() = default;

// Engine instance id first, then channel name, then handler, so runtimes can use the same channel
// names without meeting each other's handlers.
JavascriptRuntime::ChannelRegistry& JavascriptRuntime::channelFunctionsRegistered() {
    // Never destroyed, as the runtime records: a runtime closed at the process's end forgets its
    // channels here.
    static auto* registry = new ChannelRegistry();
    return *registry;
}

// Asks the derived class for its id, so it has to run while that part of the object still exists;
// the base destructor would be too late. Forgetting an id with no entry does nothing.
void JavascriptRuntime::forgetChannels() {
    channelFunctionsRegistered().erase(getEngineInstanceId());
}

bool JavascriptRuntime::setupBridge(const QString& channelName, ChannelHandlerFunction handler) {
    // Creates the runtime's table when it has none yet.
    auto& channels = channelFunctionsRegistered()[getEngineInstanceId()];
    return channels.emplace(channelName, std::move(handler)).second;
}

// No `dup` here: the store takes over the count that the value arrived with. A replaced entry
// keeps its place in the order.
void JavascriptRuntime::setScriptValue(const QString& key, HostValue value) {
    auto found = std::find_if(scriptValues_.begin(), scriptValues_.end(),
                              [&key](const auto& entry) { return entry.first == key; });
    if (found == scriptValues_.end()) {
        scriptValues_.emplace_back(key, std::move(value));
        return;
    }
    // The entry holds its new value before the old references are freed, so a lookup during the
    // release can't find the old one.
    HostValue replaced = std::exchange(found->second, std::move(value));
    JSRef::freeRecursive(replaced);
}

// A missing key and a stored null look the same to the caller. The copy returned adds no reference
// count, so it stays usable only while the store, or a `dup` by the caller, holds the reference.
HostValue JavascriptRuntime::scriptValue(const QString& key) const {
    for (const auto& [entryKey, value] : scriptValues_) {
        if (entryKey == key) {
            return value;
        }
    }
    return {};
}

void JavascriptRuntime::releaseScriptValues() {
    // Emptied before the first `free`, so nothing running during a release finds a half-released
    // store.
    auto values = std::move(scriptValues_);
    scriptValues_.clear();
    for (const auto& entry : values) {
        JSRef::freeRecursive(entry.second);
    }
}

// The first step assigns an empty channel table, so running it later would drop the console and
// timer handlers. All three evaluate scripts, so the engine must be ready.
void JavascriptRuntime::init() {
    initChannelFunctions();
    setupConsoleLog();
    setupSetTimeout();
}

// Host end of the script's global. Arguments beyond the second are ignored, and a bad argument or
// malformed JSON throws, while an unknown channel only prints a diagnostic and answers null.
HostValue JavascriptRuntime::sendMessage(const HostList& arguments) {
    if (arguments.size() < 2 || !arguments[0].is<QString>() || !arguments[1].is<QString>()) {
        throw JsTypeError("sendMessage expects a channel name and a message text");
    }
    const QString name = *arguments[0].get<QString>();
    const QString message = *arguments[1].get<QString>();
    auto& channels = channelFunctionsRegistered()[getEngineInstanceId()];
    auto found = channels.find(name);
    if (found == channels.end()) {
        printDiagnostic(QStringLiteral("No channel ") + name + QStringLiteral(" registered"));
        return {};
    }
    // With exceptions turned off, the parser reports bad input as a discarded value, which becomes
    // a JsTypeError naming the channel.
    const auto decoded = nlohmann::ordered_json::parse(message.toStdString(), nullptr, false);
    if (decoded.is_discarded()) {
        throw JsTypeError("the message on channel " + name.toStdString() + " is not valid JSON");
    }
    // Copied: the handler may register further channels and so move the map's entries.
    const ChannelHandlerFunction handler = found->second;
    return handler(HostValue::fromJson(decoded));
}

void JavascriptRuntime::initChannelFunctions() {
    // Replaces whatever an earlier use of this id may have left behind.
    channelFunctionsRegistered()[getEngineInstanceId()] = {};
    const JsEvalResult setter = evaluate(QString::fromLatin1(runtime_scripts::kSetToGlobalObject));
    // Stored so that `releaseScriptValues` gives the setter's engine reference back.
    setScriptValue(QStringLiteral("setToGlobalObject"), setter.value);
    auto reference = setter.value.get<std::shared_ptr<JSRef>>();
    // JSRef and JSInvokable are unrelated bases, so only a dynamic cast gets from one to the
    // other. A script that failed yields no reference and ends in the error below, with its text.
    auto invokable = reference ? std::dynamic_pointer_cast<JSInvokable>(*reference) : nullptr;
    if (!invokable) {
        throw JsStateError("the global setter script gave no function: " + setter.text.toStdString());
    }
    // Captures `this`, so scripts may call the sender only while the runtime exists.
    const HostValue sender =
        HostValue::function([this](const HostList& arguments, const HostValue&) { return sendMessage(arguments); });
    invokable->invoke({QStringLiteral("sendMessage"), sender});
}

void JavascriptRuntime::setupConsoleLog() {
    evaluate(QString::fromLatin1(runtime_scripts::kConsole));
    setupBridge(QStringLiteral("ConsoleLog"), [](const HostValue& message) {
        QStringList parts;
        if (auto items = message.get<HostListPtr>()) {
            // Item 0 is not printed: the message `["x", "a", 1]` gives `a 1`. A message that isn't
            // a list prints an empty text.
            for (std::size_t i = 1; i < (*items)->size(); ++i) {
                parts << (**items)[i].toText();
            }
        }
        printDiagnostic(parts.join(QLatin1Char(' ')));
        return HostValue();
    });
}

void JavascriptRuntime::setupSetTimeout() {
    evaluate(QString::fromLatin1(runtime_scripts::kSetTimeout));
    // Failures end here as a diagnostic, so the script that set the timer gets null instead of an
    // exception. The JsTypeErrors of `startTimer` are logic errors and take the first prefix.
    setupBridge(QStringLiteral("SetTimeout"), [this](const HostValue& message) {
        try {
            startTimer(message);
        } catch (const std::exception& failure) {
            const QString prefix = isProgramError(failure) ? QStringLiteral("Erro no setTimeout: ")
                                                           : QStringLiteral("Exception no setTimeout: ");
            printDiagnostic(prefix + QString::fromUtf8(failure.what()));
        }
        return HostValue();
    });
}

// Checks the whole message before creating a timer, so a refused one leaves nothing behind. For
// `{"timeout": 50, "timeoutIndex": "7"}` it waits 50 ms, then calls entry 7 of the script's
// callback table and deletes it.
void JavascriptRuntime::startTimer(const HostValue& message) {
    if (!message.is<HostMapPtr>()) {
        throw JsTypeError("the timer message is not an object");
    }
    const HostValue delayValue = message[QStringLiteral("timeout")];
    // An absent or null delay stays 0; a real such as 1.5 is refused.
    std::int64_t delay = 0;
    if (auto integer = delayValue.get<std::int64_t>()) {
        delay = *integer;
    } else if (!delayValue.isNull()) {
        throw JsTypeError("the timer delay " + delayValue.toText().toStdString() + " is not an integer");
    }
    const HostValue indexValue = message[QStringLiteral("timeoutIndex")];
    auto index = indexValue.get<QString>();
    if (!index) {
        throw JsTypeError("the timer index is missing or not a text");
    }
    // The index is written into the script that runs the callback: only a plain number may get
    // there, never text that could change what that script does.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,18}$"));
    if (!number.match(*index).hasMatch()) {
        throw JsTypeError("the timer index " + index->toStdString() + " is not a number");
    }
    const QString callbacks = QStringLiteral("__NATIVE_VELK_JS__setTimeoutCallbacks[") + *index + QLatin1Char(']');
    const QString script = callbacks + QStringLiteral(".call();\ndelete ") + callbacks + QLatin1Char(';');
    // The parent makes the timer die with the runtime and lets `cancelTimers` find it.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer, script] {
        // Deferred, because the timer is still emitting its signal at this point.
        timer->deleteLater();
        try {
            evaluate(script);
        } catch (...) {
            // A callback that throws is dropped, as a browser drops it.
        }
    });
    // QTimer takes an int: -5 becomes 0 and 3000000000 becomes 2147483647.
    timer->start(static_cast<int>(std::clamp<std::int64_t>(delay, 0, INT32_MAX)));
}

// Takes every QTimer that is a direct child, so a derived class that parents its own timer here
// loses it too. Deletion is immediate, so no pending callback runs afterwards.
void JavascriptRuntime::cancelTimers() {
    const auto timers = findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    for (QTimer* timer : timers) {
        timer->stop();
        delete timer;
    }
}

}  // namespace jarvel
