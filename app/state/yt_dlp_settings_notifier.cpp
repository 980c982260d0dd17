#include "state/yt_dlp_settings_notifier.h"

#include "services/storage/preference_keys.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/models/custom_preset.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/signal_wait.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

using namespace std::chrono_literals;

YtDlpSettingsNotifier::YtDlpSettingsNotifier(StorageService& preferences, SettingsStorageService& settingsFile,
                                             QObject* parent)
    : QObject(parent),
      _preferences(preferences),
      _settingsFile(settingsFile),
      _writer([this] { return save(); }, 400ms) {}

void YtDlpSettingsNotifier::build() const {
    _settings = CustomPreset::defaultPreset().settings();
    // The stored settings arrive after the holder has answered its first read.
    const_cast<YtDlpSettingsNotifier*>(this)->startLoad();
}

void YtDlpSettingsNotifier::startLoad() {
    ++_loads;
    const quint64 generation = _changes;
    QTimer::singleShot(0, this, [this, generation] { load(generation); });
}

const YtDlpSettings& YtDlpSettingsNotifier::settings() const {
    if (!_settings) {
        build();
    }
    return *_settings;
}

QVariantMap YtDlpSettingsNotifier::settingsMap() const {
    return QJsonDocument::fromJson(QByteArray::fromStdString(settings().toJson().dump())).toVariant().toMap();
}

void YtDlpSettingsNotifier::setState(const YtDlpSettings& settings) {
    _settings = settings;
    emit changed();
}

QCoro::Task<> YtDlpSettingsNotifier::load(quint64 generation) {
    try {
        std::optional<YtDlpSettings> stored = co_await _settingsFile.loadYtDlpSettings();
        if (stored) {
            YtDlpSettings settings = *stored;
            const QString migratedKey = preferenceKey(PreferenceKeys::subtitleDefaultsMigratedV4);
            const bool migrated = _preferences.getBool(migratedKey, false);
            const QString languages = settings.subtitleLanguages().trimmed().toLower();
            if (!migrated && (languages == QLatin1String("en") || languages == QLatin1String("en,fa"))) {
                settings = settings.copyWith({.autoSubtitles = true, .subtitleLanguages = QStringLiteral("all")});
            }
            if (!migrated) {
                co_await _preferences.setBool(migratedKey, true);
            }
            if (_changes == generation) {
                setState(settings);
                AppLogger::info(QStringLiteral("Loaded yt-dlp settings from ") +
                                _settingsFile.getSettingsFilePath().value_or(QString()));
            } else {
                AppLogger::info(QStringLiteral("Kept the yt-dlp settings changed while the stored ones were loading"));
            }
        } else if (_changes == generation) {
            // Nothing stored (an import without them): the defaults are the user's now.
            const YtDlpSettings defaults = CustomPreset::defaultPreset().settings();
            if (settings().toJson() != defaults.toJson()) {
                setState(defaults);
            }
        }
        // What is held rests on this read when it was taken, or on an earlier one the changes
        // since were made on. A read that gave way to a change made on defaults standing in for
        // options no read has given leaves those defaults what they were: no run and no save
        // rests on them.
        if (_changes == generation || _storedRead) {
            _storedUnread = false;
            _storedRead = true;
            _unreadReason.clear();
        }
    } catch (const FileSystemError& e) {
        // The stored options are unknown, not absent: what is held stays, and the defaults that
        // may be held meanwhile are never written over them.
        _storedUnread = true;
        // Named by its file name: the whole path would leave no room for the reason in a banner,
        // and the settings screen shows where the file is.
        const QString file = _settingsFile.getSettingsFilePath().value_or(QString());
        _unreadReason = file.isEmpty() ? e.message() : e.message().replace(file, QFileInfo(file).fileName());
        AppLogger::error(QStringLiteral("Failed to load yt-dlp settings"), AppLogger::describe(e));
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to load yt-dlp settings"), AppLogger::describe(e));
    }
    --_loads;
    emit loadFinished();
}

QCoro::Task<std::optional<YtDlpSettings>> YtDlpSettingsNotifier::settingsForRun() {
    const QPointer<YtDlpSettingsNotifier> self(this);
    co_await loaded();
    if (self && (_storedUnread || !_storedRead)) {
        // The file may be readable again (a descriptor freed, the disk back); what it holds
        // replaces what was held.
        AppLogger::info(QStringLiteral("Reading the yt-dlp settings again before they are used"));
        startLoad();
        co_await loaded();
    }
    if (!self || !_storedRead) {
        co_return std::nullopt;
    }
    // A copy named first: QCoro would move from the member named in co_return.
    std::optional<YtDlpSettings> chosen = *_settings;
    co_return chosen;
}

QString YtDlpSettingsNotifier::unreadSettingsNotice() {
    return QStringLiteral(
        "Your yt-dlp settings could not be read, so nothing was started without them. Try again, or restart Tavrane.");
}

QString YtDlpSettingsNotifier::unreadSettingsMessage() const {
    return _unreadReason.isEmpty() ? unreadSettingsNotice()
                                   : unreadSettingsNotice() + QLatin1Char('\n') + _unreadReason;
}

QCoro::Task<> YtDlpSettingsNotifier::loaded() {
    settings();
    while (_loads > 0) {
        // Without a time limit the wait ends unfired only when the holder is gone.
        const bool fired =
            co_await firstSignal(this, &YtDlpSettingsNotifier::loadFinished, std::chrono::milliseconds(-1));
        if (!fired) {
            co_return;
        }
    }
}

QCoro::Task<bool> YtDlpSettingsNotifier::updateSettings(const YtDlpSettings& settings) {
    YtDlpSettings normalized = settings.normalizedForAppPolicy();
    if (normalized.useAria2c()) {
        normalized = normalized.copyWith({.useAria2c = false});
    }
    ++_changes;
    setState(normalized);
    co_return co_await _writer.request();
}

QCoro::Task<bool> YtDlpSettingsNotifier::save() {
    // The state as it is now: later changes are written by the next save.
    const YtDlpSettings current = settings();
    bool saved = false;
    try {
        if (_storedUnread) {
            throw StateError(QStringLiteral("The stored settings could not be read, so they were left as they are"));
        }
        saved = co_await _settingsFile.updateYtDlpSettings(current);
        if (!saved) {
            AppLogger::error(QStringLiteral("Failed to save yt-dlp settings"));
        }
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to save yt-dlp settings"), AppLogger::describe(e));
    }
    if (!saved) {
        emit saveFailed();
    }
    co_return saved;
}

QCoro::Task<bool> YtDlpSettingsNotifier::loadPreset(const QString& presetId) {
    CustomPreset preset = CustomPreset::defaultPreset();
    for (const CustomPreset& builtIn : CustomPreset::builtInPresets()) {
        if (builtIn.id() == presetId && presetId != QLatin1String("default")) {
            preset = builtIn;
        }
    }
    co_return co_await applyTransportPreset(presetId, preset.settings());
}

QCoro::Task<bool> YtDlpSettingsNotifier::applyTransportPreset(const QString& presetId, const YtDlpSettings& p) {
    const YtDlpSettings next = settings().copyWith({
        .preset = presetId,
        .concurrentFragments = p.concurrentFragments(),
        .retries = p.retries(),
        .fragmentRetries = p.fragmentRetries(),
        .fileAccessRetries = p.fileAccessRetries(),
        .extractorRetries = p.extractorRetries(),
        .rateLimit = p.rateLimit(),
        .throttledRate = p.throttledRate(),
        .useAria2c = p.useAria2c(),
        .bufferSize = p.bufferSize(),
        .httpChunkSize = p.httpChunkSize(),
        .socketTimeout = p.socketTimeout(),
        .minSleepInterval = p.minSleepInterval(),
        .maxSleepInterval = p.maxSleepInterval(),
        .retrySleep = p.retrySleep(),
        .sleepRequests = p.sleepRequests(),
    });
    co_return co_await updateSettings(next);
}

void YtDlpSettingsNotifier::reload() {
    if (!_settings) {
        build();
    } else {
        startLoad();
    }
}
