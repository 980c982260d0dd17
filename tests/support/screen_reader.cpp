#include "support/screen_reader.h"

#include "support/await.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>

using namespace Qt::StringLiterals;

namespace test_support {

namespace {

// The client looks for its element up to ten seconds (both made patient); an answer comes well
// within this.
constexpr std::chrono::seconds answerLimit(40);

}  // namespace

ScreenReader::ScreenReader(const QString& applicationName) {
    // Qt turns its accessibility bridge on once the bus launcher has told it the bus's address,
    // an answer the event loop takes in; only then does the application register with the bus.
    if (!waitUntil([] { return QAccessible::isActive(); })) {
        _error = u"the application's accessibility never turned on"_s;
        return;
    }
    // What the client cannot handle (a missing module, a crash) shows in the test's output.
    _client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _client.start(QStringLiteral(TAVRANE_SOURCE_DIR "/tests/support/atspi_client.py"),
                  {applicationName, QString::number(patience())});
    const std::optional<QJsonObject> greeting = nextAnswer();
    _ready = greeting && greeting->value(u"ready"_s).toBool();
    if (!_ready && _error.isEmpty()) {
        _error = u"the AT-SPI client did not greet"_s;
    }
}

ScreenReader::~ScreenReader() {
    if (_client.state() != QProcess::NotRunning) {
        _client.closeWriteChannel();
        if (!waitUntil([this] { return _client.state() == QProcess::NotRunning; }, std::chrono::seconds(5))) {
            _client.kill();
            _client.waitForFinished();
        }
    }
}

bool ScreenReader::act(const QStringList& path, const QString& action) {
    return ask({{u"do"_s, u"act"_s}, {u"path"_s, QJsonArray::fromStringList(path)}, {u"action"_s, action}}).has_value();
}

bool ScreenReader::focus(const QStringList& path) {
    return ask({{u"do"_s, u"focus"_s}, {u"path"_s, QJsonArray::fromStringList(path)}}).has_value();
}

bool ScreenReader::type(const QString& text) {
    return ask({{u"do"_s, u"type"_s}, {u"text"_s, text}}).has_value();
}

bool ScreenReader::pointAt(const QStringList& path) {
    return ask({{u"do"_s, u"point"_s}, {u"path"_s, QJsonArray::fromStringList(path)}}).has_value();
}

std::optional<QJsonObject> ScreenReader::describe(const QStringList& path) {
    return ask({{u"do"_s, u"describe"_s}, {u"path"_s, QJsonArray::fromStringList(path)}});
}

std::optional<QJsonObject> ScreenReader::ask(const QJsonObject& command) {
    if (!_ready) {
        return std::nullopt;
    }
    _client.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    return nextAnswer();
}

std::optional<QJsonObject> ScreenReader::nextAnswer() {
    const bool answered =
        waitUntil([this] { return _client.canReadLine() || _client.state() == QProcess::NotRunning; }, answerLimit);
    if (!answered || !_client.canReadLine()) {
        _error = answered ? u"the AT-SPI client ended"_s : u"the AT-SPI client did not answer"_s;
        return std::nullopt;
    }
    const QJsonObject answer = QJsonDocument::fromJson(_client.readLine()).object();
    if (!answer.value(u"ok"_s).toBool()) {
        _error = answer.value(u"error"_s).toString(u"an answer the test cannot read"_s);
        return std::nullopt;
    }
    return answer;
}

}  // namespace test_support
