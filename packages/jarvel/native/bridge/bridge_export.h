/* Marks the functions that jarvel_bridge exports; everything else in the library (the engine
   included) stays hidden so that the exported interface is exactly the documented one. */
#ifndef JARVEL_BRIDGE_EXPORT_H
#define JARVEL_BRIDGE_EXPORT_H

#if defined(_WIN32)
#if defined(JARVEL_BRIDGE_BUILDING)
#define JARVEL_EXPORT __declspec(dllexport)
#else
#define JARVEL_EXPORT __declspec(dllimport)
#endif
#else
#define JARVEL_EXPORT __attribute__((visibility("default")))
#endif

#endif
