#pragma once

#include "services/storage/storage_service.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// What is asked before a YouTube link is inspected: the method that reads it and, the first time
// yt-dlp is chosen, the preset yt-dlp runs with (later, once, a hint towards the Gentle YouTube
// preset). Questions go to the page as requests, which it answers through the answer methods; a
// dismissed dialog answers "none".
class YouTubeQuestions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen's view model")

public:
    explicit YouTubeQuestions(YtDlpSettingsNotifier* ytDlpSettings = nullptr, StorageService* preferences = nullptr,
                              QObject* parent = nullptr);

    YtDlpSettingsNotifier* ytDlpSettings() const { return _ytDlpSettings; }
    void setYtDlpSettings(YtDlpSettingsNotifier* settings) { _ytDlpSettings = settings; }
    StorageService* preferences() const { return _preferences; }
    void setPreferences(StorageService* preferences) { _preferences = preferences; }

    // Gives the method (true: YouTube.js), asked unless `knownMethod` names it, once the questions
    // it leads to are answered; none when the user stops, or when this object goes meanwhile.
    // Needs both holders.
    QCoro::Task<std::optional<bool>> ask(std::optional<bool> knownMethod);

    // -1: none (Cancel or dismissed), 0: yt-dlp, 1: the new method.
    Q_INVOKABLE void answerMethod(int answer);
    // The chosen preset id ("Keep current preset" answers the active one, which may be empty).
    Q_INVOKABLE void answerPreset(const QString& presetId);
    // Cancel, or the prompt dismissed.
    Q_INVOKABLE void cancelPreset();
    // The action of the hint towards the Gentle YouTube preset.
    Q_INVOKABLE void useGentlePreset();

signals:
    void methodRequested();
    void methodAnswered();
    void presetRequested(const QString& currentPreset);
    void presetAnswered();
    // The one-time hint towards the Gentle YouTube preset, with its action "Use Gentle".
    void gentleHintRequested();

private:
    QCoro::Task<std::optional<bool>> chooseMethod();
    // Whether the inspection goes on with yt-dlp: the preset is asked for the first time only.
    QCoro::Task<bool> prepareYtDlp();

    QPointer<YtDlpSettingsNotifier> _ytDlpSettings;
    StorageService* _preferences = nullptr;
    int _methodAnswer = -1;
    std::optional<QString> _presetAnswer;
};
