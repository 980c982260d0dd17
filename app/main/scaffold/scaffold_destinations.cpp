/*
 * Maps between navigation indexes and route paths through one ordered table, so the table's order
 * is the meaning of each index.
 */
#include "main/scaffold/scaffold_destinations.h"

#include "core/navigation/app_routes.h"

#include <algorithm>
#include <array>

namespace scaffold_destinations {

namespace {

constexpr std::array<QStringView, count> destinationPaths{app_routes::home, app_routes::history, app_routes::downloads,
                                                          app_routes::settings};

}  // namespace

// The match is exact, so a path must arrive without its query. The fallback to 0 keeps the result
// a valid index for any input.
int indexOf(QStringView path) {
    for (int index = 0; index < count; ++index) {
        if (destinationPaths[index] == path) {
            return index;
        }
    }
    return 0;
}

std::optional<QStringView> pathAt(int index) {
    if (index < 0 || index >= count) {
        return std::nullopt;
    }
    return destinationPaths[index];
}

bool isPrimary(QStringView path) {
    return std::find(destinationPaths.begin(), destinationPaths.end(), path) != destinationPaths.end();
}

}  // namespace scaffold_destinations
