#pragma once

#include <QUrl>

#include <functional>

// Opens an address outside the application, in whatever the desktop gives it to (the browser for
// a web page).
namespace UrlLauncher {

// Asks the desktop to open an address; true when it says it did.
using Opener = std::function<bool(const QUrl& address)>;

// Asks `open` (the desktop's own launcher when none is given) to open `address`, and once more
// after a first answer of failure: the desktop may answer before the handler it starts is up.
// True when either attempt went through.
bool openExternal(const QUrl& address, const Opener& open = {});

}  // namespace UrlLauncher
