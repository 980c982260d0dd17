#include "shared/log/log_timestamp_reader.h"

namespace {

bool readDigits(QStringView text, qsizetype from, int count, int& value) {
    value = 0;
    for (qsizetype at = from; at < from + count; ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9') {
            return false;
        }
        value = value * 10 + (c - u'0');
    }
    return true;
}

}  // namespace

std::optional<QDateTime> LogTimestampReader::read(QStringView text) {
    // yyyy-MM-ddTHH:mm:ss is 19 characters; a fraction adds a point and at least one digit.
    if (text.size() < 19 || text.size() == 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' ||
        text[13] != u':' || text[16] != u':') {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, 0, 4, year) || !readDigits(text, 5, 2, month) || !readDigits(text, 8, 2, day) ||
        !readDigits(text, 11, 2, hour) || !readDigits(text, 14, 2, minute) || !readDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    // Milliseconds from the first three digits of the fraction, rounded half up by the fourth;
    // digits past the fourth do not count.
    int milliseconds = 0;
    if (text.size() > 19) {
        if (text[19] != u'.') {
            return std::nullopt;
        }
        const qsizetype digits = text.size() - 20;
        int whole = 0;
        if (digits > 9 || !readDigits(text, 20, int(digits), whole)) {
            return std::nullopt;
        }
        int firstFour = 0;
        readDigits(text, 20, int(std::min<qsizetype>(digits, 4)), firstFour);
        for (qsizetype pad = digits; pad < 4; ++pad) {
            firstFour *= 10;
        }
        milliseconds = (firstFour + 5) / 10;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const std::optional<int> offset = hourOffset(date, hour);
    if (!offset) {
        return std::nullopt;
    }
    // A fraction that rounds up to a whole second carries into the next one.
    return QDateTime(date, time, Qt::OffsetFromUTC, *offset).addMSecs(milliseconds);
}

std::optional<int> LogTimestampReader::hourOffset(const QDate& date, int hour) {
    const qint64 key = date.toJulianDay() * 24 + hour;
    if (const auto known = _offsetByHour.constFind(key); known != _offsetByHour.constEnd()) {
        return *known;
    }
    const QDateTime start(date, QTime(hour, 0));
    const QDateTime end(date, QTime(hour, 59, 59, 999));
    std::optional<int> offset;
    // A time in a gap moves to after it: such an hour is read the slow way too.
    if (start.isValid() && end.isValid() && start.time() == QTime(hour, 0) && end.time() == QTime(hour, 59, 59, 999) &&
        start.offsetFromUtc() == end.offsetFromUtc() && start.msecsTo(end) == 3599999) {
        offset = start.offsetFromUtc();
    }
    _offsetByHour.insert(key, offset);
    return offset;
}
