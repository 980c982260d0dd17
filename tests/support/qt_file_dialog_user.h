#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

namespace test_support {

// Plays the user at Qt's own file dialog, the one the program shows where the desktop offers no
// chooser: from a timer, so that it answers however the program waits for the dialog, it finds
// the next file dialog shown and answers it as a user does. Choosing puts the whole path in the
// dialog's file name field and presses Enter there; cancelling presses Escape.
class QtFileDialogUser : public QObject {
public:
    QtFileDialogUser();

    // The next dialog shown is answered with `path` (a file to save or open, or a folder).
    void choose(const QString& path);
    // The next dialog shown is cancelled.
    void cancel();

    // Whether the dialog has been answered and has closed.
    bool answered() const { return _answered; }
    // What the answered dialog showed.
    QString title() const { return _title; }
    QString folder() const { return _folder; }
    // The file name it offered before it was answered.
    QString offeredName() const { return _offeredName; }

private:
    void expect(std::optional<QString> answer);
    void lookForDialog();
    void answer(QFileDialog* dialog);

    QTimer _poll;
    std::optional<QString> _answer;
    QPointer<QFileDialog> _dialog;
    bool _shown = false;
    bool _answered = false;
    QString _title;
    QString _folder;
    QString _offeredName;
};

}  // namespace test_support
