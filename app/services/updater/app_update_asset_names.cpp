/*
 * Searches a JSON asset list for an exact, case-sensitive name and returns a copy of the match,
 * passing over malformed entries; a value that is not an array gives none.
 */
#include "services/updater/app_update_asset_names.h"

namespace AppUpdateAssetNames {

std::optional<nlohmann::ordered_json> find(const nlohmann::ordered_json& assets, const QString& fileName) {
    if (!assets.is_array()) {
        return std::nullopt;
    }
    const std::string wanted = fileName.toStdString();
    for (const auto& asset : assets) {
        if (!asset.is_object()) {
            continue;
        }
        const auto name = asset.find("name");
        if (name != asset.end() && name->is_string() && name->get<std::string>() == wanted) {
            return asset;
        }
    }
    return std::nullopt;
}

}  // namespace AppUpdateAssetNames
