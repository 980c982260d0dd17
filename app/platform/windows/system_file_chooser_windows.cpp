#include "platform/system_file_chooser.h"

namespace SystemFileChooser {

QCoro::Task<FileChooserAnswer> choose(FileChooserRequest) {
    // Qt shows Windows' own file dialogs: nothing needs to be asked of the desktop first.
    co_return FileChooserAnswer{};
}

}  // namespace SystemFileChooser
