/*
 * Turns a cookie account into its JSON index entry and back, and looks accounts up by id. The
 * cookie text stays out of the entry, so fromJson takes it as a separate argument. Reading is
 * strict about id and name but forgiving about times, which fall back to a substitute value.
 */
#include "shared/models/cookie_item.h"

#include "shared/utils/app_errors.h"

using nlohmann::ordered_json;

namespace {

// A value that is not a string gives its JSON text, so a stored true becomes "true", which
// parseIso() cannot read and timeOf() reports as none.
QString textForm(const ordered_json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

QString requiredText(const ordered_json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) {
        throw FormatError(QStringLiteral("Account entry field %1 must be a string").arg(QString::fromLatin1(key)));
    }
    return QString::fromStdString(found->get<std::string>());
}

std::optional<QDateTime> timeOf(const ordered_json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || found->is_null()) {
        return std::nullopt;
    }
    const QDateTime time = CookieItem::parseIso(textForm(*found));
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

}  // namespace

CookieItem::CookieItem(QString id, QString name, QString content, QDateTime createdAt, QDateTime updatedAt)
    : _id(std::move(id)),
      _name(std::move(name)),
      _content(std::move(content)),
      _createdAt(std::move(createdAt)),
      _updatedAt(std::move(updatedAt)) {}

QString CookieItem::isoText(const QDateTime& time) {
    // A local time is written without a suffix and so reads back as local; a time of any other
    // kind is converted to UTC first, so that the "Z" is true of it.
    if (time.timeSpec() == Qt::LocalTime) {
        return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QDateTime CookieItem::parseIso(const QString& text) {
    return QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
}

ordered_json CookieItem::toJson() const {
    // Pairs that each begin with a string make this list a JSON object rather than an array.
    return ordered_json{
        {"id", _id.toStdString()},
        {"name", _name.toStdString()},
        {"createdAt", isoText(_createdAt).toStdString()},
        {"updatedAt", isoText(_updatedAt).toStdString()},
    };
}

CookieItem CookieItem::fromJson(const ordered_json& entry, const QString& content) {
    // Read before updatedAt, which falls back to it: an entry with neither time gets the same
    // instant for both.
    const QDateTime createdAt = timeOf(entry, "createdAt").value_or(QDateTime::currentDateTime());
    const QString id = requiredText(entry, "id");
    const QString name = requiredText(entry, "name");
    const QDateTime updatedAt = timeOf(entry, "updatedAt").value_or(createdAt);
    return CookieItem(id, name, content, createdAt, updatedAt);
}

std::optional<CookieItem> CookieItem::findById(const QList<CookieItem>& cookies, const std::optional<QString>& id) {
    if (!id) {
        return std::nullopt;
    }
    for (const CookieItem& cookie : cookies) {
        if (cookie.id() == *id) {
            return cookie;
        }
    }
    return std::nullopt;
}
