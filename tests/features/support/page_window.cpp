#include "page_window.h"

#include "core/theme/theme_controller.h"
#include "support/qt_printing.h"
#include "support/qt_waits.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QDir>
#include <QFont>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool noTransparentAncestor(QQuickItem* item) {
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->opacity() == 0) {
            return false;
        }
    }
    return true;
}

bool isShown(QQuickItem* item, PageWindow::Shown shown) {
    switch (shown) {
    case PageWindow::Shown::any: return true;
    case PageWindow::Shown::visible: return item->isVisible();
    case PageWindow::Shown::onScreen: return item->isVisible() && noTransparentAncestor(item);
    }
    return false;
}

bool isText(QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// A text or image that shows something: what a page's content is made of (its backgrounds,
// surfaces and dividers are drawn by other items).
bool isContent(QQuickItem* item) {
    if (isText(item)) {
        return !item->property("text").toString().isEmpty();
    }
    constexpr int ready = 1;  // QQuickImageBase::Ready
    return item->inherits("QQuickImageBase") && item->property("status").toInt() == ready;
}

// Adds to `box` the scene area of each content item below `item` that is drawn within `view`:
// an item that clips its children, and every scroll view, narrows the view for what lies in it.
void addContentInView(QQuickItem* item, const QRectF& view, QRectF& box) {
    if (!item->isVisible() || item->opacity() == 0) {
        return;
    }
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (isContent(item)) {
        box |= area & view;
    }
    const QRectF inner = item->clip() || item->inherits("QQuickFlickable") ? area & view : view;
    if (inner.isEmpty()) {
        return;
    }
    for (QQuickItem* child : item->childItems()) {
        addContentInView(child, inner, box);
    }
}

std::string describe(const QRectF& area) {
    return u"%1,%2 %3x%4"_s.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).toStdString();
}

// A text drawn in a scene: where its letters lie, and the part of that a user sees.
struct DrawnText {
    QString text;
    QRectF letters;
    QRectF seen;
};

// What holds a text where it is drawn: the nearest surface drawn under it (a card, a row, a
// button, a chip) up to the nearest scroll view, by its scene area and what it is.
struct TextContainer {
    QRectF area;
    QString what;
};

// Where a text is looked at: the scene area the clipping items around it leave up to the nearest
// scroll view (what lies beyond is cut), the area every clipping item and scroll view around it
// leaves (what the user sees of it), whether it lies in a scroll view, and its container.
struct TextView {
    QRectF clip;
    QRectF seen;
    bool scrolled = false;
    std::optional<TextContainer> container;
};

// Whether `item` is a rectangle that draws something: a fill that is not transparent, or a border
// (a pen's width is 1 before anyone sets it: only the rectangle knows whether it draws it).
bool drawsSurface(const QQuickItem* item) {
    const auto* rectangle = qobject_cast<const QQuickRectangle*>(item);
    if (!rectangle || !rectangle->isVisible() || rectangle->opacity() == 0) {
        return false;
    }
    return rectangle->color().alpha() > 0 || const_cast<QQuickRectangle*>(rectangle)->border()->isValid();
}

// The area `item` holds what lies in it within, when it draws a surface for it: a rectangle that
// draws one, its whole area; a control (a card, a button, a row) whose background draws one, the
// part within its paddings, where its content goes (a page's, a dialog's, whole).
std::optional<TextContainer> containerOf(QQuickItem* item) {
    const bool control = item->inherits("QQuickControl");
    if (!drawsSurface(control ? item->property("background").value<QQuickItem*>() : item)) {
        return std::nullopt;
    }
    QString what = QString::fromLatin1(item->metaObject()->className());
    what.truncate(what.indexOf(u"_QML"_s) > 0 ? what.indexOf(u"_QML"_s) : what.size());
    // Qt Quick's own types by the names QML gives them.
    if (what.startsWith(u"QQuick"_s)) {
        what.remove(0, 6);
    }
    if (!item->objectName().isEmpty()) {
        what += u"(%1)"_s.arg(item->objectName());
    }
    QRectF area(0, 0, item->width(), item->height());
    // A page (a dialog's too) draws its header and footer outside its paddings.
    if (control && !item->inherits("QQuickPage")) {
        area = QRectF(item->property("leftPadding").toReal(), item->property("topPadding").toReal(),
                      item->property("availableWidth").toReal(), item->property("availableHeight").toReal());
    }
    return TextContainer{item->mapRectToScene(area), what};
}

// Whether `text` is a symbol of the icon font (its characters all of a private use area): its
// box is the font's line, taller than the symbol it draws.
bool isIconSymbol(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_PrivateUse || c.isSurrogate(); });
}

// The first word of a text that wraps at word boundaries or anywhere (Text.Wrap) that a line
// ends inside: the text breaks that word ("Containerform" / "at"). None for a text that never
// breaks a word on purpose (a link or a path wraps anywhere) or cannot. The text is laid out
// again as the element lays it out, in its font and at the width of its lines: the font's
// metrics of a word alone fall a pixel short of a right-to-left line, and would pass a word the
// element breaks.
std::optional<QString> wordBrokenInside(QQuickItem* item, const QString& text) {
    constexpr int wrapAtWordBoundaryOrAnywhere = 4;  // Text.Wrap, TextEdit.Wrap
    if (item->property("wrapMode").toInt() != wrapAtWordBoundaryOrAnywhere || Qt::mightBeRichText(text)) {
        return std::nullopt;
    }
    const qreal lineWidth =
        item->width() - item->property("leftPadding").toReal() - item->property("rightPadding").toReal();
    if (lineWidth <= 0) {
        return std::nullopt;
    }
    QTextLayout layout(text, item->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<qsizetype> lineEnds;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        lineEnds << line.textStart() + line.textLength();
    }
    layout.endLayout();
    // A line may end at a blank (the layout breaks there, also between numbers, where the
    // boundary finder sees none) and wherever the boundary finder allows a break, as after a
    // hyphen or a dash.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    const auto breaksThere = [&](qsizetype at) {
        breaks.setPosition(at);
        return text.at(at - 1).isSpace() || text.at(at).isSpace() || breaks.isAtBoundary();
    };
    for (const qsizetype end : lineEnds) {
        if (end <= 0 || end >= text.size() || breaksThere(end)) {
            continue;
        }
        qsizetype from = end;
        while (from > 0 && !breaksThere(from)) {
            --from;
        }
        qsizetype to = end;
        while (to < text.size() && !breaksThere(to)) {
            ++to;
        }
        return text.mid(from, to - from).trimmed();
    }
    return std::nullopt;
}

// Where the letters of a text element lie, in its own coordinates: a text's bounding rectangle is
// where its laid-out lines lie; a text field's (Qt 6.4) leaves out the paddings it draws them
// inside.
QRectF lettersOf(const QQuickItem* item) {
    const QRectF lines = item->boundingRect();
    if (!item->inherits("QQuickTextInput")) {
        return lines;
    }
    return lines.translated(item->property("leftPadding").toReal(), item->property("topPadding").toReal());
}

// Gives the texts drawn below `item` and reports each one that is elided, cut, broken inside a
// word or outside the window.
void collectTexts(QQuickItem* item, const TextView& view, const QRectF& window,
                  const PageWindow::ElidedOnPurpose& elidedOnPurpose, QList<DrawnText>& texts, QStringList& faults) {
    if (!item->isVisible() || item->opacity() == 0) {
        return;
    }
    // A pixel of rounding either way.
    const auto holds = [](const QRectF& outer, const QRectF& inner) {
        return outer.adjusted(-1, -1, 1, 1).contains(inner);
    };
    const QString text = isText(item) ? item->property("text").toString() : QString();
    if (!text.isEmpty()) {
        const QRectF letters = item->mapRectToScene(lettersOf(item));
        const QString quoted = u"\"%1\" at %2"_s.arg(text.left(60), QString::fromStdString(describe(letters)));
        if (item->property("truncated").toBool() && !(elidedOnPurpose && elidedOnPurpose(item))) {
            faults << u"elided: "_s + quoted;
        }
        if (const std::optional<QString> word = wordBrokenInside(item, text)) {
            faults << u"broken inside the word \"%1\": "_s.arg(*word) + quoted;
        }
        if (!holds(view.clip, letters)) {
            faults << u"cut by an item that clips it: "_s + quoted;
        }
        if (!view.scrolled && !holds(window, letters)) {
            faults << u"outside the window: "_s + quoted;
        }
        if (view.container && !isIconSymbol(text) && !holds(view.container->area, letters)) {
            faults << u"runs past the edge of its %1 at %2: "_s.arg(
                          view.container->what, QString::fromStdString(describe(view.container->area))) +
                          quoted;
        }
        texts.append({text, letters, letters & view.seen});
    }
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    TextView inner = view;
    if (item->inherits("QQuickFlickable")) {
        // What scrolls in a view goes past its container's edges on purpose.
        inner = {QRectF(-1e6, -1e6, 2e6, 2e6), view.seen & area, true, std::nullopt};
    } else if (item->clip()) {
        inner = {view.clip & area, view.seen & area, view.scrolled, view.container};
    }
    if (std::optional<TextContainer> container = containerOf(item)) {
        inner.container = std::move(container);
    }
    for (QQuickItem* child : item->childItems()) {
        collectTexts(child, inner, window, elidedOnPurpose, texts, faults);
    }
}

}  // namespace

QQuickItem* PageWindow::findIn(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches, Shown shown) {
    if (!root) {
        return nullptr;
    }
    if (matches(root) && isShown(root, shown)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findIn(child, matches, shown)) {
            return found;
        }
    }
    return nullptr;
}

void PageWindow::openHarness() {
    _harness = std::make_unique<QmlHarness>();
}

QQuickWindow* PageWindow::showScene(const QString& scene, QSize size, PageFrame frame) {
    const QString color = frame.scaffoldBackground ? u"\n    color: Theme.scaffoldBackground"_s : QString();
    // Mirrored as the application's window is: on the window, so that its dialogs and sheets
    // follow too.
    const QString mirroring =
        frame.mirrored
            ? u"\n    LayoutMirroring.enabled: Localization.isRtl\n    LayoutMirroring.childrenInherit: true"_s
            : QString();
    const QString body = u"\n    "_s + scene;
    _window.reset(qobject_cast<QQuickWindow*>(
        _harness
            ->create(u"Window {\n    width: %1; height: %2; visible: true%3%4%5\n}"_s.arg(size.width())
                         .arg(size.height())
                         .arg(color, mirroring, body))
            .release()));
    EXPECT_NE(_window, nullptr) << _harness->warnings().join(u'\n');
    if (_window) {
        EXPECT_TRUE(test_support::waitForExposed(_window.get()));
    }
    return _window.get();
}

void PageWindow::closeWindow() {
    if (!_window) {
        return;
    }
    // Qt's software renderer (the one offscreen runs draw with) keeps a texture for every picture
    // in the image cache, and deletes it only in a frame drawn after the picture has left the
    // cache; the window's own teardown draws none, so those textures would outlive it. So the
    // scene goes first, its images letting go of their pictures, the cache is emptied, and one
    // more frame deletes the textures. A window the test has hidden can draw no frame: it is
    // closed as it is.
    if (_window->isExposed()) {
        qDeleteAll(_window->contentItem()->childItems());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        _window->releaseResources();
        settle();
    }
    _window.reset();
}

void PageWindow::closeHarness() {
    closeWindow();
    if (_harness) {
        EXPECT_TRUE(_harness->warnings().isEmpty()) << _harness->warnings().join(u'\n');
    }
    _harness.reset();
}

QQuickItem* PageWindow::find(const std::function<bool(QQuickItem*)>& matches, Shown shown) const {
    return _window ? findIn(_window->contentItem(), matches, shown) : nullptr;
}

QQuickItem* PageWindow::item(const QString& objectName) const {
    return find([&](QQuickItem* candidate) { return candidate->objectName() == objectName; });
}

QQuickItem* PageWindow::text(const QString& english) const {
    return find([&](QQuickItem* candidate) { return candidate->property("english").toString() == english; });
}

void PageWindow::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, middle.toPoint());
}

void PageWindow::type(const QString& text) {
    for (const QChar character : text) {
        QTest::keyClick(_window.get(), character.toLatin1());
    }
}

void PageWindow::settle() {
    QSignalSpy frames(_window.get(), &QQuickWindow::frameSwapped);
    _window->update();
    EXPECT_TRUE(test_support::waitForSignal(frames)) << "the window drew no frame";
}

QImage PageWindow::saveShot(const QString& name) {
    return saveShot(_window.get(), name);
}

QImage PageWindow::saveShot(QQuickWindow* window, const QString& name) {
    const QString folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
    EXPECT_TRUE(QDir().mkpath(folder));
    // The pointer rests outside the page, so nothing shows a hover tint.
    QTest::mouseMove(window, QPoint(window->width() - 1, window->height() - 1));
    QTest::qWait(300);
    QImage image = window->grabWindow();
    EXPECT_FALSE(image.isNull()) << name;
    const QString path = u"%1/%2.png"_s.arg(folder, name);
    EXPECT_TRUE(image.save(path)) << path;
    return image;
}

QColor PageWindow::pixelAt(const QImage& picture, QPointF at) {
    return picture.pixelColor((at * picture.devicePixelRatio()).toPoint());
}

testing::AssertionResult PageWindow::showsContent(const QImage& picture, QQuickItem* root) {
    if (!root) {
        return testing::AssertionFailure() << "no scene";
    }
    // Far beyond any window: what lies outside the window is found too.
    const QRectF everywhere(-1e6, -1e6, 2e6, 2e6);
    QRectF content;
    addContentInView(root, everywhere, content);
    if (content.isEmpty()) {
        return testing::AssertionFailure() << "no text or image is drawn in view";
    }
    const QRectF window(QPointF(0, 0), QSizeF(picture.size()) / picture.devicePixelRatio());
    // Half a pixel of rounding either way.
    if (!window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(content)) {
        return testing::AssertionFailure()
               << "the content lies at " << describe(content) << ", outside the window " << describe(window);
    }
    // Where the content lies, the picture shows more than the one colour of its surface.
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels =
        QRectF(content.topLeft() * ratio, content.bottomRight() * ratio).toAlignedRect() & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    const int surface = counts.isEmpty() ? 0 : *std::max_element(counts.cbegin(), counts.cend());
    const qsizetype drawn = pixels.width() * pixels.height() - surface;
    // A single short word in the smallest text the interface uses still inks more than this.
    constexpr qsizetype leastInk = 20;
    if (drawn < leastInk) {
        return testing::AssertionFailure()
               << "the picture is a plain fill where the content lies (" << describe(content) << ")";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult PageWindow::showsTextsWhole(QQuickItem* root, const ElidedOnPurpose& elidedOnPurpose) {
    if (!root || !root->window()) {
        return testing::AssertionFailure() << "no scene";
    }
    const QRectF everywhere(-1e6, -1e6, 2e6, 2e6);
    const QRectF window(QPointF(0, 0), QSizeF(root->window()->size()));
    QList<DrawnText> texts;
    QStringList faults;
    collectTexts(root, {everywhere, everywhere, false, std::nullopt}, window, elidedOnPurpose, texts, faults);
    for (qsizetype a = 0; a < texts.size(); ++a) {
        for (qsizetype b = a + 1; b < texts.size(); ++b) {
            const QRectF shared = texts[a].seen & texts[b].seen;
            // Lines that only touch share no more than a pixel's rounding.
            if (shared.width() > 1 && shared.height() > 1) {
                faults << u"\"%1\" overlaps \"%2\" at %3"_s.arg(texts[a].text.left(60), texts[b].text.left(60),
                                                                QString::fromStdString(describe(shared)));
            }
        }
    }
    if (!faults.isEmpty()) {
        return testing::AssertionFailure() << faults.join(u'\n').toStdString();
    }
    return testing::AssertionSuccess();
}

void PageWindow::expectPage(const QImage& picture, QQuickWindow* window, const QString& name) {
    ASSERT_NE(window, nullptr) << name;
    EXPECT_EQ(pixelAt(picture, QPointF(2, 2)).rgb(), ThemeController::instance()->scaffoldBackground().rgb()) << name;
    EXPECT_TRUE(showsContent(picture, window->contentItem())) << name;
}

void PageWindow::expectPage(const QImage& picture, const QString& name) const {
    expectPage(picture, _window.get(), name);
}

void PageWindow::expectCovered(const QImage& picture, QQuickItem* inside, const QString& name) {
    ASSERT_NE(inside, nullptr) << name;
    const QColor dimmed = pixelAt(picture, QPointF(2, 2));
    EXPECT_NE(dimmed.rgb(), ThemeController::instance()->scaffoldBackground().rgb()) << "not dimmed: " << name;
    const QRectF area = inside->mapRectToScene(inside->boundingRect());
    const QRectF window(QPointF(0, 0), QSizeF(picture.size()) / picture.devicePixelRatio());
    EXPECT_TRUE(inside->isVisible() && window.contains(area)) << name << " lies outside the window";
    EXPECT_NE(pixelAt(picture, area.center()).rgb(), dimmed.rgb()) << "the dialog is not drawn: " << name;
    EXPECT_TRUE(showsContent(picture, inside)) << name;
}
