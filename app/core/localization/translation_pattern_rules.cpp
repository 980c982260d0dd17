#include "core/localization/translation_pattern_rules.h"

#include "core/localization/translation_tables.h"
#include "shared/log/app_logger.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace translation_pattern_rules {

namespace {

// One output per language, in column order. An output holds the markers ⟨1⟩, ⟨2⟩, ⟨3⟩, ... (the
// captures as matched), ⟨1t⟩, ⟨2t⟩, ... (a capture translated), ⟨a⟩ (the first capture replaced by
// its entry in the action table) and ⟨m⟩ (the first capture, a month, in the language). A rule
// with two outputs per language picks the second when its second capture is "available".
struct Rule {
    bool isPattern = false;
    QString matcher;
    std::array<QStringList, 7> outputs;
};

using WordTable = QHash<QString, std::array<QString, 7>>;

// The data file: "rules" in the order they are tried, each with its "text" (matched whole) or
// "pattern" (a regular expression) and one output per language, or a pair of them; "actions" and
// "months" give the words the markers ⟨a⟩ and ⟨m⟩ stand for.
struct RuleData {
    QList<Rule> rules;
    WordTable actions;
    WordTable months;
};

const QString kDataFile = u":/translations/pattern_rules.json"_s;

WordTable readWords(const QJsonObject& object) {
    WordTable table;
    for (auto entry = object.constBegin(); entry != object.constEnd(); ++entry) {
        const QJsonObject languages = entry.value().toObject();
        std::array<QString, 7> words;
        for (std::size_t column = 0; column < words.size(); ++column) {
            words.at(column) = languages.value(translation_tables::languageOf(int(column))).toString();
        }
        table.insert(entry.key(), words);
    }
    return table;
}

Rule readRule(const QJsonObject& object) {
    Rule rule;
    rule.isPattern = object.contains(u"pattern"_s);
    rule.matcher = object.value(rule.isPattern ? u"pattern"_s : u"text"_s).toString();
    for (std::size_t column = 0; column < rule.outputs.size(); ++column) {
        const QJsonValue output = object.value(translation_tables::languageOf(int(column)));
        if (output.isArray()) {
            for (const QJsonValue& choice : output.toArray()) {
                rule.outputs.at(column).append(choice.toString());
            }
        } else {
            rule.outputs.at(column).append(output.toString());
        }
    }
    return rule;
}

// Read once, at the first text a rule could decide; a missing or broken file leaves texts in
// English and is logged.
const RuleData& ruleData() {
    static const RuleData data = [] {
        RuleData read;
        QFile file(kDataFile);
        if (!file.open(QIODevice::ReadOnly)) {
            AppLogger::error(u"Translation data missing: "_s + kDataFile);
            return read;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (!document.isObject()) {
            AppLogger::error(u"Translation data unreadable: "_s + kDataFile, error.errorString());
            return read;
        }
        const QJsonObject root = document.object();
        for (const QJsonValue& rule : root.value(u"rules"_s).toArray()) {
            read.rules.append(readRule(rule.toObject()));
        }
        read.actions = readWords(root.value(u"actions"_s).toObject());
        read.months = readWords(root.value(u"months"_s).toObject());
        return read;
    }();
    return data;
}

const QList<Rule>& rules() {
    return ruleData().rules;
}

const WordTable& actions() {
    return ruleData().actions;
}

const WordTable& months() {
    return ruleData().months;
}

// The rules' expressions, compiled once; anchored so that "$" cannot match before a final line break.
const QList<QRegularExpression>& expressions() {
    static const QList<QRegularExpression> compiled = [] {
        QList<QRegularExpression> list;
        for (const Rule& rule : rules()) {
            list.append(rule.isPattern ? QRegularExpression(QRegularExpression::anchoredPattern(rule.matcher))
                                       : QRegularExpression());
        }
        return list;
    }();
    return compiled;
}

// Fills the markers of `output` in one pass, so that a captured text that happens to hold a
// marker stays as it is.
QString fill(const QString& output, const QRegularExpressionMatch& match, int column,
             const std::function<QString(const QString&)>& translate) {
    QString filled;
    qsizetype at = 0;
    while (at < output.size()) {
        const qsizetype open = output.indexOf(u'⟨', at);
        const qsizetype close = open < 0 ? -1 : output.indexOf(u'⟩', open);
        if (close < 0) {
            filled += QStringView(output).mid(at);
            break;
        }
        filled += QStringView(output).mid(at, open - at);
        const QString marker = output.mid(open + 1, close - open - 1);
        if (marker == u"m"_s) {
            const QString month = match.captured(1);
            const auto found = months().constFind(month);
            filled += found == months().constEnd() ? month : found->at(std::size_t(column));
        } else if (marker == u"a"_s) {
            const QString first = match.captured(1);
            const auto action = actions().constFind(first);
            filled += action == actions().constEnd() ? first : action->at(std::size_t(column));
        } else if (marker.endsWith(u't')) {
            filled += translate(match.captured(marker.chopped(1).toInt()));
        } else {
            filled += match.captured(marker.toInt());
        }
        at = close + 1;
    }
    return filled;
}

}  // namespace

std::optional<QString> apply(const QString& text, int column, const std::function<QString(const QString&)>& translate) {
    const QList<Rule>& list = rules();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Rule& rule = list.at(i);
        const QStringList& outputs = rule.outputs.at(std::size_t(column));
        if (!rule.isPattern) {
            if (text == rule.matcher) {
                return outputs.first();
            }
            continue;
        }
        const QRegularExpressionMatch match = expressions().at(i).match(text);
        if (!match.hasMatch()) {
            continue;
        }
        const bool second = outputs.size() > 1 && match.captured(2) == u"available"_s;
        return fill(second ? outputs.at(1) : outputs.first(), match, column, translate);
    }
    return std::nullopt;
}

}  // namespace translation_pattern_rules
