/*
 * Loads the log through a replaceable reader into `_all`, over which `_filtered` applies the level
 * and the query. The proxy's change signals drive the counts, and these drive the summary. Copying
 * walks the filtered rows back to their source records, so the text holds just what is visible.
 * Clearing empties the log and then takes the same path as a reload.
 */
#include "features/logs/logs_viewer_view_model.h"

#include "shared/log/app_logger.h"
#include "shared/utils/followed_source.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

LogsViewerViewModel::LogsViewerViewModel(QObject* parent)
    : LogsViewerViewModel([] { return AppLogger::getLogEntries(); }, parent) {}

// `_filtered` takes the address of `_all`, which therefore has to stay declared before it.
LogsViewerViewModel::LogsViewerViewModel(Reader reader, QObject* parent)
    : QObject(parent), _reader(std::move(reader)), _filtered(&_all) {
    // A changed filter shows up as rows inserted or removed, a new load as a model reset. The
    // reset also refreshes `totalCount`, which shares this signal.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(&_filtered, signal, this, &LogsViewerViewModel::visibleCountChanged);
    }
    connect(&_filtered, &QAbstractItemModel::modelReset, this, &LogsViewerViewModel::visibleCountChanged);
    connect(&_filtered, &QAbstractItemModel::layoutChanged, this, &LogsViewerViewModel::visibleCountChanged);
    connect(this, &LogsViewerViewModel::visibleCountChanged, this, &LogsViewerViewModel::summaryChanged);
    // Started without waiting; `_loading` is true from the start, so the page shows loading at
    // once.
    loadLogs();
}

void LogsViewerViewModel::setLoading(bool loading) {
    if (_loading != loading) {
        _loading = loading;
        emit loadingChanged();
    }
}

void LogsViewerViewModel::setLevelFilter(int level) {
    // A value outside the levels means every record: 99 and -5 both become -1.
    const int bounded = level >= 0 && level <= int(LogLevel::fatal) ? level : -1;
    if (bounded != _filtered.levelFilter()) {
        _filtered.setLevelFilter(bounded);
        emit levelFilterChanged();
    }
}

void LogsViewerViewModel::setQuery(const QString& query) {
    // The text is kept as typed, so a trailing space is announced to the page though the filter,
    // which trims it, stays as it was.
    if (_query != query) {
        _query = query;
        _filtered.setQuery(query);
        emit queryChanged();
    }
}

// A new holder and a new level both matter only to the summary, and `logLevel` itself notifies
// through `summaryChanged`.
void LogsViewerViewModel::setLogLevel(LogLevelNotifier* holder) {
    followSourceSignal(_logLevel, holder, this, &LogLevelNotifier::changed, nullptr,
                       &LogsViewerViewModel::summaryChanged);
}

// The level comes from the logger, not from the followed holder, which only tells when to read it
// again.
QString LogsViewerViewModel::summary() const {
    return QStringLiteral("Recording ") + logLevelName(AppLogger::currentLevel()).toUpper() +
           QStringLiteral(" and more severe events • ") + QString::number(visibleCount()) + QStringLiteral(" visible");
}

QCoro::Task<> LogsViewerViewModel::loadLogs() {
    QPointer<LogsViewerViewModel> self(this);
    setLoading(true);
    QList<AppLogEntry> entries;
    try {
        entries = co_await _reader();
    } catch (const std::exception& e) {
        // A failed read becomes a single record of level error, so the reason appears in the list
        // in place of the log.
        entries = {AppLogEntry(QDateTime::currentDateTime(), LogLevel::error, QStringLiteral("Failed to load logs"),
                               AppLogger::describe(e))};
    }
    // The viewer may have been closed during the read.
    if (!self) {
        co_return;
    }
    // The rows are in place before loading ends, so the page doesn't show an empty list in
    // between.
    _all.setEntries(entries);
    setLoading(false);
    emit loaded();
}

// A session marker has no level and starts with "[time] [SESSION]".
QString LogsViewerViewModel::humanReadable(const AppLogEntry& entry) {
    QStringList lines{QLatin1Char('[') + LogEntryListModel::formattedTime(entry) + QStringLiteral("] [") +
                      (entry.level() ? logLevelName(*entry.level()).toUpper() : QStringLiteral("SESSION")) +
                      QStringLiteral("] ") + entry.message()};
    if (entry.error() && !entry.error()->isEmpty()) {
        lines << QStringLiteral("Error: ") + *entry.error();
    }
    if (entry.stackTrace() && !entry.stackTrace()->isEmpty()) {
        lines << *entry.stackTrace();
    }
    return lines.join(QLatin1Char('\n'));
}

QString LogsViewerViewModel::visibleText() const {
    QStringList records;
    // Rows run newest first, so going from the last to the first gives the oldest first. Rows of
    // the filter differ from those of `_all`: with only record 5 visible, filter row 0 maps to
    // source row 5.
    for (int row = _filtered.rowCount() - 1; row >= 0; --row) {
        records << humanReadable(_all.entry(_filtered.mapToSource(_filtered.index(row, 0)).row()));
    }
    return records.join(QStringLiteral("\n\n"));
}

void LogsViewerViewModel::copyVisible() {
    // With nothing visible the clipboard keeps what it had.
    if (visibleCount() == 0) {
        return;
    }
    QGuiApplication::clipboard()->setText(visibleText());
    emit notice(QStringLiteral("Visible log events copied."), QStringLiteral("Application logs"),
                AppNotificationKind::success);
}

QCoro::Task<> LogsViewerViewModel::clearLogs() {
    QPointer<LogsViewerViewModel> self(this);
    co_await AppLogger::clear();
    // The log is cleared even if the viewer closes meanwhile; only the reload is dropped.
    if (self) {
        co_await loadLogs();
    }
}
