/*
 * Owns one FormatChoice and puts five list models and the footer texts on top of it. User actions
 * change the choice first and then emit signals: the list models announce their rows, and
 * choiceChanged makes bindings read the counts and labels again. A new request replaces the choice
 * and the models together, because the models keep a reference to the choice they were built with.
 * Choosing a format that was used before suspends a coroutine until the page answers.
 */
#include "features/format_selection/format_selection_view_model.h"

#include "shared/utils/signal_wait.h"

#include <QPointer>
#include <QVariantMap>

FormatSelectionViewModel::FormatSelectionViewModel(QObject* parent) : QObject(parent) {
    rebuild();
}

FormatSelectionViewModel::~FormatSelectionViewModel() = default;

void FormatSelectionViewModel::setRequest(const QVariant& request) {
    if (!request.canConvert<FormatSelectionRequest>()) {
        return;
    }
    // Destroys the previous choice while the old list models still refer to it, so rebuild has to
    // follow before anything reads those models. The signals come last, when the getters already
    // return the new objects.
    _choice = std::make_unique<FormatChoice>(request.value<FormatSelectionRequest>());
    rebuild();
    emit requestChanged();
    emit choiceChanged();
}

void FormatSelectionViewModel::rebuild() {
    // Only the constructor's call finds no choice. The getters dereference it without a check, so
    // an empty one stands in until a request arrives.
    if (!_choice) {
        _choice = std::make_unique<FormatChoice>();
    }
    _ready = std::make_unique<FormatBucketListModel>(*_choice, FormatChoice::Set::ready);
    _video = std::make_unique<FormatBucketListModel>(*_choice, FormatChoice::Set::video);
    _audio = std::make_unique<FormatBucketListModel>(*_choice, FormatChoice::Set::audio);
    _originalTracks = std::make_unique<SubtitleTrackListModel>(*_choice, true);
    _otherTracks = std::make_unique<SubtitleTrackListModel>(*_choice, false);
}

QString FormatSelectionViewModel::sourceNotice() const {
    const FormatSelectionRequest& request = _choice->request();
    // Without a notice the item count is not mentioned either, even for several items.
    if (!request.sourceNotice || request.sourceNotice->isEmpty()) {
        return {};
    }
    QString notice = *request.sourceNotice;
    if (request.itemCount >= 2) {
        notice += QStringLiteral(" This choice applies to all %1 items.").arg(request.itemCount);
    }
    return notice;
}

QVariantList FormatSelectionViewModel::tabs() const {
    QVariantList tabs;
    // The labels count what is on offer, not what is chosen, which is why the property follows
    // requestChanged alone. The empty tab carries its message as the label.
    for (const FormatTab tab : _choice->visibleTabs()) {
        switch (tab) {
        case FormatTab::ready:
            tabs << QVariantMap{
                {QStringLiteral("kind"), QStringLiteral("ready")},
                {QStringLiteral("label"), QStringLiteral("Ready (%1)").arg(_choice->readyFormats().size())}};
            break;
        case FormatTab::video:
            tabs << QVariantMap{
                {QStringLiteral("kind"), QStringLiteral("video")},
                {QStringLiteral("label"), QStringLiteral("Video (%1)").arg(_choice->videoStreams().size())}};
            break;
        case FormatTab::audio:
            tabs << QVariantMap{
                {QStringLiteral("kind"), QStringLiteral("audio")},
                {QStringLiteral("label"), QStringLiteral("Audio (%1)").arg(_choice->audioStreams().size())}};
            break;
        case FormatTab::subtitles:
            tabs << QVariantMap{{QStringLiteral("kind"), QStringLiteral("subtitles")},
                                {QStringLiteral("label"), QStringLiteral("Subtitles (%1)").arg(subtitleTrackCount())}};
            break;
        case FormatTab::empty:
            tabs << QVariantMap{{QStringLiteral("kind"), QStringLiteral("empty")},
                                {QStringLiteral("label"), QStringLiteral("No downloadable formats were found.")}};
            break;
        }
    }
    return tabs;
}

QString FormatSelectionViewModel::statusText() const {
    const int count = outputCount();
    if (count == 0) {
        return QStringLiteral("Nothing selected");
    }
    // One output gives "1 final file", three give "3 final files".
    return QString::number(count) + QStringLiteral(" final file") + (count == 1 ? QString() : QStringLiteral("s"));
}

QString FormatSelectionViewModel::downloadLabel() const {
    const int count = outputCount();
    if (count == 0) {
        return QStringLiteral("Choose an output");
    }
    return count == 1 ? QStringLiteral("Add 1 output") : QStringLiteral("Add %1 outputs").arg(count);
}

QString FormatSelectionViewModel::subtitlesButtonLabel() const {
    const int chosen = chosenTrackCount();
    return chosen == 0 ? QStringLiteral("Choose subtitles") : QStringLiteral("Subtitles · %1").arg(chosen);
}

void FormatSelectionViewModel::toggle(const QString& tabKind, const QString& formatId, bool wanted) {
    // Any kind other than "ready" and "video" selects the audio set.
    const FormatChoice::Set set = tabKind == QLatin1String("ready")   ? FormatChoice::Set::ready
                                  : tabKind == QLatin1String("video") ? FormatChoice::Set::video
                                                                      : FormatChoice::Set::audio;
    toggleFormat(set, formatId, wanted);
}

// The id is taken by value so that it lives in the coroutine's frame; a reference from toggle
// could dangle once the wait suspends. When no question is needed, the body runs to its end
// without suspending.
QCoro::Task<> FormatSelectionViewModel::toggleFormat(FormatChoice::Set set, QString formatId, bool wanted) {
    if (wanted && _choice->wasFormatUsed(formatId)) {
        // The view model may be destroyed during the wait, and the pointer then turns null.
        QPointer<FormatSelectionViewModel> self(this);
        emit usedFormatConfirmationRequested();
        const bool answered =
            co_await firstSignal(this, &FormatSelectionViewModel::usedFormatAnswered, std::chrono::milliseconds(-1));
        // The pointer is tested first because reading _lastAnswer through a destroyed object would
        // be invalid. Leaving here keeps the choice as it was and emits nothing.
        if (!self || !answered || !_lastAnswer) {
            co_return;
        }
    }
    _choice->setSelected(set, formatId, wanted);
    selectionChanged();
}

void FormatSelectionViewModel::answerUsedFormat(bool downloadAnotherCopy) {
    // Stored before the signal, since the waiting coroutine may resume during the emit and reads
    // the answer from this field.
    _lastAnswer = downloadAnotherCopy;
    emit usedFormatAnswered(downloadAnotherCopy);
}

void FormatSelectionViewModel::setSubtitleSelected(const QString& trackId, bool selected) {
    _choice->setSubtitleSelected(trackId, selected);
    // The id alone does not tell which list holds the track, so both announce their rows.
    _originalTracks->selectionChanged();
    _otherTracks->selectionChanged();
    emit choiceChanged();
}

void FormatSelectionViewModel::setSmartMerge(bool on) {
    _choice->setSmartMerge(on);
    emit choiceChanged();
}

void FormatSelectionViewModel::toggleDownloadCover() {
    _choice->setDownloadCover(!_choice->downloadCover());
    emit choiceChanged();
}

void FormatSelectionViewModel::toggleEmbedSubtitles() {
    _choice->setEmbedSubtitles(!_choice->embedSubtitles());
    emit choiceChanged();
}

// Tells all three format lists, whichever set was changed, before the footer's bindings are
// refreshed.
void FormatSelectionViewModel::selectionChanged() {
    _ready->selectionChanged();
    _video->selectionChanged();
    _audio->selectionChanged();
    emit choiceChanged();
}
