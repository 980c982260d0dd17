#include "yt_dlp_settings_page_fixture.h"

#include "support/await.h"
#include "support/qt_printing.h"

#include <QElapsedTimer>
#include <QQuickItem>

using namespace Qt::StringLiterals;

const QStringList& YtDlpSettingsPageFixture::tabLabels() {
    static const QStringList labels{u"Presets"_s, u"Connection"_s, u"Captions"_s, u"Advanced"_s};
    return labels;
}

const QStringList& YtDlpSettingsPageFixture::pageNames() {
    static const QStringList names{u"presetsTab"_s, u"connectionTab"_s, u"captionsTab"_s, u"advancedTab"_s};
    return names;
}

int YtDlpSettingsPageFixture::currentTab() const {
    return item(u"ytDlpTabPages"_s)->property("currentIndex").toInt();
}

testing::AssertionResult YtDlpSettingsPageFixture::onlyPageInView(int index) const {
    QQuickItem* view = item(u"ytDlpTabPages"_s);
    if (!view) {
        return testing::AssertionFailure() << "no tab pages";
    }
    const QRectF viewArea(0, 0, view->width(), view->height());
    const auto near = [](const QRectF& a, const QRectF& b) {
        return qAbs(a.left() - b.left()) < 0.5 && qAbs(a.right() - b.right()) < 0.5 && qAbs(a.top() - b.top()) < 0.5 &&
               qAbs(a.bottom() - b.bottom()) < 0.5;
    };
    QStringList faults;
    for (int page = 0; page < pageNames().size(); ++page) {
        QQuickItem* shown = item(pageNames()[page]);
        const QRectF area = shown->mapRectToItem(view, QRectF(0, 0, shown->width(), shown->height()));
        const QRectF seen = shown->isVisible() ? area & viewArea : QRectF();
        const QString where = u"%1 at x %2, %3 wide, visible %4"_s.arg(tabLabels()[page])
                                  .arg(area.x())
                                  .arg(area.width())
                                  .arg(shown->isVisible());
        if (page == index && !(shown->isVisible() && near(area, viewArea))) {
            faults << u"the chosen page does not fill the view: "_s + where;
        } else if (page != index && seen.width() >= 0.5) {
            faults << u"another page shows %1 px of itself: "_s.arg(seen.width()) + where;
        }
    }
    if (!faults.isEmpty()) {
        return testing::AssertionFailure()
               << "view " << view->width() << " wide, tab " << currentTab() << " chosen; " << faults.join(u"; "_s);
    }
    return testing::AssertionSuccess();
}

void YtDlpSettingsPageFixture::waitForPagesAtRest() {
    QQuickItem* view = item(u"ytDlpTabPages"_s);
    const auto positions = [&] {
        QList<QPointF> at;
        for (const QString& name : pageNames()) {
            at << item(name)->mapToItem(view, QPointF(0, 0));
        }
        return at;
    };
    // The view's own word that it is still: no slide running and the strip neither dragged nor
    // flicked. A machine that holds the program back can leave a slide without a step for longer
    // than any stretch the test could wait for, so stillness alone does not tell its end.
    const auto moving = [view] {
        for (QObject* strip : view->findChildren<QObject*>(Qt::FindDirectChildrenOnly)) {
            if (strip->property("moving").toBool()) {
                return true;
            }
            for (QObject* part : strip->findChildren<QObject*>(Qt::FindDirectChildrenOnly)) {
                if (QByteArray(part->metaObject()->className()).contains("Animation") &&
                    part->property("running").toBool()) {
                    return true;
                }
            }
        }
        return false;
    };
    // At rest: the view says so, and nothing moved for 100 ms, seen after the events of those
    // 100 ms were handled (a drag's release settles on its page only on the next turn of the loop).
    const qint64 limit = test_support::patient(std::chrono::milliseconds(2000)).count();
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer still;
    still.start();
    QList<QPointF> last = positions();
    while (clock.elapsed() < limit) {
        settle();
        const QList<QPointF> now = positions();
        if (now != last || moving()) {
            still.restart();
            last = now;
        } else if (still.elapsed() >= 100) {
            return;
        }
    }
}
