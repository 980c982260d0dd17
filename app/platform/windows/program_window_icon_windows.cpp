#include "platform/program_window_icon.h"

namespace ProgramWindowIcon {

bool apply(const QString&) {
    // The program file carries the same icon file as its resource IDI_ICON1: its windows show it.
    return true;
}

}  // namespace ProgramWindowIcon
