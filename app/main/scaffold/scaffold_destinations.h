#pragma once

#include <QStringView>

#include <optional>

// The four destinations of the main scaffold's navigation, in their order: Home, History (the
// recent links), Downloads (the library), Settings.
namespace scaffold_destinations {

inline constexpr int count = 4;

// The destination a path belongs to; every path that is not another destination counts as Home.
int indexOf(QStringView path);
std::optional<QStringView> pathAt(int index);
// True for the paths of the four destinations.
bool isPrimary(QStringView path);

}  // namespace scaffold_destinations
