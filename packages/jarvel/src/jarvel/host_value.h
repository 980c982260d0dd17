#pragma once

#include "jarvel/js_error.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace jarvel {

class HostValue;
class JSRef;
class JsFuture;

using HostList = std::vector<HostValue>;
using HostListPtr = std::shared_ptr<HostList>;
using HostMap = std::vector<std::pair<HostValue, HostValue>>;  // insertion order kept
using HostMapPtr = std::shared_ptr<HostMap>;

// A host function that scripts can call: positional arguments and the script's `this`.
struct HostFunction {
    std::function<HostValue(const HostList& arguments, const HostValue& thisVal)> call;
};
using HostFunctionPtr = std::shared_ptr<HostFunction>;

// Any other host object handed to a script; it comes back to the host as itself.
class HostObject {
public:
    virtual ~HostObject() = default;
    virtual QString toText() const { return QStringLiteral("Instance of 'HostObject'"); }
};
using HostObjectPtr = std::shared_ptr<HostObject>;

// A host failure carried as a value (it reaches a script as an Error).
struct HostFailure {
    std::exception_ptr error;
};

// What the binding hands to and takes from the application: null, boolean, integer, real, text,
// bytes, list, map, script error, engine reference, deferred value, host function, other host
// object, or a host failure. Lists and maps are shared, so that cyclic and shared structures keep
// their shape across a conversion; whoever keeps a cyclic one breaks the cycle when done with it.
class HostValue {
public:
    using Data =
        std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray, HostListPtr, HostMapPtr, JSError,
                     std::shared_ptr<JSRef>, std::shared_ptr<JsFuture>, HostFunctionPtr, HostObjectPtr, HostFailure>;

    HostValue() = default;
    HostValue(std::nullptr_t) {}
    HostValue(bool value) : data_(value) {}
    HostValue(int value) : data_(std::int64_t{value}) {}
    HostValue(std::int64_t value) : data_(value) {}
    HostValue(double value) : data_(value) {}
    HostValue(QString value) : data_(std::move(value)) {}
    HostValue(const char* value) : data_(QString::fromUtf8(value)) {}
    HostValue(QByteArray value) : data_(std::move(value)) {}
    HostValue(HostListPtr value) : data_(std::move(value)) {}
    HostValue(HostMapPtr value) : data_(std::move(value)) {}
    HostValue(JSError value) : data_(std::move(value)) {}
    HostValue(std::shared_ptr<JSRef> value) : data_(std::move(value)) {}
    HostValue(std::shared_ptr<JsFuture> value) : data_(std::move(value)) {}
    HostValue(HostFunctionPtr value) : data_(std::move(value)) {}
    HostValue(HostObjectPtr value) : data_(std::move(value)) {}
    HostValue(HostFailure value) : data_(std::move(value)) {}

    static HostValue list(HostList items = {});
    static HostValue map(HostMap entries = {});
    static HostValue function(std::function<HostValue(const HostList&, const HostValue&)> call);
    // The value of a JSON document: objects become maps with text keys, in document order.
    static HostValue fromJson(const nlohmann::ordered_json& json);

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(data_);
    }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&data_);
    }
    const Data& data() const { return data_; }

    // The entry of a map under a text key; null when absent or not a map.
    HostValue operator[](const QString& key) const;

    // The host's text form: "null", "true", "42", "3.0", texts as they are, "[1, 2]", "{a: 1}".
    QString toText() const;

private:
    Data data_;
};

// The marker that the text form of every deferred value is.
inline constexpr const char* kDeferredValueText = "Instance of 'Future<dynamic>'";

// A failure carried as a value, and back: script errors stay JSError, values a script threw stay
// themselves, any other exception becomes a HostFailure.
HostValue failureValue(std::exception_ptr failure);
[[noreturn]] void throwValue(const HostValue& value);

// Thrown when a script throws (or a promise rejects with) something that is not an error object.
class JsThrownValue : public std::runtime_error {
public:
    explicit JsThrownValue(HostValue value);
    const HostValue& value() const { return value_; }

private:
    HostValue value_;
};

}  // namespace jarvel
