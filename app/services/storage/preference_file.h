#pragma once

#include "shared/utils/app_errors.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

// The key-value preference store: one JSON object in a file, every key carrying the prefix
// "velk." on disk while callers name keys without it. Values are bools, integers, doubles, texts
// or lists of texts. Everything is loaded into memory once; every change writes the whole file
// through a temporary name, so a crash never leaves half a file behind.
class PreferenceFile {
public:
    class Error : public AppError {
    public:
        explicit Error(const std::string& what) : AppError(QString::fromStdString(what)) {}
    };

    static constexpr const char* keyPrefix = "velk.";

    // The store's file in the application support folder.
    static QString defaultPath();

    // Loads the file at `path`; a missing file is an empty store. Throws Error when the file
    // cannot be read or is not a JSON object.
    static std::shared_ptr<PreferenceFile> open(const QString& path);

    const QString& path() const { return _path; }

    // The value under `key`, or none when the store has no such key.
    std::optional<nlohmann::ordered_json> value(const QString& key) const;
    // The keys held, without the prefix, in file order.
    QStringList keys() const;

    // Stores `value` and writes the file. Throws Error for a value of no storable kind or when
    // the file cannot be written; memory then still holds what the file holds.
    void set(const QString& key, const nlohmann::ordered_json& value);
    void remove(const QString& key);
    // Removes every key and writes the empty store.
    void clear();
    // Reads the file again, dropping what memory holds.
    void reload();

    // True for the kinds the store keeps: bool, integer, double, text, list of texts.
    static bool isStorable(const nlohmann::ordered_json& value);

private:
    explicit PreferenceFile(QString path);
    void commit(nlohmann::ordered_json next);

    QString _path;
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
};
