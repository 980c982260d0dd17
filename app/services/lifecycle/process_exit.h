#pragma once

#include <functional>

// Ends the process at once, without a graceful quit: after an update installer or a new instance
// has been started, nothing of this run may linger. Tests swap the ending for a recorder.
namespace ProcessExit {

using Handler = std::function<void(int exitCode)>;

// Ends the process with `exitCode` (the step before the end has run and the log is flushed
// first), or calls the installed handler.
void exit(int exitCode);

// Sets what runs before the process ends through exit (the composition root stores the
// settings still waiting to be written); empty: nothing. Gives back the previous step.
std::function<void()> setStepBeforeExit(std::function<void()> step);

// Installs a handler in place of the real exit and gives back the previous one (empty: the real
// exit). Tests install a recorder and put the previous handler back afterwards.
Handler setHandler(Handler handler);

}  // namespace ProcessExit
