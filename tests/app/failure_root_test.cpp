// Every failure the application raises is an AppError of some kind, so that the screens and the
// log can tell the kinds apart and nothing escapes a handler written for the application's own
// failures. This test reads every source line under app/ and names each bare standard exception
// thrown (or made into an exception_ptr) and each failure class rooted anywhere but AppError.

#include "app/source_lines.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The one file allowed to derive from a standard exception: the root itself.
const QString kFailureRoot = QStringLiteral("shared/utils/app_errors.h");

bool raisesBareStandardFailure(const QString& line) {
    static const QRegularExpression raised(QStringLiteral(R"(\bthrow\s+std::|\bmake_exception_ptr\s*\(\s*std::)"));
    static const QRegularExpression rooted(
        QStringLiteral(R"(\bclass\s+\w+[^:{;]*:[^{;]*\bstd::\w*(exception|error|argument|range)\b)"));
    const QString code = line.section(QStringLiteral("//"), 0, 0);
    if (code.trimmed().startsWith(QLatin1Char('*'))) {
        return false;  // inside a block comment
    }
    return raised.match(code).hasMatch() || rooted.match(code).hasMatch();
}

struct BareFailure {
    QString file;
    int line;
    QString text;
};

QList<BareFailure> bareFailures() {
    QList<BareFailure> found;
    forEachAppSourceLine([&](const QString& file, int lineNumber, const QString& line) {
        if (file != kFailureRoot && raisesBareStandardFailure(line)) {
            found.append({file, lineNumber, line.trimmed()});
        }
    });
    return found;
}

TEST(FailureRoot, NoApplicationCodeRaisesABareStandardException) {
    const QString appRoot = QStringLiteral(TAVRANE_SOURCE_DIR "/app");
    ASSERT_TRUE(QDir(appRoot).exists());
    ASSERT_TRUE(QFile::exists(QDir(appRoot).filePath(kFailureRoot)));
    for (const BareFailure& failure : bareFailures()) {
        ADD_FAILURE() << failure.file.toStdString() << ":" << failure.line << " raises a standard exception, not an "
                      << "AppError kind: " << failure.text.toStdString();
    }
}

TEST(FailureRoot, TheScanTellsBareFailuresFromApplicationOnes) {
    const struct {
        const char* line;
        bool bare;
    } cases[] = {
        {R"(        throw std::runtime_error("Cannot write " + path);)", true},
        {R"(throw std::invalid_argument{"bad"};)", true},
        {R"(    failure = std::make_exception_ptr(std::logic_error("x"));)", true},
        {"class Error : public std::runtime_error {", true},
        {"    class Broken final : std::exception {", true},
        {"class Both : public QObject, public std::system_error {", true},
        {"class Holder : public Base<std::error_code> {", false},
        {R"(        throw FileSystemError(QStringLiteral("Cannot write ") + path);)", false},
        {"    class Error : public AppError {", false},
        {"        std::rethrow_exception(failure);", false},
        {"        throw;", false},
        {"// Throws std::runtime_error when the file cannot be read.", false},
        {"    // never throw std::runtime_error here", false},
        {" * throw std::runtime_error in a block comment", false},
        {"    std::runtime_error copy = error;", false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(raisesBareStandardFailure(QString::fromLatin1(testCase.line)), testCase.bare) << testCase.line;
    }
}

}  // namespace
