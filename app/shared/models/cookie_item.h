#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One stored YouTube account: a name and the whole text of an exported Netscape cookie file.
// Immutable. The cookie text never goes into the index file; it lives in the protected store.
class CookieItem {
public:
    CookieItem(QString id, QString name, QString content, QDateTime createdAt, QDateTime updatedAt);

    const QString& id() const { return _id; }
    const QString& name() const { return _name; }
    const QString& content() const { return _content; }
    const QDateTime& createdAt() const { return _createdAt; }
    const QDateTime& updatedAt() const { return _updatedAt; }

    // The index entry: exactly "id", "name", "createdAt", "updatedAt", in this order.
    nlohmann::ordered_json toJson() const;
    // An account from an index entry and its cookie text. Missing or unreadable times become
    // now (createdAt) and createdAt (updatedAt). Throws FormatError when "id" or "name" is not
    // a JSON string.
    static CookieItem fromJson(const nlohmann::ordered_json& entry, const QString& content);

    // ISO-8601 with milliseconds; a "Z" follows for a time in UTC.
    static QString isoText(const QDateTime& time);
    static QDateTime parseIso(const QString& text);

    // The first account of `cookies` with the id `id`; none when `id` is none or nobody has it.
    static std::optional<CookieItem> findById(const QList<CookieItem>& cookies, const std::optional<QString>& id);

    bool operator==(const CookieItem& other) const = default;

private:
    QString _id;
    QString _name;
    QString _content;
    QDateTime _createdAt;
    QDateTime _updatedAt;
};
