/*
 * Gathers an account label and the text of a checked cookie file, then joins them into a
 * `CookieItem`. `pickFile` waits for the file dialog and hands the path to `accept`, which
 * replaces the held text and file name only after its last check has passed. `submit` needs that
 * text, so a file must have been accepted before it can succeed. While picking, `_error` is
 * written directly and a single `changed` at the end publishes the whole outcome; `submit` goes
 * through `setError`, which signals for itself.
 */
#include "features/accounts/import_account_form.h"

#include "services/cookies/cookie_storage_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/regular_file.h"
#include "state/cookie_notifier.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QUuid>

namespace {

// The text form of a failure as the user reads it.
QString importFailureText(const std::exception& error) {
    QString text = QString::fromUtf8(error.what());
    // The prefix is 11 characters long, so "Bad state: no dialog" is shown as "no dialog".
    return text.startsWith(QLatin1String("Bad state: ")) ? text.mid(11) : text;
}

}  // namespace

ImportAccountForm::ImportAccountForm(QObject* parent) : QObject(parent) {}

void ImportAccountForm::setCookies(CookieNotifier* cookies) {
    if (_cookies != cookies) {
        _cookies = cookies;
        emit setupChanged();
    }
}

void ImportAccountForm::setReplacingId(const QString& id) {
    if (_replacingId == id) {
        return;
    }
    // The id has to be stored before `replacing()` runs, as the lookup reads it. The lookup also
    // needs the holder: `setCookies` does not fill in the name, so it must come before this call
    // for the label to be taken over.
    _replacingId = id;
    // A refreshed account keeps its name unless the user types another.
    if (const std::optional<CookieItem> account = replacing(); account && _label.isEmpty()) {
        setLabel(account->name());
    }
    emit setupChanged();
}

int ImportAccountForm::characterCount(const QString& text) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // `toNextBoundary` returns -1 at the end, and at once for an empty text, which therefore
    // counts 0. An "e" followed by a combining accent is two UTF-16 units but one step, so it
    // counts 1.
    while (characters.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

QString ImportAccountForm::firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (int taken = 0; taken < count; ++taken) {
        // Running out of boundaries means the text is shorter than the limit: with 3 characters
        // and a limit of 40 the fourth step gives -1 and the text is returned whole. Otherwise the
        // position is an offset in UTF-16 units that never splits a visible character.
        if (characters.toNextBoundary() < 0) {
            return text;
        }
    }
    return text.left(characters.position());
}

void ImportAccountForm::setLabel(const QString& label) {
    const QString limited = firstCharacters(label, maxLabelLength);
    if (_label != limited) {
        _label = limited;
        emit labelChanged();
    }
}

void ImportAccountForm::setError(const QString& error) {
    if (_error != error) {
        _error = error;
        emit changed();
    }
}

std::optional<CookieItem> ImportAccountForm::replacing() const {
    if (!_cookies || _replacingId.isEmpty()) {
        return std::nullopt;
    }
    // Looked up again on each call. If the account has left the list meanwhile, the result is
    // empty and `submit` builds an account with a new id.
    return CookieItem::findById(_cookies->state().cookies(), _replacingId);
}

void ImportAccountForm::pick() {
    pickFile();
}

QCoro::Task<> ImportAccountForm::pickFile() {
    // One dialog at a time: a second call while the first is still waiting ends here.
    if (_picking) {
        co_return;
    }
    // The form can be destroyed while the dialog is open. After the await no member may be touched
    // until this pointer has been checked.
    const QPointer<ImportAccountForm> self(this);
    _picking = true;
    _error.clear();
    emit changed();
    const QStringList extensions{QStringLiteral("txt")};
    const QString title = QStringLiteral("Choose YouTube cookies.txt");
    std::optional<QString> chosen;
    try {
        FileDialogs& dialogs = _dialogs ? *_dialogs : FileDialogs::system();
        chosen = co_await dialogs.open(title, extensions);
    } catch (const std::exception& error) {
        if (self) {
            _error = importFailureText(error);
        }
    }
    if (!self) {
        co_return;
    }
    // A cancelled dialog leaves `chosen` empty, so the earlier accepted file stays and no message
    // appears.
    if (chosen) {
        accept(*chosen);
    }
    _picking = false;
    emit changed();
}

void ImportAccountForm::accept(const QString& path) {
    QFile file(path);
    try {
        // A FIFO or a device reports no size worth checking and would be read without end.
        RegularFile::openForReading(file);
    } catch (const FileSystemError& error) {
        // Keeps just the part after the last ": ", so a message such as "Cannot open: x:
        // Permission denied" ends as "Permission denied" behind the bare file name.
        _error = QStringLiteral("Could not read ") + QFileInfo(path).fileName() + QStringLiteral(": ") +
                 error.message().section(QStringLiteral(": "), -1);
        return;
    }
    // Far past any browser's cookie export: a larger file is not one, and would be held in
    // memory several times over while it is checked and stored.
    if (file.size() > maxCookieFileBytes) {
        _error = QStringLiteral("The cookie file is larger than 16 MB, so it was not read.");
        return;
    }
    // Asks for one byte more than the limit, 16,777,217 in all. A file of exactly 16,777,216 bytes
    // passes, while one more byte is enough to show that it is too large.
    const QByteArray bytes = file.read(maxCookieFileBytes + 1);
    if (bytes.size() > maxCookieFileBytes) {  // it grew since its size was taken
        _error = QStringLiteral("The cookie file is larger than 16 MB, so it was not read.");
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts when its result becomes a `QString`, so this line must come before
    // `hasError`. Being stateless, it counts a character cut off at the end of the file as an
    // error instead of waiting for more bytes.
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        _error = QStringLiteral("The cookie file must be valid UTF-8 text.");
        return;
    }
    if (const std::optional<QString> problem = CookieStorageService::validateYouTubeCookieFile(text)) {
        _error = *problem;
        return;
    }
    _cookieText = text;
    _fileName = QFileInfo(path).fileName();
    _error.clear();
}

bool ImportAccountForm::submit() {
    const QString name = _label.trimmed();
    if (name.isEmpty()) {
        setError(QStringLiteral("Enter a short name for this account."));
        return false;
    }
    const std::optional<CookieItem> refreshed = replacing();
    if (_cookies) {
        for (const CookieItem& account : _cookies->state().cookies()) {
            // The refreshed account is left out of the comparison, or it could not keep its own
            // name. Case is ignored: "work" clashes with an existing "Work".
            if ((!refreshed || account.id() != refreshed->id()) &&
                account.name().compare(name, Qt::CaseInsensitive) == 0) {
                setError(QStringLiteral("An account with this name already exists."));
                return false;
            }
        }
    }
    if (!_cookieText) {
        setError(QStringLiteral("Choose and verify a Netscape cookies.txt file."));
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // A refresh keeps the id and creation time, so the result still stands for the same account,
    // and takes the new name and cookie text. A new account gets a random id, and its two times
    // are equal because the clock is read once.
    _result = CookieItem(refreshed ? refreshed->id() : QUuid::createUuid().toString(QUuid::WithoutBraces), name,
                         *_cookieText, refreshed ? refreshed->createdAt() : now, now);
    return true;
}
