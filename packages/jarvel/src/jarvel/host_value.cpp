/*
 * Builds host values from containers, functions and JSON, writes them as text, and carries them
 * through C++ exceptions and back. The text form tests the variant one kind at a time and recurses
 * into lists and maps, passing along a set of the containers that are still open. The last
 * functions form a pair: throwValue picks the exception that suits a value, and failureValue
 * recovers the value from such an exception.
 */
#include "jarvel/host_value.h"

#include "jarvel/js_ref.h"

#include <QLocale>

#include <cmath>
#include <set>

namespace jarvel {

namespace {

QString realText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // Gives the fewest digits that read back as the same double. A whole number then gets ".0" to
    // tell it from an integer: 3.0 is first "3", then "3.0". Text with an exponent, such as
    // "1e+21", is left alone.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

// Containers already being written are shown as "[...]" / "{...}", so cyclic values end.
QString textOf(const HostValue& value, std::set<const void*>& visiting) {
    const auto& data = value.data();
    if (std::holds_alternative<std::monostate>(data)) {
        return QStringLiteral("null");
    }
    if (auto flag = std::get_if<bool>(&data)) {
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (auto integer = std::get_if<std::int64_t>(&data)) {
        return QString::number(*integer);
    }
    if (auto real = std::get_if<double>(&data)) {
        return realText(*real);
    }
    if (auto text = std::get_if<QString>(&data)) {
        return *text;
    }
    if (auto bytes = std::get_if<QByteArray>(&data)) {
        QStringList parts;
        for (char byte : *bytes) {
            // Plain char may be signed; without the cast the byte 0xFF would show as -1 and not as
            // 255.
            parts << QString::number(static_cast<unsigned char>(byte));
        }
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (auto list = std::get_if<HostListPtr>(&data)) {
        if (!visiting.insert(list->get()).second) {
            return QStringLiteral("[...]");
        }
        QStringList parts;
        for (const auto& item : **list) {
            parts << textOf(item, visiting);
        }
        // Taken out again once written, so only a container inside itself is cut short. A list [1]
        // held twice by another gives "[[1], [1]]", while a list whose one item is itself gives
        // "[[...]]".
        visiting.erase(list->get());
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (auto map = std::get_if<HostMapPtr>(&data)) {
        if (!visiting.insert(map->get()).second) {
            return QStringLiteral("{...}");
        }
        QStringList parts;
        for (const auto& [key, item] : **map) {
            parts << textOf(key, visiting) + QStringLiteral(": ") + textOf(item, visiting);
        }
        visiting.erase(map->get());
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (auto error = std::get_if<JSError>(&data)) {
        return error->toString();
    }
    if (auto reference = std::get_if<std::shared_ptr<JSRef>>(&data)) {
        return (*reference)->toText();
    }
    if (std::holds_alternative<std::shared_ptr<JsFuture>>(data)) {
        return QString::fromLatin1(kDeferredValueText);
    }
    if (std::holds_alternative<HostFunctionPtr>(data)) {
        return QStringLiteral("Closure: HostFunction");
    }
    if (auto object = std::get_if<HostObjectPtr>(&data)) {
        return (*object)->toText();
    }
    // HostFailure is the kind left after the branches above. A new kind added to the variant
    // without its own branch would make this std::get throw std::bad_variant_access.
    const auto& failure = std::get<HostFailure>(data);
    try {
        // Rethrowing is the way to reach the text inside an exception_ptr; an exception not
        // derived from std::exception has none to offer and gets the fixed text.
        std::rethrow_exception(failure.error);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

}  // namespace

HostValue HostValue::list(HostList items) {
    // The list sits behind a shared pointer, so copies of the value refer to the same items; this
    // is also what lets a list come to contain itself.
    return HostValue(std::make_shared<HostList>(std::move(items)));
}

HostValue HostValue::map(HostMap entries) {
    return HostValue(std::make_shared<HostMap>(std::move(entries)));
}

HostValue HostValue::function(std::function<HostValue(const HostList&, const HostValue&)> call) {
    return HostValue(std::make_shared<HostFunction>(HostFunction{std::move(call)}));
}

HostValue HostValue::fromJson(const nlohmann::ordered_json& json) {
    switch (json.type()) {
    case nlohmann::ordered_json::value_t::boolean: return json.get<bool>();
    case nlohmann::ordered_json::value_t::number_integer: return json.get<std::int64_t>();
    // The JSON parser stores non-negative integers as unsigned, so an ordinary 5 arrives here and
    // becomes the integer 5. Values up to 9223372036854775807 fit std::int64_t; from
    // 9223372036854775808 on they become a double and may lose their low digits.
    case nlohmann::ordered_json::value_t::number_unsigned: {
        const auto number = json.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(INT64_MAX) ? HostValue(static_cast<std::int64_t>(number))
                                                               : HostValue(static_cast<double>(number));
    }
    case nlohmann::ordered_json::value_t::number_float: return json.get<double>();
    case nlohmann::ordered_json::value_t::string: return QString::fromStdString(json.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
        HostList items;
        items.reserve(json.size());
        for (const auto& item : json) {
            items.push_back(fromJson(item));
        }
        return list(std::move(items));
    }
    case nlohmann::ordered_json::value_t::object: {
        HostMap entries;
        for (const auto& [key, item] : json.items()) {
            // Keys become QString values, the kind operator[] looks for, and the entries keep the
            // order of the JSON text.
            entries.emplace_back(QString::fromStdString(key), fromJson(item));
        }
        return map(std::move(entries));
    }
    // JSON null ends here and becomes the empty value.
    default: return {};
    }
}

// Searches from the front, so the first of several equal keys wins, and keys that are not strings
// are skipped. A missing key and a value that is not a map both give an empty value, so lookups
// can be chained without a check at each step.
HostValue HostValue::operator[](const QString& key) const {
    if (auto entries = get<HostMapPtr>()) {
        for (const auto& [entryKey, item] : **entries) {
            if (auto text = entryKey.get<QString>(); text && *text == key) {
                return item;
            }
        }
    }
    return {};
}

QString HostValue::toText() const {
    std::set<const void*> visiting;
    return textOf(*this, visiting);
}

// The pointer must hold an exception, since rethrowing a null one is undefined. Script errors and
// thrown values are unwrapped; anything else is kept whole in a HostFailure, so throwValue can
// later raise the same exception again.
HostValue failureValue(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const JSError& error) {
        return error;
    } catch (const JsThrownValue& thrown) {
        return thrown.value();
    } catch (...) {
        return HostFailure{failure};
    }
}

void throwValue(const HostValue& value) {
    if (auto error = value.get<JSError>()) {
        throw *error;
    }
    if (auto failure = value.get<HostFailure>()) {
        std::rethrow_exception(failure->error);
    }
    // Scripts can throw any value, not just errors: a thrown 42 travels as a JsThrownValue with
    // the text "42", and failureValue gives back the integer.
    throw JsThrownValue(value);
}

JsThrownValue::JsThrownValue(HostValue value)
    : std::runtime_error(value.toText().toStdString()), value_(std::move(value)) {}

}  // namespace jarvel
