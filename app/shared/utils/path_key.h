#pragma once

#include <QString>

// Compares paths the way the platform's file system does: made absolute and normalised
// ("." and ".." resolved, one separator, no trailing one); letter case ignored only where the
// file system ignores it (Windows).
namespace PathKey {

QString of(const QString& path);
// `key` equals `folderKey` or lies below it.
bool isWithin(const QString& key, const QString& folderKey);
// `key` lies strictly below `folderKey`.
bool isStrictlyWithin(const QString& key, const QString& folderKey);

}  // namespace PathKey
