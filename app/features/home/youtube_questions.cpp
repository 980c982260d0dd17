/*
 * Runs the dialogs before a YouTube link is inspected as coroutines that wait for the page. `ask`
 * gets the method from its argument or from `chooseMethod`, and for yt-dlp goes on to
 * `prepareYtDlp`. Each question clears its answer field, emits a request and sleeps until the
 * matching answer method fills the field and emits its signal. After a wait the object may be
 * gone, so a QPointer to it is tested before any member is read.
 */
#include "features/home/youtube_questions.h"

#include "services/storage/preference_keys.h"
#include "shared/utils/signal_wait.h"

namespace {

// Both waits for an answer use it, since a dialog may stay open as long as the user likes.
constexpr auto noLimit = std::chrono::milliseconds(-1);

}  // namespace

YouTubeQuestions::YouTubeQuestions(YtDlpSettingsNotifier* ytDlpSettings, StorageService* preferences, QObject* parent)
    : QObject(parent), _ytDlpSettings(ytDlpSettings), _preferences(preferences) {}

void YouTubeQuestions::answerMethod(int answer) {
    _methodAnswer = answer;
    emit methodAnswered();
}

void YouTubeQuestions::answerPreset(const QString& presetId) {
    _presetAnswer = presetId;
    emit presetAnswered();
}

// Emits the same signal as an answer, so the waiting coroutine wakes and finds no value; an empty
// preset id would count as an answer.
void YouTubeQuestions::cancelPreset() {
    _presetAnswer.reset();
    emit presetAnswered();
}

void YouTubeQuestions::useGentlePreset() {
    if (_ytDlpSettings) {
        _ytDlpSettings->loadPreset(QStringLiteral("gentle_youtube"));
    }
}

QCoro::Task<std::optional<bool>> YouTubeQuestions::ask(std::optional<bool> knownMethod) {
    QPointer<YouTubeQuestions> self(this);
    std::optional<bool> method = knownMethod;
    if (!method) {
        method = co_await chooseMethod();
    }
    // `self` comes first: when it is null the members must not be touched.
    if (!self || !method) {
        co_return std::nullopt;
    }
    if (!*method) {
        const bool goOn = co_await prepareYtDlp();
        if (!goOn) {
            co_return std::nullopt;
        }
    }
    co_return method;
}

QCoro::Task<std::optional<bool>> YouTubeQuestions::chooseMethod() {
    QPointer<YouTubeQuestions> self(this);
    // Cleared before the request, so an answer left from an earlier question can't be taken for
    // this one.
    _methodAnswer = -1;
    emit methodRequested();
    const bool answered = co_await firstSignal(this, &YouTubeQuestions::methodAnswered, noLimit);
    if (!self || !answered || _methodAnswer < 0) {
        co_return std::nullopt;
    }
    co_return _methodAnswer == 1;
}

QCoro::Task<bool> YouTubeQuestions::prepareYtDlp() {
    QPointer<YouTubeQuestions> self(this);
    StorageService& preferences = *_preferences;
    // Local copies, because `this` may be deleted during the waits below while the settings holder
    // lives on.
    QPointer<YtDlpSettingsNotifier> settings = _ytDlpSettings;
    const QString activePreset = settings->settings().preset();
    const QString asked = preferenceKey(PreferenceKeys::youtubeGentleChoiceAskedV1);
    const QString seen = preferenceKey(PreferenceKeys::youtubeGentleWarningSeenV1);
    if (preferences.getBool(asked, false)) {
        if (activePreset != QLatin1String("gentle_youtube") && !preferences.getBool(seen, false)) {
            // Stored before the hint is emitted; the inspection goes on whether or not the hint is
            // shown.
            co_await preferences.setBool(seen, true);
            if (self) {
                emit self->gentleHintRequested();
            }
        }
        co_return !self.isNull();
    }
    _presetAnswer.reset();
    emit presetRequested(activePreset);
    const bool answered = co_await firstSignal(this, &YouTubeQuestions::presetAnswered, noLimit);
    if (!self || !answered || !_presetAnswer) {
        co_return false;
    }
    const QString chosen = *_presetAnswer;
    // Reached only with an answer, so a cancelled prompt is shown again next time.
    co_await preferences.setBool(asked, true);
    // Keeping the active preset loads nothing.
    if (chosen != activePreset && settings) {
        co_await settings->loadPreset(chosen);
    }
    co_return !self.isNull();
}
