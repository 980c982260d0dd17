/* Where the calling thread's stack ends. */
#ifndef JARVEL_STACK_BOUNDS_H
#define JARVEL_STACK_BOUNDS_H

#include <stdint.h>

/* Lowest usable address of the calling thread's stack; 0 when the platform cannot tell. */
uintptr_t threadStackLow(void);

/* An address inside the calling function's frame. */
uintptr_t currentStackPosition(void);

#endif
