#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class StorageService;

// A holder of one stored choice out of a fixed list (an enumeration value, kept as its
// position). The stored value is read once, when the holder is first read; a change updates
// the state first, so that everything bound to it redraws at once, and then stores it.
// A store that fails is reported through `storeFailed` and the setter's result; the new
// state stays for the rest of the run. Each typed holder shows QML its choice as `value`, of its
// own enumeration.
class ChoiceSettingNotifier : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    // How the choice is kept in the preference store.
    struct Storage {
        QString key;
        // The number of choices: a value is a position from 0 to count - 1.
        int count = 0;
        // The stored choice, or the default when nothing usable is stored.
        std::function<int(const StorageService&)> read;
        std::function<QCoro::Task<bool>(StorageService&, int)> write;
    };

    int value() const;
    // Sets and stores a choice from QML; the outcome arrives through `storeFailed`.
    Q_INVOKABLE void select(int value);
    // Sets the choice and stores it; true when stored. A value that names no choice changes
    // nothing and answers false.
    QCoro::Task<bool> store(int value);
    // Reads the stored value again (after a settings import).
    void reload();

signals:
    void changed();
    void storeFailed(const QString& key);

protected:
    ChoiceSettingNotifier(StorageService& storage, Storage codec, QObject* parent);
    // Runs after every change of the value (read or set), for holders with a side effect.
    virtual void applied(int) {}

private:
    StorageService& _storage;
    Storage _codec;
    mutable std::optional<int> _value;
};

// Codecs for the two stored forms: a position in the enumeration, or the value's name.
namespace choice_storage {

// `count` values; a stored position outside 0..count-1 gives `fallback`.
ChoiceSettingNotifier::Storage byIndex(const QString& key, int count, int fallback);
// Values named by `names` in declaration order; a stored text equal to none gives `fallback`.
ChoiceSettingNotifier::Storage byName(const QString& key, const QStringList& names, int fallback);

}  // namespace choice_storage
