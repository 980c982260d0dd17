/*
 * Lets a page edit the yt-dlp options one field at a time and keeps the list of custom presets
 * made from them. A generic edit takes the holder's settings as JSON, replaces one key and hands
 * the whole set back; the holder's changed signal then refreshes the page and marks it as changed.
 * Text fields also have a record in _edits, which remembers the value to return to when the input
 * is refused and which fieldLeft and pageLeft bring to an end. Applying or saving a preset clears
 * the changed mark, and has to do so after the holder has signalled.
 */
#include "features/ytdlp_settings/yt_dlp_settings_view_model.h"

#include "services/storage/presets_storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/models/custom_preset.h"
#include "shared/utils/followed_source.h"
#include "shared/utils/validators.h"

#include <QDateTime>

#include <cmath>
#include <functional>
#include <utility>

namespace {

using Check = std::function<std::optional<QString>(const std::optional<QString>&)>;

// The checker of each text field that has one.
const QHash<QString, Check>& textChecks() {
    // Built on first use and returned by reference, so the iterators that validate gets from
    // separate calls belong to the same hash and can be compared.
    static const QHash<QString, Check> checks{
        {QStringLiteral("rateLimit"), &Validators::validateRateLimit},
        {QStringLiteral("bufferSize"), &Validators::validateBufferSize},
        {QStringLiteral("proxy"), &Validators::validateProxy},
        {QStringLiteral("subtitleLanguages"), &Validators::validateLanguageCodes},
        {QStringLiteral("minSleepInterval"), &Validators::validateSleepInterval},
        {QStringLiteral("maxSleepInterval"), &Validators::validateSleepInterval},
        {QStringLiteral("sleepRequests"), &Validators::validateSleepInterval},
        {QStringLiteral("sleepSubtitles"), &Validators::validateSleepInterval},
        {QStringLiteral("waitForVideo"), &Validators::validateSleepInterval},
    };
    return checks;
}

const QString kTitle = QStringLiteral("yt-dlp Settings");

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

YtDlpSettingsViewModel::YtDlpSettingsViewModel(QObject* parent) : QObject(parent) {}

YtDlpSettingsViewModel::YtDlpSettingsViewModel(YtDlpSettingsNotifier* ytDlpSettings, PresetsStorageService* presets,
                                               QObject* parent)
    : QObject(parent) {
    // Going through the setters gives this constructor the same connections and the same first
    // preset load as properties set from QML.
    setYtDlpSettings(ytDlpSettings);
    setPresets(presets);
}

void YtDlpSettingsViewModel::setPresets(PresetsStorageService* presets) {
    if (presets == _presets) {
        return;
    }
    _presets = presets;
    emit dependenciesChanged();
    if (_presets) {
        // Started without waiting; the list reaches the page later through customPresetsChanged.
        loadPresets();
    }
}

// The list of names that the generic persist accepts. A field missing here is dropped there
// without a message, even when the settings have such a key, so a new option needs its entry
// before the page can store it.
const QStringList& YtDlpSettingsViewModel::editableFields() {
    static const QStringList fields{
        QStringLiteral("concurrentFragments"),
        QStringLiteral("retries"),
        QStringLiteral("extractorRetries"),
        QStringLiteral("checkFormats"),
        QStringLiteral("rateLimit"),
        QStringLiteral("bufferSize"),
        QStringLiteral("proxy"),
        QStringLiteral("socketTimeout"),
        QStringLiteral("forceIpv4"),
        QStringLiteral("forceIpv6"),
        QStringLiteral("autoSubtitles"),
        QStringLiteral("subtitleLanguages"),
        QStringLiteral("subtitleFormat"),
        QStringLiteral("updateChannel"),
        QStringLiteral("jsRuntime"),
        QStringLiteral("jsRuntimePath"),
        QStringLiteral("allowRemoteComponents"),
        QStringLiteral("verbose"),
        QStringLiteral("minSleepInterval"),
        QStringLiteral("maxSleepInterval"),
        QStringLiteral("retrySleep"),
        QStringLiteral("sleepRequests"),
        QStringLiteral("sleepSubtitles"),
        QStringLiteral("extractorArgs"),
        QStringLiteral("impersonateTarget"),
        QStringLiteral("liveFromStart"),
        QStringLiteral("hlsUseMpegTs"),
        QStringLiteral("waitForVideo"),
        QStringLiteral("userAgent"),
    };
    return fields;
}

QString YtDlpSettingsViewModel::validate(const QString& field, const QString& text) {
    const auto check = textChecks().constFind(field);
    // A field without a checker accepts any text. Its empty result is the same as that of a
    // checked text that passed, so callers need to test only for an empty message.
    if (check == textChecks().cend()) {
        return {};
    }
    return (*check)(text).value_or(QString());
}

void YtDlpSettingsViewModel::setYtDlpSettings(YtDlpSettingsNotifier* holder) {
    const bool switched = followSource(_holder, holder, this, [this](YtDlpSettingsNotifier* next) {
        // Any change of the holder sets the mark, one caused by a preset included. That is why the
        // preset methods clear it as their last step.
        connect(next, &YtDlpSettingsNotifier::changed, this, [this] {
            emit settingsChanged();
            setHasChanges(true);
        });
        // The holder has logged why; the user learns that the change lasts for this run only.
        connect(next, &YtDlpSettingsNotifier::saveFailed, this, [this] {
            emit notice(QStringLiteral("The yt-dlp settings could not be saved."),
                        kTitle + QStringLiteral(" needs attention"), AppNotificationKind::error);
        });
    });
    if (!switched) {
        return;
    }
    emit dependenciesChanged();
    // A new holder brings other values to show but is no edit by the user, so the changed mark is
    // left as it was.
    emit settingsChanged();
}

QVariantMap YtDlpSettingsViewModel::settings() const {
    return _holder ? _holder->settingsMap() : QVariantMap();
}

QVariantList YtDlpSettingsViewModel::customPresets() const {
    QVariantList presets;
    for (const auto& [id, name] : _customPresets) {
        presets.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
    }
    return presets;
}

void YtDlpSettingsViewModel::setHasChanges(bool hasChanges) {
    if (_hasChanges != hasChanges) {
        _hasChanges = hasChanges;
        emit hasChangesChanged();
    }
}

// Needs a holder: the callers have checked for one.
void YtDlpSettingsViewModel::persist(const YtDlpSettings& settings) {
    _holder->updateSettings(settings);
}

void YtDlpSettingsViewModel::persist(const QString& field, const nlohmann::ordered_json& value) {
    if (!_holder || !editableFields().contains(field)) {
        return;
    }
    // The set goes through JSON so that one method can write any field by its name. The value has
    // to keep the JSON type the key already has, which the setters test before they call.
    nlohmann::ordered_json json = _holder->settings().toJson();
    json[field.toStdString()] = value;
    persist(YtDlpSettings::fromJson(json));
}

void YtDlpSettingsViewModel::setSwitch(const QString& field, bool value) {
    if (!_holder) {
        return;
    }
    // The two address switches exclude each other, so both are written in one update. Turning
    // forceIpv4 on while forceIpv6 is on gives true and false at once, with no moment in which
    // both are set.
    if (field == QLatin1String("forceIpv4")) {
        persist(_holder->settings().copyWith({.forceIpv4 = value, .forceIpv6 = false}));
    } else if (field == QLatin1String("forceIpv6")) {
        persist(_holder->settings().copyWith({.forceIpv4 = false, .forceIpv6 = value}));
    } else if (_holder->settings().toJson().value(field.toStdString(), nlohmann::ordered_json()).is_boolean()) {
        persist(field, value);
    }
}

void YtDlpSettingsViewModel::setNumber(const QString& field, double value) {
    // NaN and infinity have no integer value and converting them is undefined, so they are turned
    // away before the cast below.
    if (!_holder || !std::isfinite(value) ||
        !_holder->settings().toJson().value(field.toStdString(), nlohmann::ordered_json()).is_number_integer()) {
        return;
    }
    // Cuts towards zero, so 3.9 becomes 3 and -3.9 becomes -3. The integer type matters: stored as
    // a double, the field would fail the integer test above on the next edit.
    persist(field, static_cast<qint64>(std::trunc(value)));
}

// Returns the checker's message, or an empty text when the input was accepted. Take "1M" stored
// and "50 K" being typed: "50" is stored while `before` stays "1M", and once the longer text is
// refused both the holder and `stored` are back at "1M".
QString YtDlpSettingsViewModel::setText(const QString& field, const QString& text) {
    const QString current = storedText(field);
    auto edit = _edits.find(field);
    // A value stored from elsewhere (a preset) replaced the field's text: the user begins anew.
    if (edit == _edits.end() || edit->stored != current) {
        // `before` is set only when a record begins. Later keystrokes find the record and keep it,
        // so the way back leads to the value before the first one.
        edit = _edits.insert(field, TextEdit{.before = current, .stored = current});
    }
    const QString message = validate(field, text);
    edit->refused = !message.isEmpty();
    // A refused text puts back the value the edit began from at once: what the edit stored on the
    // way was only the start of that text ("50" of "50 K"), and whatever ends the edit (a quit, the
    // window closed, the page gone) must find the value the user had, never the start.
    if (!edit->refused) {
        storeText(field, text);
    } else if (edit->stored != edit->before) {
        // Reached only if this edit has stored something. Otherwise the holder still has the
        // earlier value, and writing it again could mark the page as changed for nothing.
        storeText(field, edit->before);
    }
    // Read back from the holder rather than taken from `text`, since storeText may have ignored
    // the field. The next call compares against this value to notice a change made elsewhere.
    edit->stored = storedText(field);
    return message;
}

void YtDlpSettingsViewModel::fieldLeft(const QString& field) {
    const auto edit = _edits.constFind(field);
    // An accepted edit ends here, so the next typing starts from the value now stored. A refused
    // one is kept, because pageLeft still has to report it.
    if (edit != _edits.cend() && !edit->refused) {
        _edits.erase(edit);
    }
}

void YtDlpSettingsViewModel::storeText(const QString& field, const QString& text) {
    // Only fields that hold a string now are written; a number, a switch, a null or an unknown
    // name is left alone.
    if (_holder && _holder->settings().toJson().value(field.toStdString(), nlohmann::ordered_json()).is_string()) {
        persist(field, text.toStdString());
    }
}

QString YtDlpSettingsViewModel::storedText(const QString& field) const {
    if (!_holder) {
        return {};
    }
    // value() returns a copy, so the result stays usable after the temporary JSON object is gone.
    const nlohmann::ordered_json value =
        _holder->settings().toJson().value(field.toStdString(), nlohmann::ordered_json());
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

void YtDlpSettingsViewModel::pageLeft() {
    // Takes the records and leaves _edits empty in one step, so a second call finds nothing and
    // does not repeat the warning.
    const QHash<QString, TextEdit> edits = std::exchange(_edits, {});
    bool refusedLeft = false;
    for (auto edit = edits.constBegin(); edit != edits.constEnd(); ++edit) {
        // A refused text still stands in its field only while the holder has what the edit
        // stored last (the value it began from); a preset that replaced that value replaced the
        // text too.
        refusedLeft = refusedLeft || (edit->refused && storedText(edit.key()) == edit->stored);
    }
    // One warning covers the page, however many fields were refused.
    if (refusedLeft) {
        emit notice(QStringLiteral("Invalid values were not saved; the earlier values stay in use."), kTitle,
                    AppNotificationKind::warning);
    }
}

void YtDlpSettingsViewModel::setChoice(const QString& field, const QString& value) {
    // An empty choice keeps the stored one. Choices skip validate and the edit records, as they
    // are not typed text.
    if (!value.isEmpty()) {
        storeText(field, value);
    }
}

QCoro::Task<> YtDlpSettingsViewModel::loadPresets() {
    QPointer<YtDlpSettingsViewModel> self(this);
    try {
        co_await _presets->initialize();
    } catch (const std::exception&) {
        // Logged by the preset storage; the list stays as far as it was read.
    }
    if (!self) {
        co_return;
    }
    // The old list is cleared only after the wait, so the page keeps showing it while the storage
    // is being read.
    _customPresets.clear();
    for (const CustomPreset& preset : _presets->getCustomPresets()) {
        _customPresets.append({preset.id(), preset.name()});
    }
    emit customPresetsChanged();
}

// An id that matches no preset changes nothing and leaves the changed mark as it is.
void YtDlpSettingsViewModel::applyCustomPreset(const QString& id) {
    if (!_holder || !_presets) {
        return;
    }
    for (const CustomPreset& preset : _presets->getCustomPresets()) {
        if (preset.id() == id) {
            _holder->applyTransportPreset(preset.id(), preset.settings());
            // Has to follow the apply: a changed signal from the holder during that call sets the
            // mark, and clearing it earlier would leave the page marked.
            setHasChanges(false);
            return;
        }
    }
}

// Clears the mark without touching the holder, so it has to be called after the preset's values
// have arrived there.
void YtDlpSettingsViewModel::presetApplied() {
    setHasChanges(false);
}

// The name is taken by value so that the coroutine owns it; a reference could outlive the caller's
// string during the waits. An empty name answers false without a notice.
QCoro::Task<bool> YtDlpSettingsViewModel::saveCustomPreset(QString name) {
    if (!_holder || !_presets || name.isEmpty()) {
        co_return false;
    }
    QPointer<YtDlpSettingsViewModel> self(this);
    try {
        co_await _presets->initialize();
    } catch (const std::exception&) {
        // Logged by the preset storage; the add below tries to read the file once more.
    }
    if (!self) {
        co_return false;
    }
    // Asked only after the storage was initialized, so names read from the file are compared too.
    if (_presets->presetNameExists(name)) {
        emit notice(QStringLiteral("Preset ") + quoted(name) + QStringLiteral(" already exists."),
                    QStringLiteral("Preset already exists"), AppNotificationKind::warning);
        co_return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The id is the current time in milliseconds, written as text, and the same `now` is passed
    // along with it. The copied settings are labelled "custom" in place of the preset name they
    // carried.
    const CustomPreset preset(QString::number(now.toMSecsSinceEpoch()), name,
                              _holder->settings().copyWith({.preset = QStringLiteral("custom")}), now, false);
    bool saved = true;
    try {
        co_await _presets->addPreset(preset);
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to save custom preset"), AppLogger::describe(e));
        saved = false;
    }
    if (!self) {
        // The page is gone, so no notice is sent, but the caller still learns whether the preset
        // was stored.
        co_return saved;
    }
    if (!saved) {
        emit notice(QStringLiteral("Preset ") + quoted(name) + QStringLiteral(" could not be saved."),
                    kTitle + QStringLiteral(" needs attention"), AppNotificationKind::error);
        co_return false;
    }
    // The list is reloaded before the success notice, so the new preset can already be chosen when
    // the user reads of it.
    co_await loadPresets();
    if (!self) {
        // The preset was stored before the reload began, so the answer is true even though the
        // page has gone.
        co_return true;
    }
    // The current options now exist as a preset, so there is nothing left to mark as changed.
    setHasChanges(false);
    emit notice(QStringLiteral("Preset ") + quoted(name) + QStringLiteral(" is ready to use."),
                QStringLiteral("Preset saved"), AppNotificationKind::success);
    co_return true;
}
