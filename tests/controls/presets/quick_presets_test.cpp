// The two ways to pick a quick preset without the full settings: the preset card, which loads
// presets into the settings its page hands it, tells its page once the chosen preset has loaded
// and asks it to open the full settings, and the YouTube preset prompt, which only answers.

#include "settings_page_fixture.h"

#include "core/navigation/app_router.h"
#include "support/await.h"
#include "support/test_files.h"

#include <nlohmann/json.hpp>

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {

class QuickPresets : public SettingsPageFixture {
protected:
    QString storedPreset() const {
        const QString file = _settingsFile.getSettingsFilePath().value_or(QString());
        return QString::fromStdString(
            nlohmann::ordered_json::parse(test_support::readFile(file).toStdString(), nullptr, false)
                .value("/ytdlp_settings/preset"_json_pointer, std::string()));
    }
};

TEST_F(QuickPresets, TheCardAnnouncesAPresetOnceItHasLoadedAndIsStored) {
    // The holder stores a change after a quiet moment: the announcement waits for it.
    root().ytDlpSettings()->setQuietPeriod(150ms);
    ASSERT_NE(
        showScene(
            u"QuickPresetSelector { objectName: \"card\"; settings: Providers.ytDlpSettings; width: parent.width }"_s,
            {900, 600}),
        nullptr);
    QQuickItem* card = item(u"card"_s);
    ASSERT_NE(card, nullptr);
    QSignalSpy announced(card, SIGNAL(presetApplied()));
    // The chosen chip again loads its preset again, and announces it again.
    for (int tap = 1; tap <= 2; ++tap) {
        click(item(u"quickPreset_speed"_s));
        EXPECT_EQ(announced.count(), tap - 1) << "announced before the preset was stored";
        ASSERT_TRUE(waitUntil([&] { return announced.count() == tap; }));
        EXPECT_EQ(storedPreset(), u"speed"_s);
    }
}

// Both ways to the full settings ask the page to open them; the card itself goes nowhere.
TEST_F(QuickPresets, TheDetailsButtonAndLinkAskThePageToOpenTheFullSettings) {
    ASSERT_NE(showScene(u"QuickPresetSelector { objectName: \"card\"; settings: Providers.ytDlpSettings; "
                        u"showDetailsLink: true; width: parent.width }"_s,
                        {900, 600}),
              nullptr);
    QSignalSpy asked(item(u"card"_s), SIGNAL(detailsRequested()));
    click(item(u"quickPresetDetailsButton"_s));
    click(item(u"quickPresetDetailsLink"_s));
    EXPECT_EQ(asked.count(), 2);
    EXPECT_TRUE(root().router()->pushedLocations().isEmpty());
}

// The prompt starts on Gentle YouTube whatever preset is active; "Keep current preset" answers
// that preset exactly, a tap beside the dialog answers nothing, and its choice is what "Use
// preset and continue" answers.
TEST_F(QuickPresets, TheYouTubePromptAnswersTheChoiceTheCurrentPresetOrNothing) {
    // A screen reader has turned assistive technology on: what it is told of the dialog counts.
    struct AssistiveTechnology {
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        AssistiveTechnology() { platform->setActive(true); }
        ~AssistiveTechnology() { platform->setActive(false); }
    } screenReader;
    ASSERT_NE(showScene(uR"(Item {
        id: scene
        objectName: "scene"
        property var answers: []
        YouTubePresetSuggestionDialog {
            objectName: "prompt"
            onAnswered: (presetId) => scene.answers = scene.answers.concat([presetId])
            onCancelled: scene.answers = scene.answers.concat(["-cancelled-"])
        }
    })"_s,
                        {900, 800}),
              nullptr);
    QObject* prompt = _window->findChild<QObject*>(u"prompt"_s);
    ASSERT_NE(prompt, nullptr);
    const auto ask = [&](const QString& current) {
        QMetaObject::invokeMethod(prompt, "ask", Q_ARG(QVariant, current));
        ASSERT_TRUE(waitUntil([&] { return prompt->property("opened").toBool(); }));
        settle();
    };
    const auto answers = [&] { return item(u"scene"_s)->property("answers").toStringList(); };
    const auto closed = [&] { return waitUntil([&] { return !prompt->property("visible").toBool(); }); };

    ask(u"speed"_s);
    EXPECT_EQ(prompt->property("selectedPresetId").toString(), u"gentle_youtube"_s);
    EXPECT_TRUE(item(u"presetChoice_gentle_youtube"_s)->property("selected").toBool());
    EXPECT_FALSE(item(u"presetChoice_speed"_s)->property("selected").toBool());
    auto* popupItem = prompt->property("contentItem").value<QQuickItem*>()->parentItem();
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(popupItem);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), u"YouTube preset recommendation"_s);
    click(item(u"presetKeep"_s));
    ASSERT_TRUE(closed());

    ask(u"mine-1712"_s);
    const QPoint beside(5, 5);
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, beside);
    ASSERT_TRUE(closed());

    ask(u"mine-1712"_s);
    click(item(u"presetUse"_s));
    ASSERT_TRUE(closed());

    ask(u"default"_s);
    click(item(u"presetChoice_resilient"_s));
    click(item(u"presetUse"_s));
    ASSERT_TRUE(closed());

    // An empty stored preset is kept as an answer, not read as Cancel.
    ask(QString());
    click(item(u"presetKeep"_s));
    ASSERT_TRUE(closed());
    EXPECT_EQ(answers(), (QStringList{u"speed"_s, u"-cancelled-"_s, u"gentle_youtube"_s, u"resilient"_s, QString()}));
}

}  // namespace
