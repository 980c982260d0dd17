#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <chrono>

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `AppNotificationKind.AppNotificationKind.success` instead of bare numbers.
namespace AppNotificationKindEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppNotificationKind)

// What a banner reports; sets its icon, its accent colour and how long it stays.
enum class AppNotificationKind { info, success, warning, error, download, update };
Q_ENUM_NS(AppNotificationKind)

}  // namespace AppNotificationKindEnum

using AppNotificationKind = AppNotificationKindEnum::AppNotificationKind;

// How long a banner of `kind` stays before it closes by itself: update banners carry a choice
// the user may want to read twice, so they stay longer than the rest.
std::chrono::milliseconds appNotificationDisplayDuration(AppNotificationKind kind);
