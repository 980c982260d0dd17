#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <optional>

// The last YouTube sign-in problem: the engine and the home screen report it when YouTube
// refuses anonymous access; the shell clears it and offers the accounts screen.
struct YouTubeAuthIssue {
    QString message;
};

class YouTubeAuthIssueNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once for the run by the composition root")
    Q_PROPERTY(bool hasIssue READ hasIssue NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    explicit YouTubeAuthIssueNotifier(QObject* parent = nullptr);

    const std::optional<YouTubeAuthIssue>& state() const { return _state; }
    bool hasIssue() const { return _state.has_value(); }
    QString message() const { return _state ? _state->message : QString(); }

    // Every report is a new issue: listeners hear of it even when the text repeats.
    Q_INVOKABLE void report(const QString& message);
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    std::optional<YouTubeAuthIssue> _state;
};
