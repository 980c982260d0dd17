/*
 * Limits how much of a yt-dlp answer is kept. Titles and format lists are cut in place, for the
 * answer and the objects directly in its "entries", and each cut is returned as a sentence to log.
 * Error output keeps its end instead.
 */
#include "services/downloader/probe_answer_bounds.h"

namespace ProbeAnswerBounds {

namespace {

using Json = nlohmann::ordered_json;

// The first `length` characters of `text`, never half of a surrogate pair.
QString head(const QString& text, qsizetype length) {
    // The text must hold at least `length` characters, as at() is called before left() could
    // clamp.
    if (length > 0 && text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return text.left(length);
}

void boundEntry(Json& entry, const QString& where, QStringList& cuts) {
    if (!entry.is_object()) {
        return;
    }
    const auto title = entry.find("title");
    // UTF-8 never has fewer bytes than UTF-16 has units, so the byte size rules out short titles
    // without converting them. 100 three-byte characters take 300 bytes but count as 100, hence
    // the second check.
    if (title != entry.end() && title->is_string() &&
        title->get_ref<const std::string&>().size() > std::size_t(maxTitleLength)) {
        const QString text = QString::fromStdString(title->get<std::string>());
        if (text.size() > maxTitleLength) {
            *title = (head(text, maxTitleLength) + QChar(0x2026)).toStdString();
            cuts << QStringLiteral("The title of %1 was cut from %2 to %3 characters")
                        .arg(where)
                        .arg(text.size())
                        .arg(maxTitleLength);
        }
    }
    const auto formats = entry.find("formats");
    if (formats != entry.end() && formats->is_array() && formats->size() > maxFormats) {
        // Read before the erase, as the message needs the original count.
        const std::size_t listed = formats->size();
        auto& list = formats->get_ref<Json::array_t&>();
        list.erase(list.begin() + std::ptrdiff_t(maxFormats), list.end());
        list.shrink_to_fit();
        cuts << QStringLiteral("%1 listed %2 formats; the first %3 were kept").arg(where).arg(listed).arg(maxFormats);
    }
}

}  // namespace

QStringList apply(Json& answer) {
    QStringList cuts;
    boundEntry(answer, QStringLiteral("the probed link"), cuts);
    const auto entries = answer.find("entries");
    if (entries != answer.end() && entries->is_array()) {
        std::size_t position = 0;
        for (Json& entry : *entries) {
            boundEntry(entry, QStringLiteral("entry %1").arg(++position), cuts);
        }
    }
    return cuts;
}

QString errorText(const QString& text) {
    if (text.size() <= maxErrorLength) {
        return text;
    }
    // With a limit of 1000, a text of 1500 starts at 500, or at 501 when a surrogate pair would be
    // split; the message then says 999.
    qsizetype start = text.size() - maxErrorLength;
    if (text.at(start).isLowSurrogate()) {
        ++start;
    }
    return QStringLiteral("[yt-dlp's error output was cut to its last %1 of %2 characters]\n")
               .arg(text.size() - start)
               .arg(text.size()) +
           text.mid(start);
}

}  // namespace ProbeAnswerBounds
