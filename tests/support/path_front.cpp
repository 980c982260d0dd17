/*
 * Prepends a folder to PATH, adding no colon when PATH was empty, since an empty entry would mean
 * the current folder.
 */
#include "support/path_front.h"

namespace test_support {

PathFront::PathFront() : _saved(qgetenv("PATH")) {
    qputenv("PATH", _bin.path().toUtf8() + (_saved.isEmpty() ? QByteArray() : ':' + _saved));
}

PathFront::~PathFront() {
    qputenv("PATH", _saved);
}

}  // namespace test_support
