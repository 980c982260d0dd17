/*
 * Runs the process-wide log around one shared LogFileWriter and one atomic minimum level. The
 * level methods and toolOutput all go through write, which filters, takes the time, sanitises the
 * texts and passes the record to append as a JSON line. Session records skip write and therefore
 * the filter. The file must be opened by initialize first: until then the reading methods return
 * empty results and clear does nothing. Methods that read the file drain the writer beforehand, so
 * that records handed over earlier are in what they read.
 */
#include "shared/log/app_logger.h"

#include "shared/log/log_file_writer.h"
#include "shared/log/log_sanitizer.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/private_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <chrono>
#include <exception>

#include <qcoro/qcorofuture.h>

namespace {

// Atomic, so one thread can change the level while others test it in shouldLog without a lock.
std::atomic<LogLevel> currentLevelValue{LogLevel::warning};

// Built on the first call, which C++ makes safe across threads, so the writer does not depend on
// the order in which static objects are initialised.
LogFileWriter& writer() {
    static LogFileWriter instance(AppLogger::maxLogBytes);
    return instance;
}

// The whole log file as text; empty when there is none yet.
QString readLogText(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        // Unlike a missing file, one that exists but cannot be opened is reported to the caller.
        throw FileSystemError(file.errorString());
    }
    return QString::fromUtf8(file.readAll());
}

// The current local time with its sub-millisecond part.
std::pair<QDateTime, int> now() {
    // Both parts come from a single clock reading, so they belong together: 1234567 µs gives 1234
    // ms and a remainder of 567.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    return {QDateTime::fromMSecsSinceEpoch(micros / 1000), static_cast<int>(micros % 1000)};
}

QString sanitized(const QString& text) {
    return LogSanitizer::text(text.trimmed());
}

}  // namespace

// Nothing is awaited here; co_return is what makes the function a coroutine.
QCoro::Task<> AppLogger::initialize() {
    try {
        // The log can name accounts, folders and links: the data folder and the log folder are
        // the user's alone, even when an older version made them open to others.
        const QDir data(PrivateFiles::ensureFolder(AppFolders::appDataFolder()));
        const QString folder = PrivateFiles::ensureFolder(data.filePath(QStringLiteral("logs")));
        writer().open(QDir(folder).filePath(QStringLiteral("app_log.txt")));
        // Goes straight to append, because a session record has no level and must appear even when
        // the minimum level would hold back ordinary messages.
        append(sessionRecord(QStringLiteral("Application started")));
    } catch (const std::exception& e) {
        qDebug().noquote() << "Failed to initialize logger:" << e.what();
    }
    co_return;
}

// The `{}` arguments are null strings, which write stores as absent fields.
void AppLogger::trace(const QString& message) {
    write(LogLevel::trace, message, {}, {});
}

void AppLogger::debug(const QString& message, const QString& error, const QString& stackTrace) {
    write(LogLevel::debug, message, error, stackTrace);
}

void AppLogger::info(const QString& message, const QString& error) {
    write(LogLevel::info, message, error, {});
}

void AppLogger::warning(const QString& message, const QString& error, const QString& stackTrace) {
    write(LogLevel::warning, message, error, stackTrace);
}

void AppLogger::error(const QString& message, const QString& error, const QString& stackTrace) {
    write(LogLevel::error, message, error, stackTrace);
}

QString AppLogger::describe(const std::exception& exception) {
    return LogSanitizer::text(QString::fromUtf8(exception.what()));
}

// Rethrowing is the way to reach the object behind the pointer. A null pointer gives an empty
// text, and something not derived from std::exception gives "unknown error".
QString AppLogger::describe(const std::exception_ptr& exception) {
    try {
        if (exception) {
            std::rethrow_exception(exception);
        }
    } catch (const std::exception& e) {
        return describe(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    return {};
}

void AppLogger::toolOutput(const QString& source, const QString& line, LogLevel defaultLevel) {
    const QString text = line.trimmed();
    if (text.isEmpty()) {
        return;
    }
    // The level is read from the bare line, before the source is put in front, since both patterns
    // are anchored at the start of the text.
    write(levelForToolOutput(text, defaultLevel), source + QStringLiteral(": ") + text, {}, {});
}

// The bracketed form is tried first: in "[info] error count 0" the second pattern would skip
// "[info]" as a tag and report an error. That second pattern handles "[download] WARNING: slow",
// which gives warning. The closing word boundary keeps "errors found" from counting as an error.
LogLevel AppLogger::levelForToolOutput(const QString& line, LogLevel defaultLevel) {
    static const QRegularExpression bracketedLevel(
        QStringLiteral(R"(^\[(trace|debug|info|warning|warn|error|fatal)\])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression taggedLevel(
        QStringLiteral(R"(^(?:\[[^\]]+\]\s*)*(trace|debug|info|warning|warn|error|fatal)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leadingSpace(QStringLiteral(R"(^\s+)"));

    const QString text = QString(line).remove(leadingSpace);
    QRegularExpressionMatch match = bracketedLevel.match(text);
    if (!match.hasMatch()) {
        match = taggedLevel.match(text);
    }
    if (!match.hasMatch()) {
        return defaultLevel;
    }
    const QString word = match.captured(1).toLower();
    if (word == QStringLiteral("warn")) {
        return LogLevel::warning;
    }
    return logLevelFromName(word).value_or(defaultLevel);
}

// The comparison includes the level itself and relies on LogLevel's values rising with severity,
// so a reordered enum would change what is logged.
bool AppLogger::shouldLog(LogLevel level) {
    return static_cast<int>(level) >= static_cast<int>(currentLevelValue.load());
}

LogLevel AppLogger::currentLevel() {
    return currentLevelValue.load();
}

void AppLogger::setCurrentLevel(LogLevel level) {
    currentLevelValue.store(level);
}

QCoro::Task<QString> AppLogger::getLogContent() {
    if (!writer().isOpen()) {
        co_return QString();
    }
    writer().drain();
    co_return readLogText(writer().path());
}

QCoro::Task<QList<AppLogEntry>> AppLogger::getLogEntries() {
    if (!writer().isOpen()) {
        co_return QList<AppLogEntry>();
    }
    writer().drain();
    // A long log takes a while to read and parse: a worker does it while the interface draws on.
    struct Outcome {
        QList<AppLogEntry> entries;
        // Carries a failure out of the worker as it was thrown, so the awaiting caller sees the
        // original exception type.
        std::exception_ptr failure;
    };
    // The path is copied into the lambda on the calling thread, so the worker reads only the file
    // and does not touch the writer.
    QFuture<Outcome> parsing = QtConcurrent::run([path = writer().path()] {
        Outcome outcome;
        try {
            outcome.entries = AppLogEntry::parseContent(readLogText(path));
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    Outcome outcome = co_await parsing;
    if (outcome.failure) {
        std::rethrow_exception(outcome.failure);
    }
    co_return std::move(outcome.entries);
}

QCoro::Task<std::optional<QString>> AppLogger::getLogFilePath() {
    if (!writer().isOpen()) {
        co_return std::nullopt;
    }
    co_return writer().path();
}

QCoro::Task<> AppLogger::clear() {
    if (writer().isOpen()) {
        writer().truncate(sessionRecord(QStringLiteral("Logs cleared")).toLine() + '\n');
        // Waits for the writer, so the emptied file is on disk when the task completes.
        writer().drain();
    }
    co_return;
}

void AppLogger::close() {
    writer().close();
}

void AppLogger::flush() {
    writer().drain();
}

void AppLogger::write(LogLevel level, const QString& message, const QString& error, const QString& stackTrace) {
    // Tested first, so a message below the minimum level costs neither a clock reading nor
    // sanitising.
    if (!shouldLog(level)) {
        return;
    }
    const auto [timestamp, micros] = now();
    auto optionalSanitized = [](const QString& text) -> std::optional<QString> {
        // Null means that the caller gave no text; an empty text stays present in the entry,
        // though toLine leaves out both.
        if (text.isNull()) {
            return std::nullopt;
        }
        return sanitized(text);
    };
    append(AppLogEntry(timestamp, level, sanitized(message), optionalSanitized(error), optionalSanitized(stackTrace))
               .withMicroseconds(micros));
}

void AppLogger::append(const AppLogEntry& entry) {
    // The newline ends the record; parseContent splits on it.
    writer().append(entry.toLine() + '\n');
}

AppLogEntry AppLogger::sessionRecord(const QString& message) {
    const auto [timestamp, micros] = now();
    return AppLogEntry(timestamp, std::nullopt, message, std::nullopt, std::nullopt, true).withMicroseconds(micros);
}
