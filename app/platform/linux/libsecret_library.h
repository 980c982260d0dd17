#pragma once

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

// libsecret, with the GLib object libraries under it, opened the first time a secret is read or
// kept. Linked into the program, it would load GIO, GObject and their own libraries (mount,
// SELinux, FFI) at every start, on the path to the first frame, for a keyring that most runs
// never touch. Only the calls the keyring makes are here.
struct LibsecretLibrary {
    decltype(&g_cancellable_new) cancellableNew;
    decltype(&g_cancellable_cancel) cancellableCancel;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_clear_error) clearError;
    decltype(&g_error_free) errorFree;
    decltype(&g_hash_table_unref) hashTableUnref;
    decltype(&g_list_free_full) listFreeFull;
    decltype(&secret_service_get_sync) serviceGetSync;
    decltype(&secret_attributes_build) attributesBuild;
    decltype(&secret_service_search_sync) serviceSearchSync;
    decltype(&secret_service_unlock_sync) serviceUnlockSync;
    decltype(&secret_item_get_locked) itemGetLocked;
    decltype(&secret_item_load_secret_sync) itemLoadSecretSync;
    decltype(&secret_item_get_secret) itemGetSecret;
    decltype(&secret_value_get) valueGet;
    decltype(&secret_value_unref) valueUnref;
    decltype(&secret_password_store_sync) passwordStoreSync;

    // The library, opened on the first call and kept for the process's life (GObject types
    // cannot be unloaded); null where libsecret is not installed or lacks one of the calls.
    static const LibsecretLibrary* instance();
};
