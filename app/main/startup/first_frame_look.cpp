#include "main/startup/first_frame_look.h"

#include "services/storage/preference_file.h"
#include "services/storage/preference_keys.h"
#include "shared/utils/bounded_json.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace first_frame_look {

namespace {

// A store of every key the program writes is a few kilobytes; anything much larger is left
// for the store's own opening, which reports it, instead of holding up the first frame.
constexpr qint64 largestRead = 64 * 1024;

const nlohmann::json* stored(const nlohmann::json& document, const char* key) {
    const auto found = document.find(std::string(PreferenceFile::keyPrefix) + key);
    return found == document.end() ? nullptr : &*found;
}

}  // namespace

ThemeInputs read(const QString& path) {
    ThemeInputs inputs;
    QFile file(path);
    if (file.size() > largestRead || !file.open(QIODevice::ReadOnly)) {
        return inputs;
    }
    const QByteArray bytes = file.read(largestRead);
    // The map form: its look-ups do not grow with the number of keys as the ordered form's do.
    const auto document = BoundedJson::parseOrDiscarded<nlohmann::json>(bytes);
    if (!document.is_object()) {
        return inputs;
    }
    if (const auto* mode = stored(document, PreferenceKeys::themeMode); mode && mode->is_string()) {
        inputs.mode = themeModeFromStorage(QString::fromStdString(mode->get<std::string>()));
    }
    if (const auto* color = stored(document, PreferenceKeys::themeColor); color && color->is_number_integer()) {
        const auto index = color->get<qint64>();
        if (index >= 0 && index < kAppThemeColorCount) {
            inputs.color = themeColorFromIndex(int(index));
        }
    }
    if (const auto* variant = stored(document, PreferenceKeys::themeVariant); variant && variant->is_string()) {
        inputs.variant = themeVariantFromStorage(QString::fromStdString(variant->get<std::string>()));
    }
    return inputs;
}

ThemeInputs readStored() {
    try {
        return read(PreferenceFile::defaultPath());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace first_frame_look
