#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

// A folder for a test's stand-in programs, put in front of PATH while the object lives; the rest
// of PATH stays as the user has it.
class PathFront {
public:
    PathFront();
    ~PathFront();

    PathFront(const PathFront&) = delete;
    PathFront& operator=(const PathFront&) = delete;

    QString folder() const { return _bin.path(); }

private:
    QByteArray _saved;
    QTemporaryDir _bin;
};

}  // namespace test_support
