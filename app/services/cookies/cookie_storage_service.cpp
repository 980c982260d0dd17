/*
 * Keeps the account list, the selection and the index file in step with the cookie texts in the
 * protected store. initialize comes first, because it sets the locations that later calls need and
 * loads the index. Until a load succeeds or clearAll wipes the store, _indexLoaded stays false and
 * saveIndex refuses to write, so an unread index is not replaced by an empty list. Adding,
 * updating and deleting touch the store, then memory, then call saveChange, which writes the index
 * or rolls the first two back. For a run, the selected text goes into a fresh file that
 * releaseMaterializedCookie deletes.
 */
#include "services/cookies/cookie_storage_service.h"

#include "services/cookies/cookie_file_validator.h"
#include "services/cookies/private_folder.h"
#include "services/storage/protected_store.h"
#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/media_url_classifier.h"
#include "shared/utils/private_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

using nlohmann::ordered_json;

namespace {

// An id may stand in the index as a number: 7 becomes "7" through dump. A string takes the other
// branch, since dump would keep its quotation marks.
QString textForm(const ordered_json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The bytes reach the disk before yt-dlp is started on the file.
void syncToDisk(QFile& file) {
    // QFile holds bytes in its own buffer, so they are flushed to the system first; the call below
    // can sync only what the system has received.
    if (!file.flush()) {
        throw FileSystemError(QStringLiteral("Cannot write ") + file.fileName() + QStringLiteral(": ") +
                              file.errorString());
    }
#ifdef _WIN32
    _commit(file.handle());
#else
    ::fsync(file.handle());
#endif
}

}  // namespace

CookieStorageService::CookieStorageService(ProtectedStore& store) : _store(store) {}

QString CookieStorageService::storeKey(const QString& id) {
    return QStringLiteral("youtube_cookie_") + id;
}

// The locations stay unset until initialize reaches them, so a use before that, or after it failed
// early, ends in a StateError instead of reading an empty optional.
const QString& CookieStorageService::require(const std::optional<QString>& location) const {
    if (!location) {
        throw StateError(QStringLiteral("The cookie storage service is not initialized"));
    }
    return *location;
}

// The id becomes part of a store key and of a temporary file name, so its characters and length
// are limited. Both addCookie and loadCookies ask here before they build a key.
bool CookieStorageService::isSafeId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_-]{1,80}$"));
    return pattern.match(id).hasMatch();
}

QStringList CookieStorageService::materializedDirCandidates() {
    return PrivateFolder::candidatesNamed(QStringLiteral("tavrane_youtube_auth"));
}

std::optional<QString> CookieStorageService::validateYouTubeCookieFile(const QString& text) {
    return CookieFileValidator().validate(text);
}

QCoro::Task<> CookieStorageService::initialize() {
    try {
        const QString cookiesDir = QDir(AppFolders::applicationSupportFolder()).filePath(QStringLiteral("cookies"));
        const bool existed = QDir(cookiesDir).exists();
        PrivateFiles::ensureFolder(cookiesDir);
        if (!existed) {
            AppLogger::info(QStringLiteral("Created cookies directory: ") + cookiesDir);
        }
        _cookiesDir = cookiesDir;
        // Set before the temporary folder is chosen: if no candidate can be used, this run cannot
        // write cookie files, but requireReadableIndex can still load the index when a change is
        // made.
        _cookiesIndexFile = QDir(cookiesDir).filePath(QStringLiteral("cookies_index.json"));
        StoredFile::prepare(*_cookiesIndexFile);
        const QStringList candidates = materializedDirCandidates();
        _materializedDir = PrivateFolder::firstUsable(candidates);
        if (*_materializedDir != candidates.first()) {
            AppLogger::warning(QStringLiteral("The shared temporary cookie folder is not this user's; using ") +
                               *_materializedDir);
        }
        // No cookie file of an earlier run survives a start.
        PrivateFolder::empty(*_materializedDir);
        // loadCookies logs its own failure and reports it through _indexLoaded, so the message
        // below appears even when the index could not be read.
        co_await loadCookies();
        AppLogger::info(QStringLiteral("Cookie storage service initialized"));
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to initialize cookie storage"), AppLogger::describe(e));
    }
}

// Rebuilds the list from the index and the protected store. An entry without a usable id or
// without a text is skipped, while a malformed document fails the whole load. Results are gathered
// in locals and taken over at the end; a failure clears the accounts and leaves _indexLoaded
// false, which blocks saving.
QCoro::Task<> CookieStorageService::loadCookies() {
    try {
        const QString& index = require(_cookiesIndexFile);
        // A missing index is the normal first start. It counts as loaded, otherwise the first
        // account could not be saved.
        if (!FilePresence::exists(index)) {
            _indexLoaded = true;
            co_return;
        }
        const ordered_json document = BoundedJson::parse<ordered_json>(StoredFile::read(index));
        if (!document.is_object()) {
            throw FormatError(QStringLiteral("The account index is not a JSON object"));
        }
        // A missing or null "cookies" value means an empty list; another type is refused below,
        // because treating it as empty would let a later save overwrite it.
        const ordered_json entries =
            document.value("cookies", ordered_json()).is_null() ? ordered_json::array() : document.at("cookies");
        if (!entries.is_array()) {
            throw FormatError(QStringLiteral("The account index's cookies value is not a list"));
        }
        QList<CookieItem> loaded;
        bool carriedLegacyContent = false;
        for (const ordered_json& entry : entries) {
            if (!entry.is_object()) {
                throw FormatError(QStringLiteral("An account entry is not a JSON object"));
            }
            if (!entry.contains("id") || entry.at("id").is_null()) {
                continue;
            }
            const QString id = textForm(entry.at("id"));
            if (!isSafeId(id)) {
                continue;
            }
            const QString key = storeKey(id);
            // An exception here fails the whole load. Were it taken for a missing text, the
            // account would be skipped and the save further down would drop it from the index.
            std::optional<QString> content = co_await _store.read(key);
            // Earlier versions kept the cookie text in the index itself; it moves to the
            // protected store and leaves the index at the next save.
            const auto legacy = entry.find("content");
            if (legacy != entry.end() && legacy->is_string() && !legacy->get<std::string>().empty()) {
                carriedLegacyContent = true;
                // A text already in the store wins over the one in the index. The flag above is
                // set in either case, so the index is rewritten without waiting for a change by
                // the user.
                if (!content || content->isEmpty()) {
                    content = QString::fromStdString(legacy->get<std::string>());
                    co_await _store.write(key, *content);
                }
            }
            if (content && !content->isEmpty()) {
                loaded.append(CookieItem::fromJson(entry, *content));
            }
        }
        const ordered_json selected = document.value("selectedCookieId", ordered_json());
        if (!selected.is_null() && !selected.is_string()) {
            throw FormatError(QStringLiteral("The account index's selectedCookieId is not a string"));
        }
        // Accounts beyond the limit are cut off in index order: of five usable entries the first
        // three stay.
        _cookies = loaded.mid(0, maxAccounts);
        _selectedId.reset();
        if (selected.is_string()) {
            const QString id = QString::fromStdString(selected.get<std::string>());
            // The selection is kept only if its account survived the filtering and the cut, so it
            // cannot point at an entry that was just dropped.
            if (CookieItem::findById(_cookies, id)) {
                _selectedId = id;
            }
        }
        _indexLoaded = true;
        // Fewer accounts than entries means that some were dropped. With five entries and three
        // accounts, 3 < 5 holds and the index is written again to match memory. The flag must be
        // set before this, or saveIndex would refuse.
        if (carriedLegacyContent || _cookies.size() < qsizetype(entries.size())) {
            saveIndexIfPossible();
        }
        AppLogger::info(QStringLiteral("Loaded %1 cookies").arg(_cookies.size()));
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to load cookies"), AppLogger::describe(e));
        _cookies.clear();
        _selectedId.reset();
        _indexLoaded = false;
    }
}

void CookieStorageService::saveIndex() {
    try {
        if (!_indexLoaded) {
            throw StateError(QStringLiteral("The account index has not been read; it is left as it is"));
        }
        ordered_json entries = ordered_json::array();
        for (const CookieItem& cookie : _cookies) {
            entries.push_back(cookie.toJson());
        }
        // Without a selection the value is written as null, which loadCookies accepts as "none
        // selected".
        const ordered_json document{
            {"cookies", entries},
            {"selectedCookieId", _selectedId ? ordered_json(_selectedId->toStdString()) : ordered_json()},
        };
        StoredFile::write(require(_cookiesIndexFile), QByteArray::fromStdString(document.dump(2)));
        AppLogger::info(QStringLiteral("Saved %1 cookies").arg(_cookies.size()));
    } catch (const std::exception& e) {
        // Logged here and thrown on, so saveChange and saveIndexIfPossible need not log the
        // failure again.
        AppLogger::error(QStringLiteral("Failed to save cookies"), AppLogger::describe(e));
        throw;
    }
}

void CookieStorageService::saveIndexIfPossible() {
    try {
        saveIndex();
    } catch (const std::exception&) {
        // Logged; what the index holds now is read the same way at the next start.
    }
}

// Called after memory has been changed; `before` is the state from before that change. It returns
// normally only when the index was written. Otherwise it tries to undo the store change, sets
// memory to match what the store then holds, and throws the message for that outcome.
QCoro::Task<> CookieStorageService::saveChange(State before, std::optional<StoreUndo> undo) {
    std::exception_ptr failure;
    try {
        saveIndex();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The undoing stands after the handler because C++ does not allow co_await inside a catch
    // block. A change of the selection alone brings no undo and counts as undone, since the store
    // was not touched.
    bool undone = true;
    if (undo) {
        try {
            // With a previous text the key gets it back. With none the key held nothing before, so
            // it is removed: that is the usual case when a new account is added.
            if (undo->text) {
                co_await _store.write(undo->key, *undo->text);
            } else {
                co_await _store.remove(undo->key);
            }
        } catch (const std::exception& e) {
            AppLogger::error(QStringLiteral("Could not undo the account change in the protected store"),
                             AppLogger::describe(e));
            undone = false;
        }
    }
    // `undone` can be false only if an undo was given, so reading whenKept and change is valid
    // here. Only whenKept is moved from, and change is still intact for the message.
    State now = undone ? std::move(before) : std::move(undo->whenKept);
    _cookies = std::move(now.cookies);
    _selectedId = std::move(now.selectedId);
    throw StateError(undone ? unsavedChangeMessage() : partlySavedMessage(undo->change));
}

QString CookieStorageService::unsavedChangeMessage() {
    return QStringLiteral("Your YouTube accounts could not be saved, so nothing was changed.");
}

QString CookieStorageService::partlySavedMessage(TextChange change) {
    switch (change) {
    case TextChange::add:
        return QStringLiteral(
            "Your YouTube accounts could not be saved: the account was not added, but its cookies "
            "are still stored.");
    case TextChange::update:
        return QStringLiteral(
            "Your YouTube accounts could not be saved: the account now uses the new cookies, but "
            "its other changes were not kept.");
    case TextChange::remove:
        return QStringLiteral(
            "Your YouTube accounts could not be saved: the account's cookies were deleted, so the "
            "account is gone.");
    }
    // The switch has no default, so a compiler can warn when a new TextChange has no message. This
    // line serves a value outside the enum.
    return unsavedChangeMessage();
}

QCoro::Task<> CookieStorageService::requireReadableIndex() {
    if (_indexLoaded) {
        co_return;
    }
    // A failed load does not throw but leaves the flag false, hence the second look at it.
    co_await loadCookies();
    if (!_indexLoaded) {
        throw StateError(QStringLiteral("The saved YouTube accounts could not be read, so they were left unchanged."));
    }
}

std::optional<CookieItem> CookieStorageService::getSelectedCookie() const {
    return CookieItem::findById(_cookies, _selectedId);
}

QCoro::Task<> CookieStorageService::addCookie(const CookieItem& cookie) {
    co_await requireReadableIndex();
    // Checked before the store is touched, so a refused account leaves no text behind. With three
    // accounts saved, 3 >= 3 refuses the fourth.
    if (_cookies.size() >= maxAccounts) {
        throw StateError(QStringLiteral("You can save up to 3 YouTube accounts."));
    }
    if (!isSafeId(cookie.id())) {
        throw InvalidArgumentError(QStringLiteral("id"), QStringLiteral("Invalid account ID"), cookie.id());
    }
    const QString key = storeKey(cookie.id());
    const std::optional<QString> previousText = co_await _store.read(key);
    // If this write throws, the list and the selection are still unchanged and the error goes
    // straight to the caller; saveChange is needed only from the point where memory differs.
    co_await _store.write(key, cookie.content());
    State before = state();
    // Named first: g++ 12 mishandles a braced initializer or a temporary inside a co_await
    // expression. The index without the account decides: a text that stays is not shown.
    std::optional<StoreUndo> undo = StoreUndo{TextChange::add, key, previousText, before};
    _cookies.append(cookie);
    // A newly added account becomes the selected one, and the same index write saves both changes.
    _selectedId = cookie.id();
    co_await saveChange(std::move(before), std::move(undo));
    AppLogger::info(QStringLiteral("Added cookie: ") + cookie.name());
}

QCoro::Task<> CookieStorageService::updateCookie(const CookieItem& cookie) {
    co_await requireReadableIndex();
    const auto found =
        std::find_if(_cookies.cbegin(), _cookies.cend(), [&](const CookieItem& c) { return c.id() == cookie.id(); });
    // An unknown id ends the call quietly: nothing is written and the caller gets no error.
    if (found == _cookies.cend()) {
        co_return;
    }
    // Kept as a number because the same position is used in the copied list `kept` as well as in
    // _cookies.
    const qsizetype index = found - _cookies.cbegin();
    const QString key = storeKey(cookie.id());
    const QString previousText = found->content();
    co_await _store.write(key, cookie.content());
    State before = state();
    // The index keeps the account's other values; its text is the new one.
    State kept = before;
    const CookieItem& old = kept.cookies[index];
    // The new item is built in full before the assignment replaces the one that `old` refers to.
    kept.cookies[index] = CookieItem(old.id(), old.name(), cookie.content(), old.createdAt(), old.updatedAt());
    std::optional<StoreUndo> undo = StoreUndo{TextChange::update, key, previousText, std::move(kept)};
    _cookies[index] = cookie;
    co_await saveChange(std::move(before), std::move(undo));
    AppLogger::info(QStringLiteral("Updated cookie: ") + cookie.name());
}

QCoro::Task<> CookieStorageService::deleteCookie(const QString& id) {
    co_await requireReadableIndex();
    const QString key = storeKey(id);
    // This copy holds the cookie text, which is what saveChange writes back if the index cannot be
    // saved. It has to be taken before the account leaves the list.
    const std::optional<CookieItem> account = CookieItem::findById(_cookies, id);
    // The text goes first: should the index then fail to be written, the text is put back, and
    // should that fail too, the next start drops the account whose text is gone, as asked.
    co_await _store.remove(key);
    State before = state();
    _cookies.removeIf([&](const CookieItem& c) { return c.id() == id; });
    // An unset selection compares unequal to an id, so this clears it only when the deleted
    // account was the selected one.
    if (_selectedId == id) {
        _selectedId.reset();
    }
    std::optional<StoreUndo> undo;
    if (account) {
        // Without its text the account is gone at the next start, whatever the index says.
        undo = StoreUndo{TextChange::remove, key, account->content(), state()};
    }
    co_await saveChange(std::move(before), std::move(undo));
    AppLogger::info(QStringLiteral("Deleted cookie: ") + id);
}

QCoro::Task<> CookieStorageService::selectCookie(const QString& id) {
    co_await requireReadableIndex();
    State before = state();
    _selectedId = id;
    // Only the index changes here, so there is no store text to undo.
    co_await saveChange(std::move(before), std::nullopt);
    AppLogger::info(QStringLiteral("Selected cookie: ") + id);
}

QCoro::Task<> CookieStorageService::clearSelection() {
    co_await requireReadableIndex();
    State before = state();
    _selectedId.reset();
    co_await saveChange(std::move(before), std::nullopt);
    AppLogger::info(QStringLiteral("Cleared cookie selection"));
}

QCoro::Task<> CookieStorageService::clearAll() {
    // The store goes first: if it throws, the accounts in memory and the index are still as they
    // were.
    co_await _store.removeAll();
    _cookies.clear();
    _selectedId.reset();
    // Everything goes, so an index that could not be read may be replaced now.
    _indexLoaded = true;
    // The folder is unset if initialize did not get that far. isOwn only looks, whereas ensure
    // would create a folder just to empty it.
    if (_materializedDir && PrivateFolder::isOwn(*_materializedDir)) {
        PrivateFolder::empty(*_materializedDir);
    }
    saveIndexIfPossible();
    AppLogger::info(QStringLiteral("Cleared all securely stored YouTube accounts"));
}

std::optional<CookieItem> CookieStorageService::selectedCookieForUrl(const QString& link) const {
    return MediaUrlClassifier::isYouTubeUrl(link) ? getSelectedCookie() : std::nullopt;
}

QCoro::Task<std::optional<QString>> CookieStorageService::materializeSelectedCookieForUrl(const QString& link) {
    const auto selected = selectedCookieForUrl(link);
    if (!selected) {
        co_return std::nullopt;
    }
    const QString folder = require(_materializedDir);
    // The folder was checked at the start, but it may have been deleted or replaced since, so it
    // is checked again before cookies are written into it.
    PrivateFolder::ensure(folder);
    // A file of its own for every run (created 0600 under a fresh name), so a probe and a
    // download of the same account never delete each other's file.
    QTemporaryFile file(QDir(folder).filePath(selected->id() + QStringLiteral("-XXXXXX.cookies.txt")));
    // The file must outlive this object, since yt-dlp reads it after the return. From here on it
    // has to be deleted explicitly.
    file.setAutoRemove(false);
    if (!file.open()) {
        throw FileSystemError(QStringLiteral("Cannot create a cookie file in ") + folder + QStringLiteral(": ") +
                              file.errorString());
    }
    const QByteArray bytes = selected->content().toUtf8();
    // A short write counts as a failure too, because half a cookie file must not reach the run.
    // The file is removed by hand as automatic removal is off.
    if (file.write(bytes) != bytes.size()) {
        file.remove();
        throw FileSystemError(QStringLiteral("Cannot write ") + file.fileName() + QStringLiteral(": ") +
                              file.errorString());
    }
    syncToDisk(file);
    const QString path = QFileInfo(file.fileName()).absoluteFilePath();
    file.close();
    co_return path;
}

QCoro::Task<> CookieStorageService::releaseMaterializedCookie(const std::optional<QString>& path) {
    if (!path || path->isEmpty()) {
        co_return;
    }
    try {
        // A file that is already gone also makes remove return false, so it is a failure only if
        // the file still exists. Failures are logged and not thrown; what stays in the temporary
        // folder is deleted when initialize empties it at the next start.
        if (!QFile::remove(*path) && FilePresence::exists(*path)) {
            throw FileSystemError(QStringLiteral("Cannot delete ") + *path);
        }
    } catch (const std::exception& e) {
        AppLogger::warning(QStringLiteral("Could not remove the temporary YouTube cookie file"),
                           AppLogger::describe(e));
    }
}
