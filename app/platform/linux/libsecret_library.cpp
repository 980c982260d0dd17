/*
 * Opens libsecret at run time and fills a table of function pointers by symbol name. The table is
 * handed out whole or not at all: a missing library or a single missing symbol gives null from
 * then on, because the outcome of the first attempt is kept. Callers must check the pointer before
 * using a call.
 */
#include "platform/linux/libsecret_library.h"

#include <QtGlobal>

#include <dlfcn.h>

#include <optional>

namespace {

// Resolves `name` in the library or the libraries it loaded with it; false where it is missing.
template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    // Function is deduced from the field, which the header types with decltype, so the cast takes
    // its signature from libsecret's and GLib's own declarations.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<LibsecretLibrary> open() {
    void* library = dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        qWarning("libsecret cannot be loaded, secrets stay in the key file: %s", dlerror());
        return std::nullopt;
    }
    LibsecretLibrary calls{};
    // The chain stops at the first symbol not found and leaves the later fields null; such a table
    // is dropped below.
    const bool complete = resolve(library, "g_cancellable_new", calls.cancellableNew) &&
                          resolve(library, "g_cancellable_cancel", calls.cancellableCancel) &&
                          resolve(library, "g_object_unref", calls.objectUnref) &&
                          resolve(library, "g_clear_error", calls.clearError) &&
                          resolve(library, "g_error_free", calls.errorFree) &&
                          resolve(library, "g_hash_table_unref", calls.hashTableUnref) &&
                          resolve(library, "g_list_free_full", calls.listFreeFull) &&
                          resolve(library, "secret_service_get_sync", calls.serviceGetSync) &&
                          resolve(library, "secret_attributes_build", calls.attributesBuild) &&
                          resolve(library, "secret_service_search_sync", calls.serviceSearchSync) &&
                          resolve(library, "secret_service_unlock_sync", calls.serviceUnlockSync) &&
                          resolve(library, "secret_item_get_locked", calls.itemGetLocked) &&
                          resolve(library, "secret_item_load_secret_sync", calls.itemLoadSecretSync) &&
                          resolve(library, "secret_item_get_secret", calls.itemGetSecret) &&
                          resolve(library, "secret_value_get", calls.valueGet) &&
                          resolve(library, "secret_value_unref", calls.valueUnref) &&
                          resolve(library, "secret_password_store_sync", calls.passwordStoreSync);
    if (!complete) {
        qWarning("libsecret lacks a call the keyring needs, secrets stay in the key file");
        return std::nullopt;
    }
    return calls;
}

}  // namespace

const LibsecretLibrary* LibsecretLibrary::instance() {
    // A function-local static is initialised once, even with several threads calling, so a failed
    // open is not retried and its warning is logged once.
    static const std::optional<LibsecretLibrary> library = open();
    return library ? &*library : nullptr;
}
