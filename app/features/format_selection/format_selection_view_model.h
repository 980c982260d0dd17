#pragma once

#include "features/format_selection/format_bucket_list_model.h"
#include "features/format_selection/format_choice.h"
#include "features/format_selection/subtitle_track_list_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantList>

#include <memory>

#include <qcoro/qcorotask.h>

// The format chooser: the tabs, the bucket cards of each format tab, the subtitle cards, the
// footer's choices and texts, and the result handed back. Choosing a format that an earlier
// download used first asks the page (`usedFormatConfirmationRequested`), which answers through
// `answerUsedFormat`; a dismissed question counts as no.
class FormatSelectionViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A FormatSelectionRequest; set once by the page.
    Q_PROPERTY(QVariant request READ request WRITE setRequest NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title NOTIFY requestChanged)
    Q_PROPERTY(QString sourceNotice READ sourceNotice NOTIFY requestChanged)
    // Each visible tab as {kind: "ready" | "video" | "audio" | "subtitles" | "empty", label}.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY requestChanged)
    Q_PROPERTY(int initialTabIndex READ initialTabIndex NOTIFY requestChanged)
    Q_PROPERTY(FormatBucketListModel* readyBuckets READ readyBuckets NOTIFY requestChanged)
    Q_PROPERTY(FormatBucketListModel* videoBuckets READ videoBuckets NOTIFY requestChanged)
    Q_PROPERTY(FormatBucketListModel* audioBuckets READ audioBuckets NOTIFY requestChanged)
    Q_PROPERTY(SubtitleTrackListModel* originalTracks READ originalTracks NOTIFY requestChanged)
    Q_PROPERTY(SubtitleTrackListModel* otherTracks READ otherTracks NOTIFY requestChanged)
    Q_PROPERTY(int subtitleTrackCount READ subtitleTrackCount NOTIFY requestChanged)
    Q_PROPERTY(bool mergeAvailable READ mergeAvailable NOTIFY requestChanged)
    Q_PROPERTY(bool embedAvailable READ embedAvailable NOTIFY requestChanged)
    Q_PROPERTY(bool smartMerge READ smartMerge NOTIFY choiceChanged)
    Q_PROPERTY(bool downloadCover READ downloadCover NOTIFY choiceChanged)
    Q_PROPERTY(bool embedSubtitles READ embedSubtitles NOTIFY choiceChanged)
    Q_PROPERTY(int chosenTrackCount READ chosenTrackCount NOTIFY choiceChanged)
    Q_PROPERTY(int outputCount READ outputCount NOTIFY choiceChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY choiceChanged)
    Q_PROPERTY(QString downloadLabel READ downloadLabel NOTIFY choiceChanged)
    Q_PROPERTY(QString subtitlesButtonLabel READ subtitlesButtonLabel NOTIFY choiceChanged)
public:
    explicit FormatSelectionViewModel(QObject* parent = nullptr);
    ~FormatSelectionViewModel() override;

    QVariant request() const { return QVariant::fromValue(_choice->request()); }
    void setRequest(const QVariant& request);
    QString title() const { return _choice->request().title; }
    // The notice, with " This choice applies to all N items." for more than one item.
    QString sourceNotice() const;
    QVariantList tabs() const;
    int initialTabIndex() const { return _choice->initialTabIndex(); }
    FormatBucketListModel* readyBuckets() const { return _ready.get(); }
    FormatBucketListModel* videoBuckets() const { return _video.get(); }
    FormatBucketListModel* audioBuckets() const { return _audio.get(); }
    SubtitleTrackListModel* originalTracks() const { return _originalTracks.get(); }
    SubtitleTrackListModel* otherTracks() const { return _otherTracks.get(); }
    int subtitleTrackCount() const { return static_cast<int>(_choice->request().subtitleTracks.size()); }
    bool mergeAvailable() const { return _choice->mergeAvailable(); }
    bool embedAvailable() const { return _choice->embedAvailable(); }
    bool smartMerge() const { return _choice->smartMerge(); }
    bool downloadCover() const { return _choice->downloadCover(); }
    bool embedSubtitles() const { return _choice->embedSubtitles(); }
    int chosenTrackCount() const { return static_cast<int>(_choice->selectedSubtitleIds().size()); }
    int outputCount() const { return _choice->outputCount(); }
    QString statusText() const;
    QString downloadLabel() const;
    QString subtitlesButtonLabel() const;
    const FormatChoice& choice() const { return *_choice; }

    // `tabKind` is "ready", "video" or "audio". Choosing a format that was downloaded before asks
    // first; taking a choice back never asks.
    Q_INVOKABLE void toggle(const QString& tabKind, const QString& formatId, bool wanted);
    QCoro::Task<> toggleFormat(FormatChoice::Set set, QString formatId, bool wanted);
    Q_INVOKABLE void answerUsedFormat(bool downloadAnotherCopy);
    Q_INVOKABLE void setSubtitleSelected(const QString& trackId, bool selected);
    Q_INVOKABLE void setSmartMerge(bool on);
    Q_INVOKABLE void toggleDownloadCover();
    Q_INVOKABLE void toggleEmbedSubtitles();
    // The FormatSelectionResult of the current choice.
    Q_INVOKABLE QVariant resultValue() const { return QVariant::fromValue(_choice->result()); }

signals:
    void requestChanged();
    void choiceChanged();
    void usedFormatConfirmationRequested();
    void usedFormatAnswered(bool downloadAnotherCopy);

private:
    void rebuild();
    void selectionChanged();

    std::unique_ptr<FormatChoice> _choice;
    std::unique_ptr<FormatBucketListModel> _ready;
    std::unique_ptr<FormatBucketListModel> _video;
    std::unique_ptr<FormatBucketListModel> _audio;
    std::unique_ptr<SubtitleTrackListModel> _originalTracks;
    std::unique_ptr<SubtitleTrackListModel> _otherTracks;
    bool _lastAnswer = false;
};
