#pragma once

// What the small programs that try the Windows pieces under wine share: each expectation that
// does not hold is printed with the program's name and counted, and the count decides the exit
// code. Needs no Qt.

#include <cstdio>

namespace smoke {

inline const char*& programName() {
    static const char* name = "smoke";
    return name;
}

inline int& failures() {
    static int count = 0;
    return count;
}

inline void expect(bool holds, const char* what) {
    if (!holds) {
        ++failures();
        std::fprintf(stderr, "%s: FAILED: %s\n", programName(), what);
    }
}

// The exit code: 0 when every expectation held.
inline int finish() {
    if (failures() == 0) {
        std::printf("%s: all checks passed\n", programName());
    }
    return failures() == 0 ? 0 : 1;
}

}  // namespace smoke
