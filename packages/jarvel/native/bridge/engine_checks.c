/* The bridge and its callers rely on the engine's value layout and tag numbers (the quickjs-ng
   line); a different engine version that changed them must not build. */
#include <stddef.h>

#include "quickjs.h"

_Static_assert(sizeof(JSValue) == 16, "engine values must be 16 bytes (no NaN boxing)");
_Static_assert(offsetof(JSValue, tag) == 8, "the tag must follow the 8-byte payload");
_Static_assert(sizeof(((JSValue*)0)->tag) == 8, "the tag must be 64 bits");
_Static_assert(JS_TAG_INT == 0, "integer tag");
_Static_assert(JS_TAG_BOOL == 1, "boolean tag");
_Static_assert(JS_TAG_NULL == 2, "null tag");
_Static_assert(JS_TAG_UNDEFINED == 3, "undefined tag");
_Static_assert(JS_TAG_EXCEPTION == 6, "exception tag");
_Static_assert(JS_TAG_FLOAT64 == 8, "double tag");
_Static_assert(JS_TAG_OBJECT == -1, "object tag");
_Static_assert(JS_TAG_STRING == -7, "string tag");
_Static_assert(JS_TAG_FIRST == -9, "reference-counted tags start at -9");
_Static_assert(sizeof(JSPropertyEnum) == 8, "property table entries are 8 bytes");
_Static_assert(offsetof(JSPropertyEnum, atom) == 4, "the atom follows the enumerable flag");
_Static_assert(sizeof(JSAtom) == 4, "atoms are 32 bits");
