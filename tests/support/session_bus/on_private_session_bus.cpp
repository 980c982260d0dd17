// Linked into a test program whose tests talk over D-Bus: it runs on a private session bus (see
// support/private_session_bus.h).

#include "support/private_session_bus.h"

namespace {

[[maybe_unused]] const bool askedForPrivateSessionBus = test_support::askForPrivateSessionBus();

}  // namespace
