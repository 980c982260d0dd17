#pragma once

// Test programs whose tests talk over D-Bus run on a private, bare session bus of their own (see
// tests/platform/test_session_bus.conf), so that nothing reaches the developer's desktop, however
// the program is started: through ctest or directly. Such a program links
// session_bus/on_private_session_bus.cpp (tavrane_private_session_bus() in tests/CMakeLists.txt),
// which asks for the bus before main runs; main then starts the program again inside
// dbus-run-session, unless it runs there already.
namespace test_support {

bool askForPrivateSessionBus();
void enterPrivateSessionBusIfAsked(char** argv);

}  // namespace test_support
