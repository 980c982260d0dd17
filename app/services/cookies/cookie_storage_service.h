#pragma once

#include "shared/models/cookie_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class ProtectedStore;

// The stored YouTube accounts (at most three): the cookie texts in the protected store under
// "youtube_cookie_" + id, the account list and the selection in "cookies/cookies_index.json" of
// the application support folder. For a YouTube link it writes the selected account's cookies
// into a temporary file for one yt-dlp run, which the run releases afterwards. The index and the
// folders are the user's alone (0600 and 0700 on Linux).
class CookieStorageService {
public:
    static constexpr int maxAccounts = 3;

    // The cookie texts go to `store`.
    explicit CookieStorageService(ProtectedStore& store);

    // Sets the locations, empties the temporary folder and loads the index. Never fails outward.
    QCoro::Task<> initialize();

    QList<CookieItem> getCookies() const { return _cookies; }
    std::optional<QString> selectedCookieId() const { return _selectedId; }
    std::optional<CookieItem> getSelectedCookie() const;

    // The changes below write the index; when that fails, the accounts in memory and the texts in
    // the protected store are put back as they were and the change fails with a StateError whose
    // message is unsavedChangeMessage(). When the text cannot be put back either (a disk that
    // stays full), the accounts in memory follow what is stored and the message is
    // partlySavedMessage() of the change.
    QCoro::Task<> addCookie(const CookieItem& cookie);
    QCoro::Task<> updateCookie(const CookieItem& cookie);
    QCoro::Task<> deleteCookie(const QString& id);
    QCoro::Task<> selectCookie(const QString& id);
    QCoro::Task<> clearSelection();
    QCoro::Task<> clearAll();

    // The changes whose cookie text is written before the index.
    enum class TextChange { add, update, remove };

    static QString unsavedChangeMessage();
    // What stays stored when the index and the undoing of a text change both failed: an added
    // account's text stays without the account, an updated account keeps its new text with its
    // other values as they were, a removed account's text is gone and so is the account.
    static QString partlySavedMessage(TextChange change);
    static std::optional<QString> validateYouTubeCookieFile(const QString& text);
    static bool isSafeId(const QString& id);

    // The account whose cookies a run for `link` gets: the selected one, for a YouTube link.
    std::optional<CookieItem> selectedCookieForUrl(const QString& link) const;
    // Writes that account's cookies into a file of its own for one run and gives its path; none
    // for a link that is not YouTube's or without a selection.
    QCoro::Task<std::optional<QString>> materializeSelectedCookieForUrl(const QString& link);
    QCoro::Task<> releaseMaterializedCookie(const std::optional<QString>& path);

    // The temporary folder of this run's cookie files, once `initialize` has set it.
    std::optional<QString> materializedDir() const { return _materializedDir; }
    // Where that folder may lie, in order of preference: "tavrane_youtube_auth" in the shared
    // temporary folder, then in the user's runtime folder (when the system names one), then in
    // the application support folder. The first that is (or can be made) the user's private
    // folder is used, so a name taken by another local user only moves the folder.
    static QStringList materializedDirCandidates();

private:
    static QString storeKey(const QString& id);
    struct State {
        QList<CookieItem> cookies;
        std::optional<QString> selectedId;
    };
    // What a change did to the protected store, and how it is put back: the text the key held
    // before, or none for a key that held nothing; and what the accounts are when that fails.
    struct StoreUndo {
        TextChange change;
        QString key;
        std::optional<QString> text;
        State whenKept;
    };

    QCoro::Task<> loadCookies();
    State state() const { return {_cookies, _selectedId}; }
    // Writes the index from memory; throws (after logging) when it cannot.
    void saveIndex();
    // As saveIndex, for the repairs and clearing whose failure changes nothing the user asked for.
    void saveIndexIfPossible();
    // Writes the index after a change in memory; when that fails, puts `before` and the store's
    // text back and throws the StateError of unsavedChangeMessage(), or, when the text stays
    // changed, takes the undo's `whenKept` and throws that of partlySavedMessage().
    QCoro::Task<> saveChange(State before, std::optional<StoreUndo> undo);
    // Changes wait until the index has been read: saving before would drop the accounts it holds.
    // An index not read yet (or whose read failed) is read again first; a read that works now (a
    // keyring unlocked meanwhile) lets the change go ahead, one that fails refuses it.
    QCoro::Task<> requireReadableIndex();
    const QString& require(const std::optional<QString>& location) const;

    ProtectedStore& _store;
    QList<CookieItem> _cookies;
    std::optional<QString> _selectedId;
    std::optional<QString> _cookiesDir;
    std::optional<QString> _cookiesIndexFile;
    std::optional<QString> _materializedDir;
    bool _indexLoaded = false;
};
