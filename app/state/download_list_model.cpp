/*
 * Serves DownloadsNotifier's list to views as a flat model with its own copy of the items, a
 * summary for each row and a running tally. Each notifier signal leads to one take or drop method,
 * which changes items, summaries and tally between the matching begin and end calls. Count and
 * tally signals follow once the rows are settled. The proxy model listens to the row signals and
 * reads items and summaries while they are being sent, so both must already agree by then.
 */
#include "state/download_list_model.h"

#include "state/download_library_filter.h"
#include "state/downloads_notifier.h"

#include <array>

namespace {

// Ties a role to its QML name and to the field its value comes from. roleNames(), rolesOf() and
// fieldsOf() all read this one table; data() has a switch of its own, so a new role needs an entry
// in both.
struct RoleField {
    int role;
    const char* name;
    DownloadField field;
};

using Model = DownloadListModel;

// The title stands here twice, so a changed title names both the display role and TitleRole.
constexpr std::array kRoleFields{
    RoleField{Qt::DisplayRole, "display", DownloadField::title},
    RoleField{Model::DownloadIdRole, "downloadId", DownloadField::id},
    RoleField{Model::UrlRole, "url", DownloadField::url},
    RoleField{Model::TitleRole, "title", DownloadField::title},
    RoleField{Model::ThumbnailRole, "thumbnail", DownloadField::thumbnail},
    RoleField{Model::StatusRole, "status", DownloadField::status},
    RoleField{Model::ProgressRole, "progress", DownloadField::progress},
    RoleField{Model::CurrentPhaseRole, "currentPhase", DownloadField::currentPhase},
    RoleField{Model::FilePathRole, "filePath", DownloadField::filePath},
    RoleField{Model::FileSizeRole, "fileSize", DownloadField::fileSize},
    RoleField{Model::ErrorMessageRole, "errorMessage", DownloadField::errorMessage},
    RoleField{Model::CreatedAtRole, "createdAt", DownloadField::createdAt},
    RoleField{Model::CompletedAtRole, "completedAt", DownloadField::completedAt},
    RoleField{Model::FormatIdRole, "formatId", DownloadField::formatId},
    RoleField{Model::VideoCodecRole, "videoCodec", DownloadField::videoCodec},
    RoleField{Model::AudioCodecRole, "audioCodec", DownloadField::audioCodec},
    RoleField{Model::FileExtensionRole, "fileExtension", DownloadField::fileExtension},
    RoleField{Model::QualityRole, "quality", DownloadField::quality},
    RoleField{Model::DownloadTypeRole, "downloadType", DownloadField::downloadType},
    RoleField{Model::FormatLabelRole, "formatLabel", DownloadField::formatLabel},
    RoleField{Model::SourceEngineRole, "sourceEngine", DownloadField::sourceEngine},
    RoleField{Model::CoverPathRole, "coverPath", DownloadField::coverPath},
    RoleField{Model::SubtitlePathsRole, "subtitlePaths", DownloadField::subtitlePaths},
    RoleField{Model::RelatedFilePathsRole, "relatedFilePaths", DownloadField::relatedFilePaths},
};

// Gives QML a text in every case, so a binding to a text property never receives undefined.
QVariant textOrEmpty(const std::optional<QString>& value) {
    return value.value_or(QString());
}

// An invalid QVariant keeps "not known" apart from a real value: a file size of 0 reads as 0, a
// missing one as undefined.
template <typename T>
QVariant valueOrUndefined(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

}  // namespace

// The list is copied and summed up before the signals are connected, so the first signal already
// finds items, summaries and tally in step.
DownloadListModel::DownloadListModel(DownloadsNotifier& downloads, QObject* parent)
    : QAbstractListModel(parent), _downloads(downloads), _items(downloads.items()) {
    summarizeAll();
    connect(&downloads, &DownloadsNotifier::listReset, this, &DownloadListModel::takeWholeList);
    connect(&downloads, &DownloadsNotifier::itemInserted, this, &DownloadListModel::takeInsertedRow);
    connect(&downloads, &DownloadsNotifier::itemChanged, this, &DownloadListModel::takeChangedRow);
    connect(&downloads, &DownloadsNotifier::itemRemoved, this, &DownloadListModel::dropRow);
}

int DownloadListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DownloadListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const DownloadItem& item = _items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return item.title();
    case DownloadIdRole: return valueOrUndefined(item.id());
    case UrlRole: return item.url();
    case ThumbnailRole: return textOrEmpty(item.thumbnail());
    case StatusRole: return QVariant::fromValue(item.status());
    case ProgressRole: return item.progress();
    case CurrentPhaseRole: return textOrEmpty(item.currentPhase());
    case FilePathRole: return textOrEmpty(item.filePath());
    case FileSizeRole: return valueOrUndefined(item.fileSize());
    case ErrorMessageRole: return textOrEmpty(item.errorMessage());
    case CreatedAtRole: return item.createdAt();
    case CompletedAtRole: return valueOrUndefined(item.completedAt());
    case FormatIdRole: return textOrEmpty(item.formatId());
    case VideoCodecRole: return textOrEmpty(item.videoCodec());
    case AudioCodecRole: return textOrEmpty(item.audioCodec());
    case FileExtensionRole: return textOrEmpty(item.fileExtension());
    case QualityRole: return textOrEmpty(item.quality());
    case DownloadTypeRole: return textOrEmpty(item.downloadType());
    case FormatLabelRole: return textOrEmpty(item.formatLabel());
    case SourceEngineRole: return textOrEmpty(item.sourceEngine());
    case CoverPathRole: return textOrEmpty(item.coverPath());
    case SubtitlePathsRole: return item.subtitlePaths();
    case RelatedFilePathsRole: return item.relatedFilePaths();
    default: return {};
    }
}

QHash<int, QByteArray> DownloadListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (const RoleField& entry : kRoleFields) {
        names.insert(entry.role, entry.name);
    }
    return names;
}

// Fields without a role add nothing, so the result can be empty. Such a result must not go into
// dataChanged, where an empty list means that every role changed.
QList<int> DownloadListModel::rolesOf(DownloadFields fields) {
    QList<int> roles;
    for (const RoleField& entry : kRoleFields) {
        if (fields.testFlag(entry.field)) {
            roles.append(entry.role);
        }
    }
    return roles;
}

DownloadFields DownloadListModel::fieldsOf(const QList<int>& roles) {
    // Follows Qt's rule for dataChanged, where no roles means all of them. ~0u sets every bit,
    // including those of fields that no role shows.
    if (roles.isEmpty()) {
        return DownloadFields::fromInt(~0u);
    }
    DownloadFields fields;
    for (const RoleField& entry : kRoleFields) {
        if (roles.contains(entry.role)) {
            fields |= entry.field;
        }
    }
    return fields;
}

// The old count and tally are kept aside so that, after the reset, only what really differs is
// announced.
void DownloadListModel::takeWholeList() {
    const int before = count();
    const Tally tallyBefore = _tally;
    beginResetModel();
    _items = _downloads.items();
    summarizeAll();
    endResetModel();
    if (count() != before) {
        emit countChanged();
    }
    tellTallyChange(tallyBefore);
}

// The notifier's list must already hold the new item at `row` when this runs, as the item is read
// from there.
void DownloadListModel::takeInsertedRow(int row) {
    const Tally tallyBefore = _tally;
    beginInsertRows({}, row, row);
    _items.insert(row, _downloads.items().at(row));
    // The summary goes in before endInsertRows(), which makes the proxy read the new row's item
    // and summary at once.
    _summaries.insert(_summaries.begin() + row, _items.at(row).summary());
    tallyRow(_summaries[static_cast<std::size_t>(row)], 1);
    endInsertRows();
    emit countChanged();
    tellTallyChange(tallyBefore);
}

void DownloadListModel::takeChangedRow(int row, DownloadFields fields) {
    const Tally tallyBefore = _tally;
    DownloadItem::Summary& summary = _summaries[static_cast<std::size_t>(row)];
    // `summary` refers to the stored entry, so its old values must leave the tally before they are
    // overwritten. When a download goes from downloading to completed, `all` drops by one and
    // returns, `active` ends one lower and `completed` one higher.
    tallyRow(summary, -1);
    _items[row] = _downloads.items().at(row);
    summary = _items.at(row).summary();
    tallyRow(summary, 1);
    if (const QList<int> roles = rolesOf(fields); !roles.isEmpty()) {  // empty: only fields no role shows
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, roles);
    }
    tellTallyChange(tallyBefore);
}

// Works from the model's own copy alone, so it does not matter that the notifier may no longer
// have the item.
void DownloadListModel::dropRow(int row) {
    const Tally tallyBefore = _tally;
    // Tells listeners while the row is still in place; the proxy uses that moment to hide it.
    beginRemoveRows({}, row, row);
    _items.removeAt(row);
    // Taken from the tally before the erase, while the summary can still be found at `row`.
    tallyRow(_summaries[static_cast<std::size_t>(row)], -1);
    _summaries.erase(_summaries.begin() + row);
    endRemoveRows();
    emit countChanged();
    tellTallyChange(tallyBefore);
}

// Starts over from _items, for the constructor and for a whole new list. It emits nothing; the
// caller announces the difference.
void DownloadListModel::summarizeAll() {
    _summaries.clear();
    _summaries.reserve(static_cast<std::size_t>(_items.size()));
    _tally = {};
    // as_const keeps the loop from detaching, and so copying, a list that may share its data with
    // the notifier's.
    for (const DownloadItem& item : std::as_const(_items)) {
        _summaries.push_back(item.summary());
        tallyRow(_summaries.back(), 1);
    }
}

// A row must be taken away with the same summary it was added with, or the sums drift. Failed and
// cancelled rows count in `all` alone, which is how attention() finds them: 5 rows, 2 active and 2
// completed leave 1.
void DownloadListModel::tallyRow(const DownloadItem::Summary& summary, int sign) {
    _tally.all += sign;
    if (DownloadLibrary::isActive(summary.status)) {
        _tally.active += sign;
    } else if (summary.status == DownloadStatus::completed) {
        _tally.completed += sign;
    }
    _tally.totalBytes += sign * summary.fileSize;
}

// A change that leaves status and size alone, such as mere progress, gives an equal tally and
// stays silent.
void DownloadListModel::tellTallyChange(const Tally& before) {
    if (_tally != before) {
        emit tallyChanged();
    }
}
