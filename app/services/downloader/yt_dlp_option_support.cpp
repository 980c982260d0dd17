#include "services/downloader/yt_dlp_option_support.h"

#include <QRegularExpression>

namespace YtDlpOptionSupport {

const QList<GatedOption>& gatedOptions() {
    static const QList<GatedOption> options{
        // Browser impersonation came with the networking rework.
        {QStringLiteral("--impersonate"), QDate(2024, 4, 9), 1},
        // The JavaScript runtimes for YouTube's challenges, and the solver scripts fetched from
        // outside, came together.
        {QStringLiteral("--js-runtimes"), QDate(2025, 11, 12), 1},
        {QStringLiteral("--no-js-runtimes"), QDate(2025, 11, 12), 0},
        {QStringLiteral("--remote-components"), QDate(2025, 11, 12), 1},
    };
    return options;
}

std::optional<QDate> releaseDate(const QString& version) {
    static const QRegularExpression dated(QStringLiteral(R"(^\s*(\d{4})\.(\d{1,2})\.(\d{1,2})(?:\D|$))"));
    const QRegularExpressionMatch match = dated.match(version);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

FittedArguments fitFor(const QStringList& args, const QString& version) {
    const std::optional<QDate> release = releaseDate(version);
    if (!release) {
        return {args, {}};
    }
    FittedArguments fitted;
    for (qsizetype index = 0; index < args.size(); ++index) {
        const QString& argument = args.at(index);
        const auto gated = std::find_if(gatedOptions().cbegin(), gatedOptions().cend(),
                                        [&argument](const GatedOption& option) { return option.name == argument; });
        if (gated == gatedOptions().cend() || *release >= gated->firstRelease) {
            fitted.args << argument;
            continue;
        }
        if (!fitted.leftOut.contains(gated->name)) {
            fitted.leftOut << gated->name;
        }
        index += gated->valueCount;
    }
    return fitted;
}

}  // namespace YtDlpOptionSupport
