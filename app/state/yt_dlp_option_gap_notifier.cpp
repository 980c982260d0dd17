/*
 * Stores the latest gap before signalling, so listeners read the new one.
 */
#include "state/yt_dlp_option_gap_notifier.h"

YtDlpOptionGapNotifier::YtDlpOptionGapNotifier(QObject* parent) : QObject(parent) {}

void YtDlpOptionGapNotifier::report(const YtDlpOptionGap& gap) {
    _gap = gap;
    emit reported();
}
