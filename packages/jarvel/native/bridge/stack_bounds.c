#if defined(_WIN32)
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#include <windows.h>
#else
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <pthread.h>
#endif

#include "stack_bounds.h"

/* The bounds of a thread's stack never change, and asking for them can be slow (the main thread's
   are read from /proc on Linux), so each thread asks once. On ELF systems the two values sit in
   the static TLS space the loader keeps for opened libraries: no block is allocated for a thread
   on its first call, and none is left for the address sanitizer's leak check to misread (it takes
   a heap block that starts 16 bytes into a page for one with an old glibc header in front). */
#if defined(__ELF__)
#define STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define STATIC_TLS
#endif
static _Thread_local uintptr_t cachedLow STATIC_TLS;
static _Thread_local int cachedKnown STATIC_TLS;

static uintptr_t askStackLow(void) {
#if defined(_WIN32)
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return (uintptr_t)low;
#else
    pthread_attr_t attributes;
    void* address = 0;
    size_t size = 0;
    uintptr_t low = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return 0;
    }
    if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
        size_t guard = 0;
        pthread_attr_getguardsize(&attributes, &guard);
        low = (uintptr_t)address + guard;
    }
    pthread_attr_destroy(&attributes);
    return low;
#endif
}

uintptr_t threadStackLow(void) {
    if (!cachedKnown) {
        cachedLow = askStackLow();
        cachedKnown = 1;
    }
    return cachedLow;
}

uintptr_t currentStackPosition(void) {
    return (uintptr_t)__builtin_frame_address(0);
}
