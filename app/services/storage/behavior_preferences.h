#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

// The two behaviour choices the preference store keeps by index.

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `DeletePreference.DeletePreference.ask` instead of bare numbers.
namespace DeletePreferenceEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(DeletePreference)

// What deleting a download removes ("delete_preference").
enum class DeletePreference { ask = 0, listOnly = 1, fileOnly = 2, both = 3 };
Q_ENUM_NS(DeletePreference)

}  // namespace DeletePreferenceEnum

using DeletePreference = DeletePreferenceEnum::DeletePreference;

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `WindowsCloseBehavior.WindowsCloseBehavior.exit` instead of bare numbers.
namespace WindowsCloseBehaviorEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(WindowsCloseBehavior)

// What closing the window does ("windows_close_behavior").
enum class WindowsCloseBehavior { ask = 0, minimizeToTray = 1, exit = 2 };
Q_ENUM_NS(WindowsCloseBehavior)

}  // namespace WindowsCloseBehaviorEnum

using WindowsCloseBehavior = WindowsCloseBehaviorEnum::WindowsCloseBehavior;

// A stored index out of range reads as `ask`.
inline DeletePreference deletePreferenceFromIndex(long long index) {
    return index >= 0 && index <= 3 ? static_cast<DeletePreference>(index) : DeletePreference::ask;
}

inline WindowsCloseBehavior windowsCloseBehaviorFromIndex(long long index) {
    return index >= 0 && index <= 2 ? static_cast<WindowsCloseBehavior>(index) : WindowsCloseBehavior::ask;
}
