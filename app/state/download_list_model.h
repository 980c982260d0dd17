#pragma once

#include "shared/models/download_fields.h"
#include "shared/models/download_item.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

#include <vector>

class DownloadsNotifier;

// The loaded download list as rows, in the list's own order (newest first), kept in step with
// DownloadsNotifier one row at a time: a progress line changes one row and names only the roles
// it touched, an added download is one inserted row, a deleted one a removed row, and a load
// replaces every row. Empty while the list is loading or failed to load.
//
// A text the item does not have reads as an empty text; a missing id, size or completion time
// reads as undefined.
class DownloadListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The download list comes from the application's providers.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DownloadIdRole = Qt::UserRole + 1,
        UrlRole,
        TitleRole,
        ThumbnailRole,
        StatusRole,  // a DownloadStatus
        ProgressRole,
        CurrentPhaseRole,
        FilePathRole,
        FileSizeRole,
        ErrorMessageRole,
        CreatedAtRole,
        CompletedAtRole,
        FormatIdRole,
        VideoCodecRole,
        AudioCodecRole,
        FileExtensionRole,
        QualityRole,
        DownloadTypeRole,
        FormatLabelRole,
        SourceEngineRole,
        CoverPathRole,
        SubtitlePathsRole,
        RelatedFilePathsRole,
    };
    Q_ENUM(Role)

    // The rows by status, and their files' known sizes: the home screen's queue counts and the
    // library's chips and overview. Kept row by row, so that no change walks the whole history.
    struct Tally {
        int all = 0;
        int active = 0;  // pending, processing or downloading
        int completed = 0;
        qint64 totalBytes = 0;

        // Failed or cancelled: whatever is neither active nor completed.
        int attention() const { return all - active - completed; }
        bool operator==(const Tally&) const = default;
    };

    explicit DownloadListModel(DownloadsNotifier& downloads, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(_items.size()); }
    // The item of a row, 0 <= row < count.
    const DownloadItem& itemAt(int row) const { return _items.at(row); }
    // itemAt(row).summary(), read from the summaries kept beside the rows.
    const DownloadItem::Summary& summaryAt(int row) const { return _summaries[static_cast<std::size_t>(row)]; }
    const Tally& tally() const { return _tally; }

    // The roles whose values come from the fields (the display role is the title), and back: the
    // fields behind the roles (every field for an empty list, which stands for all roles).
    static QList<int> rolesOf(DownloadFields fields);
    static DownloadFields fieldsOf(const QList<int>& roles);

signals:
    void countChanged();
    // Told after the rows hold the change.
    void tallyChanged();

private:
    void takeWholeList();
    void takeInsertedRow(int row);
    void takeChangedRow(int row, DownloadFields fields);
    void dropRow(int row);
    void summarizeAll();
    // Adds a row's summary to the tally (`sign` 1) or takes it away (-1).
    void tallyRow(const DownloadItem::Summary& summary, int sign);
    void tellTallyChange(const Tally& before);

    DownloadsNotifier& _downloads;
    QList<DownloadItem> _items;
    std::vector<DownloadItem::Summary> _summaries;  // one per row, in step with _items
    Tally _tally;                                   // of _summaries
};
