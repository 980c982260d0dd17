// The application's folders form layers, and a lower layer never includes a higher one: the
// foundation (plain records and helpers, the logger), then the platform layer, the services, the
// application frame, the state holders and widgets, and last the screens and the start-up. This
// test reads every `#include "..."` line under app/ and names each one that goes up.

#include "app/source_lines.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct LayerRule {
    const char* prefix;
    int layer;
};

// The longest matching prefix decides; paths are relative to app/.
constexpr LayerRule kLayers[] = {
    {"shared/models/", 1},   {"shared/utils/", 1},     {"shared/log/", 1}, {"platform/", 2},
    {"services/", 3},        {"core/", 4},             {"state/", 5}, {"controls/", 5},
    {"features/", 6},        {"main/", 6},
};

std::optional<int> layerOf(const QString& path) {
    std::optional<int> found;
    qsizetype longest = -1;
    for (const LayerRule& rule : kLayers) {
        const QString prefix = QString::fromLatin1(rule.prefix);
        if (path.startsWith(prefix) && prefix.size() > longest) {
            longest = prefix.size();
            found = rule.layer;
        }
    }
    return found;
}

struct UpwardInclude {
    QString file;
    int line;
    QString included;
};

QList<UpwardInclude> upwardIncludes() {
    static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    QList<UpwardInclude> found;
    forEachAppSourceLine([&](const QString& file, int lineNumber, const QString& line) {
        const std::optional<int> ownLayer = layerOf(file);
        const QRegularExpressionMatch match = includeLine.match(line);
        if (!ownLayer || !match.hasMatch()) {
            return;
        }
        const std::optional<int> includedLayer = layerOf(match.captured(1));
        if (includedLayer && *includedLayer > *ownLayer) {
            found.append({file, lineNumber, match.captured(1)});
        }
    });
    return found;
}

TEST(IncludeLayers, NoFileIncludesAHigherLayer) {
    for (const UpwardInclude& include : upwardIncludes()) {
        ADD_FAILURE() << include.file.toStdString() << ":" << include.line << " includes "
                      << include.included.toStdString() << " from a higher layer";
    }
}

TEST(IncludeLayers, PathsFallIntoTheirLayers) {
    const struct {
        const char* path;
        std::optional<int> layer;
    } cases[] = {
        {"shared/models/download_item.h", 1}, {"shared/log/app_logger.h", 1},
        {"platform/tool_process.h", 2},       {"shared/log_extra/x.h", std::nullopt},
        {"services/database/x.h", 3},         {"core/theme/app_theme.h", 4},
        {"state/providers.h", 5},  {"features/home/home_view_model.h", 6},
        {"main/app_root.h", 6},               {"jarvel/quick_js_runtime2.h", std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(layerOf(QString::fromLatin1(testCase.path)), testCase.layer) << testCase.path;
    }
}

}  // namespace
