/*
 * Keeps a flat key-value store as one JSON object, held whole in _values and mirrored in a file.
 * Lookups are answered from memory. Each change builds the next state as a separate object and
 * hands it to commit, which writes the file first and replaces _values only once that has
 * succeeded. Loading goes through readFile, which reports unreadable or malformed content as
 * PreferenceFile::Error.
 */
#include "services/storage/preference_file.h"

#include "services/storage/stored_file.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/private_files.h"

#include <QDir>
#include <QFileInfo>

using nlohmann::ordered_json;

namespace {

std::string storedKey(const QString& key) {
    return std::string(PreferenceFile::keyPrefix) + key.toStdString();
}

ordered_json readFile(const QString& path) {
    QByteArray bytes;
    try {
        if (!FilePresence::exists(path)) {
            // Only a missing file counts as an empty store. A damaged one throws below, because
            // treating it as empty would let the next change overwrite it.
            return ordered_json::object();
        }
        bytes = StoredFile::read(path);
    } catch (const std::exception& e) {
        throw PreferenceFile::Error(
            ("The preference store cannot be read: " + QString::fromUtf8(e.what())).toStdString());
    }
    // Nesting depth is checked on the raw bytes, before the parser descends into them.
    if (!BoundedJson::withinNesting(bytes)) {
        throw PreferenceFile::Error(
            ("The preference store " + path + ": " + BoundedJson::tooDeepMessage()).toStdString());
    }
    ordered_json document = BoundedJson::parseOrDiscarded<ordered_json>(bytes);
    // Catches broken JSON as well: a discarded parse result is not an object.
    if (!document.is_object()) {
        throw PreferenceFile::Error(("The preference store " + path + " is not a JSON object").toStdString());
    }
    return document;
}

}  // namespace

QString PreferenceFile::defaultPath() {
    return QDir(AppFolders::applicationSupportFolder()).filePath(QStringLiteral("shared_preferences.json"));
}

PreferenceFile::PreferenceFile(QString path) : _path(std::move(path)) {}

std::shared_ptr<PreferenceFile> PreferenceFile::open(const QString& path) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<PreferenceFile> store(new PreferenceFile(path));
    store->reload();
    return store;
}

void PreferenceFile::reload() {
    // If readFile throws, the assignment never happens and the old values stay.
    _values = readFile(_path);
}

std::optional<ordered_json> PreferenceFile::value(const QString& key) const {
    const auto found = _values.find(storedKey(key));
    if (found == _values.end()) {
        return std::nullopt;
    }
    return *found;
}

QStringList PreferenceFile::keys() const {
    QStringList result;
    const QString prefix = QString::fromLatin1(keyPrefix);
    for (const auto& item : _values.items()) {
        const QString stored = QString::fromStdString(item.key());
        if (stored.startsWith(prefix)) {
            // Keys without the prefix are not listed, yet they stay in _values and are written
            // back with every change.
            result << stored.mid(prefix.size());
        }
    }
    return result;
}

bool PreferenceFile::isStorable(const ordered_json& value) {
    if (value.is_boolean() || value.is_number() || value.is_string()) {
        return true;
    }
    if (!value.is_array()) {
        return false;
    }
    // An empty list passes; one element that is no text refuses the whole list.
    for (const auto& element : value) {
        if (!element.is_string()) {
            return false;
        }
    }
    return true;
}

void PreferenceFile::set(const QString& key, const ordered_json& value) {
    if (!isStorable(value)) {
        throw Error(("The preference store cannot keep a value of type " + std::string(value.type_name()) + " under " +
                     key.toStdString()));
    }
    ordered_json next = _values;
    next[storedKey(key)] = value;
    commit(std::move(next));
}

void PreferenceFile::remove(const QString& key) {
    // Removing an absent key is no error, but the file is still written.
    ordered_json next = _values;
    next.erase(storedKey(key));
    commit(std::move(next));
}

void PreferenceFile::clear() {
    commit(ordered_json::object());
}

void PreferenceFile::commit(ordered_json next) {
    try {
        PrivateFiles::ensureFolder(QFileInfo(_path).absolutePath());
        StoredFile::write(_path, QByteArray::fromStdString(next.dump(2)));
    } catch (const std::exception& e) {
        throw Error(std::string("Cannot write the preference store: ") + e.what());
    }
    // Reached only after a successful write, so memory never runs ahead of the file.
    _values = std::move(next);
}
