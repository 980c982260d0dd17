// The folders of app/ are layers, lowest first: the foundation (shared/: records, helpers, the
// log), the platform layer, the services, the application frame (core/), the state holders, the
// controls, the features and last main/. This test reads every source under app/ and names each
// place that breaks the rules docs/architecture.md states:
// - a file in a folder no layer names;
// - an include, in quotes or angle brackets, that goes up a layer (a path relative to the
//   including file counts where it leads), or that names a file of another folder by its bare
//   name (which only works through an include path and hides where the file lives);
// - an include from one feature into another;
// - `X::instance()` under features/ or controls/ (they receive what they use by name), and
//   under core/, services/ or state/ outside X's own files for any X but the application frame's
//   singletons (they receive their collaborators from the composition root);
// - QML using a QML type that a higher layer defines (a feature may read the composition root,
//   `Providers`, to hand its view model what it names), or a feature's QML using a type of
//   another feature.
// Each rule is also run over a small planted tree, so that a rule that stops finding anything
// fails here too.

#include "support/qt_printing.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct SourceFile {
    QString path;  // relative to app/
    QString text;
};

struct LayerRule {
    const char* prefix;
    int layer;
};

// The longest matching prefix decides; paths are relative to app/.
constexpr LayerRule kLayers[] = {
    {"shared/models/", 1}, {"shared/utils/", 1}, {"shared/log/", 1}, {"platform/", 2}, {"services/", 3},
    {"core/", 4},          {"state/", 5},        {"controls/", 6},   {"features/", 7}, {"main/", 8},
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

// "features/home" for any file below app/features/home/, else nothing.
std::optional<QString> featureOf(const QString& path) {
    const QStringList parts = path.split(u'/');
    if (parts.size() < 3 || parts.first() != QLatin1String("features")) {
        return std::nullopt;
    }
    return parts.at(0) + u'/' + parts.at(1);
}

QString folderOf(const QString& path) {
    return QFileInfo(path).path();
}

bool isCpp(const QString& path) {
    return path.endsWith(QLatin1String(".h")) || path.endsWith(QLatin1String(".cpp"));
}

bool isQml(const QString& path) {
    return path.endsWith(QLatin1String(".qml"));
}

// Calls `visit(lineNumber, line)` for each line of a file, with `//` comments removed.
template <typename Visit>
void forEachCodeLine(const SourceFile& file, Visit visit) {
    const QStringList lines = file.text.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines.at(index);
        const qsizetype comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0 && !line.left(comment).contains(u'"')) {
            line.truncate(comment);
        }
        visit(int(index + 1), line);
    }
}

QString place(const SourceFile& file, int line) {
    return QStringLiteral("%1:%2").arg(file.path).arg(line);
}

void checkFolders(const QList<SourceFile>& files, QStringList& found) {
    for (const SourceFile& file : files) {
        if (!layerOf(file.path)) {
            found << file.path + QStringLiteral(": lies in a folder no layer names");
        }
    }
}

// The file an include names, relative to app/: a path that starts at the including file's folder
// ("./", "../") is followed from there; any other is read from app/, as the include path does.
QString includedPath(const SourceFile& file, const QString& written) {
    if (written.startsWith(QLatin1String("./")) || written.startsWith(QLatin1String("../"))) {
        return QDir::cleanPath(folderOf(file.path) + u'/' + written);
    }
    return written;
}

void checkIncludes(const QList<SourceFile>& files, QStringList& found) {
    static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re"));
    QHash<QString, QStringList> foldersOfName;
    for (const SourceFile& file : files) {
        foldersOfName[QFileInfo(file.path).fileName()] << folderOf(file.path);
    }
    for (const SourceFile& file : files) {
        if (!isCpp(file.path)) {
            continue;
        }
        const std::optional<int> ownLayer = layerOf(file.path);
        const std::optional<QString> ownFeature = featureOf(file.path);
        forEachCodeLine(file, [&](int lineNumber, const QString& line) {
            const QRegularExpressionMatch match = includeLine.match(line);
            if (!match.hasMatch()) {
                return;
            }
            const QString written = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
            const QString included = includedPath(file, written);
            if (!included.contains(u'/')) {
                // Only a file of our own tree counts: generated headers have no folder here.
                const QStringList folders = foldersOfName.value(included);
                if (!folders.isEmpty() && !folders.contains(folderOf(file.path))) {
                    found << place(file, lineNumber) + QStringLiteral(": includes %1 by its bare name from %2")
                                                           .arg(included, folders.first());
                }
                return;
            }
            const QString named = written == included ? included : QStringLiteral("%1 (%2)").arg(written, included);
            const std::optional<int> includedLayer = layerOf(included);
            if (ownLayer && includedLayer && *includedLayer > *ownLayer) {
                found << place(file, lineNumber) + QStringLiteral(": includes %1 from a higher layer").arg(named);
            }
            const std::optional<QString> includedFeature = featureOf(included);
            if (ownFeature && includedFeature && *ownFeature != *includedFeature) {
                found << place(file, lineNumber) + QStringLiteral(": includes %1 from another feature").arg(named);
            }
        });
    }
}

// Every class and struct our own headers declare, with the header that declares it (a forward
// declaration declares nothing).
QHash<QString, QString> appClasses(const QList<SourceFile>& files) {
    static const QRegularExpression classLine(QStringLiteral(R"re(^\s*(?:class|struct)\s+(\w+)\b(?!\s*;))re"));
    QHash<QString, QString> headers;
    for (const SourceFile& file : files) {
        if (file.path.endsWith(QLatin1String(".h"))) {
            forEachCodeLine(file, [&](int, const QString& line) {
                if (const QRegularExpressionMatch match = classLine.match(line); match.hasMatch()) {
                    headers.insert(match.captured(1), file.path);
                }
            });
        }
    }
    return headers;
}

QString withoutExtension(const QString& path) {
    return path.left(path.lastIndexOf(u'.'));
}

// A process-wide object of ours reached by name; Qt's own (the application object) is not ours.
// Features and controls reach none; the application frame, services and state holders reach none
// but their own and the application frame's singletons (theme, localization), which QML shares
// with them.
void checkInstanceCalls(const QList<SourceFile>& files, QStringList& found) {
    static const QRegularExpression call(QStringLiteral(R"re(\b(\w+)::instance\s*\(\s*\))re"));
    // The definition of a class's own instance(): a return type in front, a body after.
    static const QRegularExpression definition(QStringLiteral(R"re(^\S.*\b\w+::instance\s*\(\s*\)\s*\{)re"));
    const QHash<QString, QString> ours = appClasses(files);
    for (const SourceFile& file : files) {
        const QString path = file.path;
        const bool receivesByName =
            path.startsWith(QLatin1String("features/")) || path.startsWith(QLatin1String("controls/"));
        const bool receivesFromRoot = path.startsWith(QLatin1String("core/")) ||
                                      path.startsWith(QLatin1String("services/")) ||
                                      path.startsWith(QLatin1String("state/"));
        if (!isCpp(path) || !(receivesByName || receivesFromRoot)) {
            continue;
        }
        forEachCodeLine(file, [&](int lineNumber, const QString& line) {
            const QRegularExpressionMatch match = call.match(line);
            if (!match.hasMatch() || !ours.contains(match.captured(1)) || definition.match(line).hasMatch()) {
                return;
            }
            const QString header = ours.value(match.captured(1));
            if (receivesFromRoot &&
                (header.startsWith(QLatin1String("core/")) || withoutExtension(header) == withoutExtension(path))) {
                return;
            }
            found << place(file, lineNumber) + QStringLiteral(": reaches %1::instance()").arg(match.captured(1));
        });
    }
}

// QML type name -> the folder that defines it: a QML file by its name, a C++ class by
// QML_ELEMENT (the class named before it) or QML_NAMED_ELEMENT(Name).
QHash<QString, QString> qmlTypeFolders(const QList<SourceFile>& files) {
    static const QRegularExpression classLine(QStringLiteral(R"re(^\s*(?:class|struct)\s+(\w+))re"));
    static const QRegularExpression namedElement(QStringLiteral(R"re(\bQML_NAMED_ELEMENT\((\w+)\))re"));
    static const QRegularExpression element(QStringLiteral(R"re(^\s*QML_ELEMENT\b)re"));
    QHash<QString, QString> folders;
    for (const SourceFile& file : files) {
        if (isQml(file.path)) {
            folders.insert(QFileInfo(file.path).completeBaseName(), folderOf(file.path));
            continue;
        }
        if (!file.path.endsWith(QLatin1String(".h"))) {
            continue;
        }
        QString lastClass;
        forEachCodeLine(file, [&](int, const QString& line) {
            if (const QRegularExpressionMatch match = classLine.match(line); match.hasMatch()) {
                lastClass = match.captured(1);
            } else if (const QRegularExpressionMatch named = namedElement.match(line); named.hasMatch()) {
                folders.insert(named.captured(1), folderOf(file.path));
            } else if (element.match(line).hasMatch() && !lastClass.isEmpty()) {
                folders.insert(lastClass, folderOf(file.path));
            }
        });
    }
    return folders;
}

const QString kRootSingleton = QStringLiteral("Providers");

void checkQmlTypes(const QList<SourceFile>& files, QStringList& found) {
    // A type is used where an object of it is declared ("Name {"), where its attached
    // properties, enumerations or singleton members are read ("Name."), and where a property is
    // declared of it ("property Name x", "property list<Name> x").
    static const QRegularExpression use(
        QStringLiteral(R"re((?<![\w.])([A-Z]\w*)\s*(?:\{|\.)|\bproperty\s+(?:list\s*<\s*)?([A-Z]\w*))re"));
    const QHash<QString, QString> folders = qmlTypeFolders(files);
    for (const SourceFile& file : files) {
        const std::optional<int> ownLayer = layerOf(file.path);
        const std::optional<QString> ownFeature = featureOf(file.path);
        if (!isQml(file.path) || !ownLayer) {
            continue;
        }
        forEachCodeLine(file, [&](int lineNumber, const QString& line) {
            QRegularExpressionMatchIterator uses = use.globalMatch(line);
            while (uses.hasNext()) {
                const QRegularExpressionMatch match = uses.next();
                const QString type = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
                const auto folder = folders.constFind(type);
                if (folder == folders.constEnd()) {
                    continue;
                }
                const std::optional<int> typeLayer = layerOf(*folder + u'/');
                const std::optional<QString> typeFeature = featureOf(*folder + u'/');
                // The composition root's face in QML, from which a page hands its view model the
                // holders and services it names.
                const bool rootForAFeature = ownFeature && type == kRootSingleton;
                const bool fromAbove = typeLayer && *typeLayer > *ownLayer && !rootForAFeature;
                if (fromAbove || (ownFeature && typeFeature && *typeFeature != *ownFeature)) {
                    found << place(file, lineNumber) + QStringLiteral(": uses %1 from %2").arg(type, *folder);
                }
            }
        });
    }
}

QStringList violations(const QList<SourceFile>& files) {
    QStringList found;
    checkFolders(files, found);
    checkIncludes(files, found);
    checkInstanceCalls(files, found);
    checkQmlTypes(files, found);
    return found;
}

QList<SourceFile> appSources() {
    const QString root = QStringLiteral(TAVRANE_SOURCE_DIR "/app");
    const QDir base(root);
    QList<SourceFile> files;
    QDirIterator entries(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        files.append({base.relativeFilePath(path), QString::fromUtf8(file.readAll())});
    }
    return files;
}

TEST(IncludeLayers, TheApplicationKeepsItsLayers) {
    const QList<SourceFile> files = appSources();
    ASSERT_GT(files.size(), 100);
    const QStringList found = violations(files);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(IncludeLayers, PathsFallIntoTheirLayers) {
    const struct {
        const char* path;
        std::optional<int> layer;
    } cases[] = {
        {"shared/models/download_item.h", 1},
        {"shared/log/app_logger.h", 1},
        {"shared/log_extra/x.h", std::nullopt},
        {"platform/tool_process.h", 2},
        {"services/database/x.h", 3},
        {"core/theme/app_theme.h", 4},
        {"state/providers.h", 5},
        {"controls/AppButton.qml", 6},
        {"features/home/home_view_model.h", 7},
        {"main/app_composition.h", 8},
        {"widgets/x.h", std::nullopt},
        {"jarvel/quick_js_runtime2.h", std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(layerOf(QString::fromLatin1(testCase.path)), testCase.layer) << testCase.path;
    }
}

// One planted file per kind of violation, beside files that keep the rules; each violation is
// found, at its line, and nothing else is.
TEST(IncludeLayers, EachKindOfViolationIsFound) {
    const QList<SourceFile> tree{
        {u"services/x/good.h"_s, u"#include \"shared/utils/folders.h\"\n#include \"good_part.h\"\n"_s},
        {u"services/x/good_part.h"_s, u"#pragma once\n"_s},
        {u"shared/utils/folders.h"_s, u"#pragma once\n"_s},
        {u"widgets/stray.h"_s, u"#pragma once\n"_s},
        {u"services/x/up.cpp"_s, u"#include \"services/x/good.h\"\n#include \"state/holder.h\"\n"_s},
        {u"state/holder.h"_s, u"#pragma once\nclass Holder {\n    QML_ELEMENT\n};\n"_s},
        {u"core/y/bare.cpp"_s, u"#include \"app_build_info.h\"\n#include \"good_part.h\"\n"_s},
        {u"features/home/home.cpp"_s,
         u"#include \"features/home/home.h\"\n#include \"features/logs/logs.h\"\n#include \"main/root.h\"\n"_s},
        {u"features/home/home.h"_s, u"#pragma once\nclass Home {\n    QML_ELEMENT\n};\n"_s},
        {u"features/logs/logs.h"_s, u"#pragma once\nclass Logs {\n    QML_NAMED_ELEMENT(LogsModel)\n};\n"_s},
        {u"controls/center.cpp"_s,
         u"Center* Center::instance() {\n    return nullptr;\n}\n// Service::instance() in a comment\n"
         u"void f() { Service::instance().run(); }\nvoid g() { QCoreApplication::instance(); }\n"_s},
        {u"services/s/service.h"_s, u"#pragma once\nclass Service {};\n"_s},
        {u"services/s/service.cpp"_s, u"void Service::ready() {\n    Service::instance().run();\n}\n"_s},
        {u"core/theme/theme.h"_s, u"#pragma once\nclass Theme {};\n"_s},
        {u"state/holder.cpp"_s,
         u"void Holder::show() {\n    Theme::instance()->show();\n    Service::instance().run();\n}\n"_s},
        {u"features/home/HomePage.qml"_s,
         u"Item {\n    Home {}\n    Holder {}\n    LogsPage {}\n    LogsModel.x\n    Scaffold {}\n    // LogsPage {}\n    Providers.downloads\n}\n"_s},
        {u"main/root.h"_s, u"#pragma once\nclass Root {\n    QML_NAMED_ELEMENT(Providers)\n};\n"_s},
        {u"features/logs/LogsPage.qml"_s, u"Item {\n    Logs.level\n}\n"_s},
        {u"main/scaffold/Scaffold.qml"_s, u"Item {}\n"_s},
    };
    const QStringList expected{
        u"widgets/stray.h: lies in a folder no layer names"_s,
        u"services/x/up.cpp:2: includes state/holder.h from a higher layer"_s,
        u"core/y/bare.cpp:2: includes good_part.h by its bare name from services/x"_s,
        u"features/home/home.cpp:2: includes features/logs/logs.h from another feature"_s,
        u"features/home/home.cpp:3: includes main/root.h from a higher layer"_s,
        u"controls/center.cpp:5: reaches Service::instance()"_s,
        u"state/holder.cpp:3: reaches Service::instance()"_s,
        u"features/home/HomePage.qml:4: uses LogsPage from features/logs"_s,
        u"features/home/HomePage.qml:5: uses LogsModel from features/logs"_s,
        u"features/home/HomePage.qml:6: uses Scaffold from main/scaffold"_s,
    };
    EXPECT_EQ(violations(tree), expected);
}

// Ways around the rules that once went unseen, each planted on its own beside the files it names,
// and each with a neighbour that keeps the rules: the planted one is reported, the neighbour not.
TEST(IncludeLayers, EachWayAroundTheRulesIsReported) {
    const QList<SourceFile> defined{
        {u"state/holder.h"_s, u"#pragma once\nclass Holder {\n    QML_ELEMENT\n};\n"_s},
        {u"shared/utils/folders.h"_s, u"#pragma once\n"_s},
        {u"features/logs/LogsPage.qml"_s, u"Item {}\n"_s},
        {u"main/window/WindowFrame.qml"_s, u"Item {}\n"_s},
        {u"main/root.h"_s, u"#pragma once\nclass Root {\n    QML_NAMED_ELEMENT(Providers)\n};\n"_s},
        {u"core/theme/theme.h"_s, u"#pragma once\nclass Theme {};\n"_s},
        {u"services/s/service.h"_s, u"#pragma once\nclass Service {};\n"_s},
    };
    const struct {
        const char* what;
        SourceFile planted;
        const char* expected;  // nullptr: nothing is reported
    } cases[] = {
        {"an include in angle brackets",
         {u"services/x/up.cpp"_s, u"#include <QDir>\n#include <state/holder.h>\n"_s},
         "services/x/up.cpp:2: includes state/holder.h from a higher layer"},
        {"an include in angle brackets of a lower layer",
         {u"state/down.cpp"_s, u"#include <shared/utils/folders.h>\n"_s},
         nullptr},
        {"a relative include",
         {u"services/x/up.cpp"_s, u"#include \"../../state/holder.h\"\n"_s},
         "services/x/up.cpp:1: includes ../../state/holder.h (state/holder.h) from a higher layer"},
        {"a relative include of a lower layer",
         {u"state/down.cpp"_s, u"#include \"../shared/utils/folders.h\"\n"_s},
         nullptr},
        {"a feature's QML type in a control",
         {u"controls/Card.qml"_s, u"Item {\n    LogsPage {}\n}\n"_s},
         "controls/Card.qml:2: uses LogsPage from features/logs"},
        {"a feature's QML type as a control's property",
         {u"controls/Card.qml"_s, u"Item {\n    property LogsPage page\n}\n"_s},
         "controls/Card.qml:2: uses LogsPage from features/logs"},
        {"the composition root in a control",
         {u"controls/Card.qml"_s, u"Item {\n    x: Providers.router.x\n}\n"_s},
         "controls/Card.qml:2: uses Providers from main"},
        {"the composition root in a feature",
         {u"features/home/HomePage.qml"_s, u"Item {\n    x: Providers.router.x\n}\n"_s},
         nullptr},
        {"a state type in a control", {u"controls/Card.qml"_s, u"Item {\n    Holder {}\n}\n"_s}, nullptr},
        {"main's QML type in the application frame",
         {u"core/navigation/Frame.qml"_s, u"Item {\n    WindowFrame {}\n}\n"_s},
         "core/navigation/Frame.qml:2: uses WindowFrame from main/window"},
        {"a singleton accessor in the application frame",
         {u"core/navigation/router.cpp"_s,
          u"void Router::go() {\n    Theme::instance()->x();\n    Service::instance().run();\n}\n"_s},
         "core/navigation/router.cpp:3: reaches Service::instance()"},
    };
    for (const auto& testCase : cases) {
        QList<SourceFile> tree = defined;
        tree.append(testCase.planted);
        const QStringList expected =
            testCase.expected ? QStringList{QString::fromUtf8(testCase.expected)} : QStringList{};
        EXPECT_EQ(violations(tree), expected) << testCase.what;
    }
}

}  // namespace
