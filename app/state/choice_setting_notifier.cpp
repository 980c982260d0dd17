/*
 * Keeps one choice as a position and leaves its stored form to a codec. value() reads lazily,
 * store() changes the memory before it awaits the write, and reload() drops the cached value to
 * read it again.
 */
#include "state/choice_setting_notifier.h"

#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"

ChoiceSettingNotifier::ChoiceSettingNotifier(StorageService& storage, Storage codec, QObject* parent)
    : QObject(parent), _storage(storage), _codec(std::move(codec)) {}

int ChoiceSettingNotifier::value() const {
    if (!_value) {
        _value = _codec.read(_storage);
        // The value is set before this call, so an override may call value() without starting
        // another read.
        const_cast<ChoiceSettingNotifier*>(this)->applied(*_value);
    }
    return *_value;
}

void ChoiceSettingNotifier::select(int value) {
    store(value);
}

QCoro::Task<bool> ChoiceSettingNotifier::store(int value) {
    if (value < 0 || value >= _codec.count) {
        AppLogger::warning(QStringLiteral("Ignored choice %1 for %2: it names no choice").arg(value).arg(_codec.key));
        co_return false;
    }
    // A choice never read counts as different, so the first store signals even if the preference
    // already held it.
    const bool differs = !_value || *_value != value;
    _value = value;
    // Runs before the signal, so listeners find the side effect already in place.
    applied(value);
    if (differs) {
        emit changed();
    }
    const bool stored = co_await _codec.write(_storage, value);
    if (!stored) {
        emit storeFailed(_codec.key);
    }
    co_return stored;
}

void ChoiceSettingNotifier::reload() {
    const std::optional<int> previous = _value;
    _value.reset();
    // After a holder that was never read, `previous` is empty and compares unequal to any number,
    // so changed() is emitted.
    if (value() != previous) {
        emit changed();
    }
}

namespace choice_storage {

ChoiceSettingNotifier::Storage byIndex(const QString& key, int count, int fallback) {
    return {key, count,
            [key, count, fallback](const StorageService& storage) {
                // Compared before narrowing to int; with a count of 4, a stored 4 gives the
                // fallback.
                const qint64 stored = storage.getInt(key, fallback);
                return stored >= 0 && stored < count ? int(stored) : fallback;
            },
            [key](StorageService& storage, int value) { return storage.setInt(key, value); }};
}

ChoiceSettingNotifier::Storage byName(const QString& key, const QStringList& names, int fallback) {
    return {key, int(names.size()),
            [key, names, fallback](const StorageService& storage) {
                // `fallback` must be a valid position in `names`. An unknown text gives index -1
                // and so the fallback.
                const qsizetype index = names.indexOf(storage.getString(key, names.at(fallback)).value_or(QString()));
                return index < 0 ? fallback : int(index);
            },
            [key, names](StorageService& storage, int value) { return storage.setString(key, names.at(value)); }};
}

}  // namespace choice_storage
