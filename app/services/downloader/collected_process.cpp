/*
 * Runs a tool to its end and returns its exit code and decoded output, through two overloads of
 * which the first only wraps its time limit in bounds for the second. A failed start or a timeout
 * reaches the caller as PlainException; other exceptions pass through unchanged.
 */
#include "services/downloader/collected_process.h"

#include "platform/tool_process.h"
#include "services/downloader/engine_exceptions.h"
#include "shared/utils/app_errors.h"

QCoro::Task<CollectedOutput> runCollected(QString program, QStringList arguments,
                                          std::optional<QProcessEnvironment> environment,
                                          std::optional<std::chrono::milliseconds> limit) {
    const ToolProcess::Bounds bounds{limit, std::nullopt, nullptr};
    co_return co_await runCollected(std::move(program), std::move(arguments), std::move(environment), bounds);
}

QCoro::Task<CollectedOutput> runCollected(QString program, QStringList arguments,
                                          std::optional<QProcessEnvironment> environment, ToolProcess::Bounds bounds) {
    std::optional<ToolProcess::Result> result;
    QString failure;
    try {
        result = co_await ToolProcess::run(program, arguments, bounds, environment);
    } catch (const ProcessError& e) {
        failure = program + QStringLiteral(" could not be started: ") + e.reason();
    } catch (const TimeoutError& e) {
        failure = e.message();
    }
    // The handlers leave only a text, and the throw happens here, once the caught exception is
    // done with; an empty result means one of them ran.
    if (!result) {
        throw PlainException(failure);
    }
    // A non-zero exit code is no failure here, so callers must check it.
    CollectedOutput output;
    output.exitCode = result->exitCode;
    output.standardOutput = QString::fromLocal8Bit(result->standardOutput);
    output.standardError = QString::fromLocal8Bit(result->standardError);
    co_return output;
}
