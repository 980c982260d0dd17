#include "support/qt_file_dialog_user.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace test_support {

QtFileDialogUser::QtFileDialogUser() {
    _poll.setInterval(20);
    connect(&_poll, &QTimer::timeout, this, &QtFileDialogUser::lookForDialog);
}

void QtFileDialogUser::choose(const QString& path) {
    expect(path);
}

void QtFileDialogUser::cancel() {
    expect(std::nullopt);
}

void QtFileDialogUser::expect(std::optional<QString> answer) {
    _answer = std::move(answer);
    _dialog.clear();
    _shown = false;
    _answered = false;
    _poll.start();
}

void QtFileDialogUser::lookForDialog() {
    if (_shown) {
        // Answered: it counts once the dialog has closed (or is gone).
        _answered = !_dialog || !_dialog->isVisible();
        if (_answered) {
            _poll.stop();
        }
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog && dialog->isVisible()) {
            answer(dialog);
            return;
        }
    }
}

void QtFileDialogUser::answer(QFileDialog* dialog) {
    _dialog = dialog;
    _shown = true;
    _title = dialog->windowTitle();
    _folder = dialog->directory().absolutePath();
    auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    _offeredName = nameField ? nameField->text() : QString();
    if (!_answer) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    if (!nameField) {
        // Not Qt's own dialog: left unanswered, which the test reports.
        return;
    }
    // The whole path in the file name field; the field passes Enter on to the dialog, whose
    // default button takes the name.
    nameField->setText(*_answer);
    QTest::keyClick(nameField, Qt::Key_Return);
}

}  // namespace test_support
