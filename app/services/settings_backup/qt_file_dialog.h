#pragma once

#include "platform/system_file_chooser.h"

#include <QFileDialog>
#include <QPalette>

#include <memory>

// Qt's own dialog for `request`, shown where the desktop offers no chooser of its own: in the
// given colours, laid out in the direction of the interface language (whose texts come from
// Qt's catalogue), and opening in the request's folder, else in the user's home.
std::unique_ptr<QFileDialog> makeQtFileDialog(const FileChooserRequest& request, const QPalette& palette);
