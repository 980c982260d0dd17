#pragma once

#include "shared/models/cookie_item.h"

#include <QList>
#include <QString>

#include <optional>

// What the screens see of the stored accounts at one moment. Immutable.
class CookieState {
public:
    CookieState(QList<CookieItem> cookies, std::optional<QString> selectedCookieId);

    const QList<CookieItem>& cookies() const { return _cookies; }
    const std::optional<QString>& selectedCookieId() const { return _selectedCookieId; }
    // The first account with the selected id; none without a selection or a matching account.
    std::optional<CookieItem> selectedCookie() const;

    bool operator==(const CookieState& other) const = default;

private:
    QList<CookieItem> _cookies;
    std::optional<QString> _selectedCookieId;
};
