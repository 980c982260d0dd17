// The questions asked before a YouTube link is inspected, over the run's real settings holder and
// preference store: the preset prompt's answers.

#include "home_fixture.h"

#include "features/home/youtube_questions.h"
#include "support/qt_printing.h"

#include <QTimer>

namespace home_test {
namespace {

using test_support::await;

class YouTubeQuestionsTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        questions = std::make_unique<YouTubeQuestions>(_root->ytDlpSettings(), _root->preferences());
    }
    void TearDown() override {
        questions.reset();
        HomeFixture::TearDown();
    }

    // yt-dlp chosen already: only the preset may be asked.
    std::optional<bool> askWithYtDlp() { return await(questions->ask(false)); }

    std::unique_ptr<YouTubeQuestions> questions;
};

TEST_F(YouTubeQuestionsTest, ThePresetPromptLoadsTheChosenPreset) {
    QObject::connect(questions.get(), &YouTubeQuestions::presetRequested, questions.get(), [&] {
        QTimer::singleShot(0, questions.get(), [&] { questions->answerPreset(QStringLiteral("gentle_youtube")); });
    });
    EXPECT_EQ(askWithYtDlp(), std::optional<bool>(false));
    EXPECT_EQ(_root->ytDlpSettings()->settings().preset(), QStringLiteral("gentle_youtube"));
}

// A stored preset may be the empty text: keeping it is an answer all the same.
TEST_F(YouTubeQuestionsTest, KeepingAnEmptyPresetIsAnAnswerAskedOnce) {
    YtDlpSettings::Changes changes;
    changes.preset = QString();
    await(_root->ytDlpSettings()->updateSettings(_root->ytDlpSettings()->settings().copyWith(changes)));
    int presetQuestions = 0;
    QObject::connect(questions.get(), &YouTubeQuestions::presetRequested, questions.get(), [&](const QString& current) {
        ++presetQuestions;
        QTimer::singleShot(0, questions.get(), [&, current] { questions->answerPreset(current); });
    });
    EXPECT_EQ(askWithYtDlp(), std::optional<bool>(false));
    EXPECT_EQ(askWithYtDlp(), std::optional<bool>(false)) << "the inspection goes on the second time too";
    EXPECT_EQ(presetQuestions, 1);
    EXPECT_EQ(_root->ytDlpSettings()->settings().preset(), QString());
}

}  // namespace
}  // namespace home_test
