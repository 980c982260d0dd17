// The program the user starts.

#include "host_program.h"

int main(int argc, char* argv[]) {
    return runHostProgram(argc, argv);
}
