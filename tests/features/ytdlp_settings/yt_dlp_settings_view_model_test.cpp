// The yt-dlp settings screen's model over the real holder, settings file and preset store: each
// control stores its one field through the holder (text only when its checker accepts it), a
// refused text goes back to where its edit began, the save action follows changes and
// presets, custom presets are saved under names not taken, and a store that fails is reported.

#include "settings_page_fixture.h"

#include "features/ytdlp_settings/yt_dlp_settings_view_model.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using nlohmann::ordered_json;
using test_support::await;

namespace {

class YtDlpSettingsModel : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        holder().setQuietPeriod(0ms);
        _model = std::make_unique<YtDlpSettingsViewModel>(&holder(), &*_presets);
    }
    void TearDown() override {
        _model.reset();
        SettingsPageFixture::TearDown();
    }

    YtDlpSettingsNotifier& holder() { return *root().ytDlpSettings(); }
    ordered_json current(const char* field) { return holder().settings().toJson()[field]; }
    ordered_json stored(const char* field) {
        await(holder().flush());
        QFile file(*_settingsFile.getSettingsFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ordered_json::parse(file.readAll().toStdString())["ytdlp_settings"][field];
    }

    std::unique_ptr<YtDlpSettingsViewModel> _model;
};

TEST_F(YtDlpSettingsModel, EveryKindOfControlStoresItsFieldAtOnce) {
    EXPECT_FALSE(_model->hasChanges());
    _model->setNumber(u"retries"_s, 7.9);
    EXPECT_TRUE(_model->hasChanges());
    _model->setNumber(u"socketTimeout"_s, 45);
    _model->setSwitch(u"checkFormats"_s, true);
    _model->setSwitch(u"verbose"_s, true);
    EXPECT_EQ(_model->setText(u"proxy"_s, u"socks5://127.0.0.1:1080"_s), QString());
    EXPECT_EQ(_model->setText(u"userAgent"_s, u"  Agent 1 "_s), QString());
    _model->setChoice(u"subtitleFormat"_s, u"vtt"_s);
    _model->setChoice(u"updateChannel"_s, QString());  // a choice without a value changes nothing

    EXPECT_EQ(current("retries"), 7) << "a slider stores the whole part";
    EXPECT_EQ(current("socketTimeout"), 45);
    EXPECT_EQ(current("checkFormats"), true);
    EXPECT_EQ(current("proxy"), "socks5://127.0.0.1:1080");
    EXPECT_EQ(current("userAgent"), "  Agent 1 ") << "text is stored as typed, untrimmed";
    EXPECT_EQ(current("subtitleFormat"), "vtt");
    EXPECT_EQ(current("updateChannel"), "nightly");
    EXPECT_EQ(_model->settings().value(u"retries"_s).toInt(), 7);

    EXPECT_EQ(stored("retries"), 7);
    EXPECT_EQ(stored("verbose"), true);
    EXPECT_EQ(stored("userAgent"), "  Agent 1 ");
    EXPECT_EQ(stored("subtitleFormat"), "vtt");
}

TEST_F(YtDlpSettingsModel, RefusedTextIsNotStoredAndGivesTheCheckersMessage) {
    struct Case {
        QString field;
        QString refused;
        QString accepted;
    };
    for (const Case& c :
         {Case{u"rateLimit"_s, u"abc"_s, u""_s}, Case{u"bufferSize"_s, u"1.5K"_s, u"16K"_s},
          Case{u"proxy"_s, u"socks5://user:secret@127.0.0.1:1080"_s, u"http://127.0.0.1:8080"_s},
          Case{u"subtitleLanguages"_s, u"en;fa"_s, u"en,fa"_s}, Case{u"waitForVideo"_s, u"soon"_s, u"30-120"_s}}) {
        const ordered_json before = current(c.field.toUtf8().constData());
        const QString message = _model->setText(c.field, c.refused);
        EXPECT_FALSE(message.isEmpty()) << c.field;
        EXPECT_EQ(message, YtDlpSettingsViewModel::validate(c.field, c.refused));
        EXPECT_EQ(current(c.field.toUtf8().constData()), before) << c.field;
        EXPECT_EQ(_model->setText(c.field, c.accepted), QString()) << c.field;
        EXPECT_EQ(current(c.field.toUtf8().constData()), c.accepted.toStdString()) << c.field;
    }
    EXPECT_EQ(_model->setText(u"rateLimit"_s, u"abc"_s), u"Format: number with K/M/G suffix (e.g., 1M, 500K)"_s);
}

// Typed one character at a time, a text is stored while each prefix is accepted; once the text is
// refused, what was stored on the way was only its start, and the text the edit began from is
// back at once, in the holder and in the file, whatever ends the edit. Leaving the page says so.
TEST_F(YtDlpSettingsModel, ARefusedTextPutsBackTheTextTheEditBeganFrom) {
    struct Case {
        const char* field;
        QString before;
        QStringList keystrokes;  // the field's text after each one
        QStringList storedOnTheWay;
    };
    for (const Case& c : {
             Case{"rateLimit", u"2M"_s, {u"5"_s, u"50"_s, u"50 "_s, u"50 K"_s}, {u"5"_s, u"50"_s, u"2M"_s, u"2M"_s}},
             Case{"bufferSize", u""_s, {u"1"_s, u"12"_s, u"12Q"_s}, {u"1"_s, u"12"_s, u""_s}},
         }) {
        const QString field = QString::fromLatin1(c.field);
        ASSERT_EQ(_model->setText(field, c.before), QString());
        _model->fieldLeft(field);
        QSignalSpy banners(_model.get(), &YtDlpSettingsViewModel::notice);
        for (qsizetype i = 0; i < c.keystrokes.size(); ++i) {
            _model->setText(field, c.keystrokes[i]);
            EXPECT_EQ(current(c.field), c.storedOnTheWay[i].toStdString()) << c.field << " after " << c.keystrokes[i];
        }
        EXPECT_EQ(stored(c.field), c.before.toStdString()) << c.field;
        _model->fieldLeft(field);  // the refused text stays in its field
        _model->pageLeft();
        EXPECT_EQ(current(c.field), c.before.toStdString()) << c.field;
        ASSERT_EQ(banners.size(), 1) << c.field;
        EXPECT_EQ(banners[0][0].toString(), u"Invalid values were not saved; the earlier values stay in use."_s);
        EXPECT_EQ(banners[0][2].value<AppNotificationKind>(), AppNotificationKind::warning);
    }
}

// An edit runs from its first keystroke until the field is left on an accepted text; a value a
// preset stores over the field begins a new one. Leaving the page goes back to where the
// unfinished edit began, and says nothing when no refused text is left.
TEST_F(YtDlpSettingsModel, AnEditBeginsAtItsFirstKeystrokeAfterAnAcceptedTextOrAPreset) {
    QSignalSpy banners(_model.get(), &YtDlpSettingsViewModel::notice);
    _model->setText(u"rateLimit"_s, u"1"_s);
    _model->setText(u"rateLimit"_s, u"1M"_s);
    _model->fieldLeft(u"rateLimit"_s);
    _model->setText(u"rateLimit"_s, u"1Mx"_s);
    _model->setText(u"bufferSize"_s, u"8"_s);
    _model->setText(u"bufferSize"_s, u"8K"_s);
    _model->setText(u"bufferSize"_s, u"8Kx"_s);
    _model->setText(u"bufferSize"_s, u"8K"_s);  // fixed: nothing to bring back
    _model->pageLeft();
    EXPECT_EQ(current("rateLimit"), "1M");
    EXPECT_EQ(current("bufferSize"), "8K");
    EXPECT_EQ(banners.size(), 1);

    _model->setText(u"rateLimit"_s, u"5"_s);
    _model->setText(u"rateLimit"_s, u"5x"_s);
    await(holder().loadPreset(u"limited_bandwidth"_s));
    const ordered_json fromPreset = current("rateLimit");
    ASSERT_NE(fromPreset, "5");
    _model->setText(u"rateLimit"_s, QString::fromStdString(fromPreset.get<std::string>()) + u"x"_s);
    _model->pageLeft();
    EXPECT_EQ(current("rateLimit"), fromPreset);
    EXPECT_EQ(banners.size(), 2);

    _model->setText(u"rateLimit"_s, u"7x"_s);
    await(holder().loadPreset(u"default"_s));  // stores over the refused text, which goes with it
    _model->pageLeft();
    EXPECT_EQ(current("rateLimit"), "");
    EXPECT_EQ(banners.size(), 2);
}

TEST_F(YtDlpSettingsModel, ForcingOneIpVersionTurnsTheOtherOff) {
    _model->setSwitch(u"forceIpv6"_s, true);
    _model->setSwitch(u"forceIpv4"_s, true);
    EXPECT_EQ(current("forceIpv4"), true);
    EXPECT_EQ(current("forceIpv6"), false);
    _model->setSwitch(u"forceIpv6"_s, true);
    EXPECT_EQ(current("forceIpv4"), false);
    EXPECT_EQ(current("forceIpv6"), true);
}

TEST_F(YtDlpSettingsModel, FieldsTheScreenDoesNotOfferAreLeftAlone) {
    const QString folder = holder().settings().downloadPath();
    EXPECT_EQ(_model->setText(u"downloadPath"_s, u"/elsewhere"_s), QString());
    _model->setSwitch(u"useAria2c"_s, true);
    _model->setNumber(u"fragmentRetries"_s, 1);
    _model->setNumber(u"proxy"_s, 3);  // a number for a text field
    EXPECT_EQ(holder().settings().downloadPath(), folder);
    EXPECT_FALSE(holder().settings().useAria2c());
    EXPECT_EQ(holder().settings().fragmentRetries(), 10);
    EXPECT_EQ(current("proxy"), "");
    EXPECT_FALSE(_model->hasChanges());
}

TEST_F(YtDlpSettingsModel, SwitchingBackStillCountsAsAChange) {
    _model->setSwitch(u"verbose"_s, true);
    _model->presetApplied();
    EXPECT_FALSE(_model->hasChanges());
    _model->setSwitch(u"verbose"_s, false);
    EXPECT_TRUE(_model->hasChanges());
}

TEST_F(YtDlpSettingsModel, SavesCustomPresetsUnderNamesNotTaken) {
    QSignalSpy banners(_model.get(), &YtDlpSettingsViewModel::notice);
    _model->setNumber(u"retries"_s, 4);
    ASSERT_TRUE(_model->hasChanges());

    ASSERT_TRUE(await(_model->saveCustomPreset(u"Evening"_s)));
    EXPECT_FALSE(_model->hasChanges());
    ASSERT_EQ(_model->customPresets().size(), 1);
    const QVariantMap saved = _model->customPresets().first().toMap();
    EXPECT_EQ(saved.value(u"name"_s), u"Evening"_s);
    const CustomPreset preset = _presets->getCustomPresets().first();
    EXPECT_EQ(preset.settings().preset(), u"custom"_s);
    EXPECT_EQ(preset.settings().retries(), 4);
    EXPECT_FALSE(preset.isBuiltIn());
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), u"Preset \"Evening\" is ready to use."_s);
    EXPECT_EQ(banners.at(0).at(1).toString(), u"Preset saved"_s);

    // Letter case aside, a name taken by a built-in or a saved preset is refused.
    for (const QString& taken : {u"fast download"_s, u"EVENING"_s}) {
        EXPECT_FALSE(await(_model->saveCustomPreset(taken)));
        EXPECT_EQ(banners.last().at(0).toString(), u"Preset \"%1\" already exists."_s.arg(taken));
        EXPECT_EQ(banners.last().at(1).toString(), u"Preset already exists"_s);
        EXPECT_EQ(banners.last().at(2).value<AppNotificationKind>(), AppNotificationKind::warning);
    }
    EXPECT_TRUE(await(_model->saveCustomPreset(u" Evening"_s))) << "a leading space makes another name";
    EXPECT_EQ(_presets->getCustomPresets().size(), 2);
}

TEST_F(YtDlpSettingsModel, ApplyingACustomPresetTakesItsTransportValues) {
    _model->setNumber(u"retries"_s, 30);
    ASSERT_TRUE(await(_model->saveCustomPreset(u"Patient"_s)));
    const QString id = _presets->getCustomPresets().first().id();
    _model->setNumber(u"retries"_s, 2);
    _model->setText(u"userAgent"_s, u"Kept"_s);
    ASSERT_TRUE(_model->hasChanges());

    _model->applyCustomPreset(id);
    EXPECT_EQ(current("preset"), id.toStdString());
    EXPECT_EQ(current("retries"), 30);
    EXPECT_EQ(current("userAgent"), "Kept") << "a preset changes transport values only";
    EXPECT_FALSE(_model->hasChanges());
}

TEST_F(YtDlpSettingsModel, AFailedStoreIsReported) {
    QSignalSpy banners(_model.get(), &YtDlpSettingsViewModel::notice);
    const QString file = *_settingsFile.getSettingsFilePath();
    blockFolderOf(file);
    _model->setSwitch(u"verbose"_s, true);
    EXPECT_FALSE(await(holder().flush()));
    ASSERT_TRUE(test_support::waitUntil([&] { return !banners.isEmpty(); }));
    EXPECT_EQ(banners.last().at(1).toString(), u"yt-dlp Settings needs attention"_s);
    EXPECT_EQ(banners.last().at(2).value<AppNotificationKind>(), AppNotificationKind::error);
    EXPECT_EQ(current("verbose"), true) << "the change stays for this run";

    // A preset that cannot be stored is reported too, and the save action stays.
    const QString presets = *_presets->presetsFilePath();
    const bool sameFolder = QFileInfo(presets).absolutePath() == QFileInfo(file).absolutePath();
    if (!sameFolder) {
        blockFolderOf(presets);
    }
    EXPECT_FALSE(await(_model->saveCustomPreset(u"Nowhere"_s)));
    EXPECT_EQ(banners.last().at(0).toString(), u"Preset \"Nowhere\" could not be saved."_s);
    EXPECT_TRUE(_model->hasChanges());
    if (!sameFolder) {
        unblockFolderOf(presets);
    }
    unblockFolderOf(file);
}

}  // namespace
