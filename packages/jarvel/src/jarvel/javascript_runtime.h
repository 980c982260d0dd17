#pragma once

#include "jarvel/host_value.h"
#include "jarvel/js_eval_result.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace jarvel {

// A named host channel: given the JSON decoding of the script's message, answers a host value (a
// JsFuture becomes a script promise).
using ChannelHandlerFunction = std::function<HostValue(const HostValue& message)>;

// What every script runtime offers: named host channels reached through the script global
// `sendMessage`, `console` and one-shot `setTimeout`, and script values kept for its lifetime.
class JavascriptRuntime : public QObject {
public:
    ~JavascriptRuntime() override;

    virtual JsEvalResult evaluate(const QString& script) = 0;
    virtual QString getEngineInstanceId() const = 0;

    // Registers `handler` under `channelName` for this runtime; false (nothing changed) when the
    // name is taken already.
    bool setupBridge(const QString& channelName, ChannelHandlerFunction handler);

    // Script values kept until the runtime closes, in the order they were first stored.
    void setScriptValue(const QString& key, HostValue value);
    HostValue scriptValue(const QString& key) const;

protected:
    explicit JavascriptRuntime(QObject* parent = nullptr) : QObject(parent) {}

    // Installs the channels, `console` and `setTimeout`, in this order.
    void init();
    // Releases every kept script value (their engine references) and forgets them.
    void releaseScriptValues();
    // Stops the one-shot timers that scripts started.
    void cancelTimers();
    void forgetChannels();

    using ChannelRegistry = std::map<QString, std::map<QString, ChannelHandlerFunction>>;
    static ChannelRegistry& channelFunctionsRegistered();

private:
    void initChannelFunctions();
    void setupConsoleLog();
    void setupSetTimeout();
    void startTimer(const HostValue& message);
    HostValue sendMessage(const HostList& arguments);

    std::vector<std::pair<QString, HostValue>> scriptValues_;
};

}  // namespace jarvel
