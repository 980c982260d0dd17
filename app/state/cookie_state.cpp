/*
 * Holds one snapshot of the cookies with the selected id and resolves that id to its item on
 * request.
 */
#include "state/cookie_state.h"

CookieState::CookieState(QList<CookieItem> cookies, std::optional<QString> selectedCookieId)
    : _cookies(std::move(cookies)), _selectedCookieId(std::move(selectedCookieId)) {}

std::optional<CookieItem> CookieState::selectedCookie() const {
    return CookieItem::findById(_cookies, _selectedCookieId);
}
