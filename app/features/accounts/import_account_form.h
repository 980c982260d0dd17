#pragma once

#include "shared/models/cookie_item.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include "state/cookie_notifier.h"
class FileDialogs;

// The import dialog's form: the account label, the chosen cookie file (checked before it is
// accepted) and the message under the controls. Made by the dialog for one account to import or
// to refresh; closes with the new account once `submit` accepts the form.
class ImportAccountForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CookieNotifier* cookies READ cookies WRITE setCookies NOTIFY setupChanged)
    // The id of the account being refreshed; empty for a new account.
    Q_PROPERTY(QString replacingId READ replacingId WRITE setReplacingId NOTIFY setupChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY setupChanged)
    // At most `maxLabelLength` characters as the user sees them: an emoji or a letter with its
    // accents counts once, however many UTF-16 units it takes.
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(int labelLength READ labelLength NOTIFY labelChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool picking READ picking NOTIFY changed)
    Q_PROPERTY(bool fileAccepted READ fileAccepted NOTIFY changed)

public:
    static constexpr int maxLabelLength = 40;
    static constexpr qint64 maxCookieFileBytes = 16 * 1024 * 1024;

    explicit ImportAccountForm(QObject* parent = nullptr);

    CookieNotifier* cookies() const { return _cookies; }
    void setCookies(CookieNotifier* cookies);
    QString replacingId() const { return _replacingId; }
    void setReplacingId(const QString& id);
    bool refreshing() const { return !_replacingId.isEmpty(); }
    QString label() const { return _label; }
    // Keeps the first `maxLabelLength` characters.
    void setLabel(const QString& label);
    int labelLength() const { return characterCount(_label); }
    QString fileName() const { return _fileName; }
    QString error() const { return _error; }
    bool picking() const { return _picking; }
    bool fileAccepted() const { return _cookieText.has_value(); }

    // Tests: the file dialog (the system's otherwise).
    void setFileDialogs(FileDialogs* dialogs) { _dialogs = dialogs; }

    // Lets the user choose a cookies.txt file and checks it: a valid file is accepted (its name
    // shown), an invalid one only sets the message and leaves an earlier accepted file as it is.
    Q_INVOKABLE void pick();
    QCoro::Task<> pickFile();
    // Checks the form; true when the dialog may close with `result()`, else the message says why.
    Q_INVOKABLE bool submit();
    // The account of an accepted form.
    std::optional<CookieItem> result() const { return _result; }

signals:
    void setupChanged();
    void labelChanged();
    void changed();

private:
    static int characterCount(const QString& text);
    static QString firstCharacters(const QString& text, int count);
    void accept(const QString& path);
    void setError(const QString& error);
    std::optional<CookieItem> replacing() const;

    QPointer<CookieNotifier> _cookies;
    FileDialogs* _dialogs = nullptr;
    QString _replacingId;
    QString _label;
    QString _fileName;
    QString _error;
    bool _picking = false;
    std::optional<QString> _cookieText;
    std::optional<CookieItem> _result;
};
