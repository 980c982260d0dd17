#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace AppUpdateAssetNames {

// The first asset of the list whose "name" equals `fileName` exactly.
std::optional<nlohmann::ordered_json> find(const nlohmann::ordered_json& assets, const QString& fileName);

}  // namespace AppUpdateAssetNames
