#include "platform/linux/secret_service_keyring.h"

#include "platform/linux/libsecret_library.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFileInfo>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr const char* secretsBusName = "org.freedesktop.secrets";
constexpr const char* applicationId = "com.kovra.Tavrane";

const SecretSchema* schema() {
    // Searches leave the schema name out: a locked GNOME Keyring cannot match it, and a locked
    // key must still be found (see lookup). The application attribute keeps the items ours.
    static const SecretSchema value = {"com.kovra.Tavrane.Secret",
                                       SECRET_SCHEMA_DONT_MATCH_NAME,
                                       {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {nullptr, SecretSchemaAttributeType(0)}},
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
    return &value;
}

// Runs a blocking libsecret call on a worker thread and cancels it when it outlasts `timeout`
// (a keyring waiting on an unlock prompt nobody can answer must not hold the caller forever).
// Gives false when it was cancelled or failed.
bool runBounded(const LibsecretLibrary& secrets, std::chrono::milliseconds timeout,
                const std::function<bool(GCancellable*)>& call) {
    GCancellable* cancellable = secrets.cancellableNew();
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool succeeded = false;
    std::thread worker([&] {
        const bool result = call(cancellable);
        std::lock_guard lock(mutex);
        succeeded = result;
        done = true;
        finished.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, timeout, [&] { return done; })) {
            secrets.cancellableCancel(cancellable);
        }
    }
    worker.join();
    secrets.objectUnref(cancellable);
    return succeeded;
}

bool sessionBusAddressKnown() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// Whether the session bus has a Secret Service, running or started on demand.
bool serviceOnSessionBus() {
    // Without a known bus address GLib would try to launch a bus of its own.
    if (!sessionBusAddressKnown()) {
        return false;
    }
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus) {
        return false;
    }
    const QString name = QString::fromLatin1(secretsBusName);
    if (bus->isServiceRegistered(name)) {
        return true;
    }
    const QDBusReply<QStringList> activatable = bus->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(name);
}

}  // namespace

SecretServiceKeyring::SecretServiceKeyring(QString label, QString purpose, std::chrono::milliseconds timeout)
    : _label(std::move(label)), _purpose(std::move(purpose)), _timeout(timeout) {}

bool SecretServiceKeyring::serviceReachable() const {
    // libsecret is opened only once a service is known to answer.
    return serviceOnSessionBus() && LibsecretLibrary::instance();
}

SecretServiceKeyring::Lookup SecretServiceKeyring::lookup() const {
    if (!serviceReachable()) {
        return {Outcome::unavailable, {}};
    }
    const LibsecretLibrary& secrets = *LibsecretLibrary::instance();
    const QByteArray purpose = _purpose.toUtf8();
    Lookup result{Outcome::unavailable, {}};
    runBounded(secrets, _timeout, [&](GCancellable* cancellable) {
        GError* error = nullptr;
        SecretService* service = secrets.serviceGetSync(SECRET_SERVICE_OPEN_SESSION, cancellable, &error);
        if (!service) {
            secrets.clearError(&error);
            return false;
        }
        GHashTable* attributes =
            secrets.attributesBuild(schema(), "application", applicationId, "purpose", purpose.constData(), nullptr);
        // Locked items are listed too, so that a keyring nobody unlocked is told apart from one
        // that holds no key: only the second means the key is gone.
        GList* items = secrets.serviceSearchSync(service, schema(), attributes, SECRET_SEARCH_ALL, cancellable, &error);
        secrets.hashTableUnref(attributes);
        if (error) {
            secrets.clearError(&error);
            secrets.objectUnref(service);
            return false;
        }
        if (items) {
            // Asks the desktop to unlock (a prompt where there is a screen); refused or
            // impossible leaves the items locked.
            secrets.serviceUnlockSync(service, items, cancellable, nullptr, &error);
            secrets.clearError(&error);
        }
        result = {items ? Outcome::unavailable : Outcome::missing, {}};
        for (GList* entry = items; entry; entry = entry->next) {
            auto* item = static_cast<SecretItem*>(entry->data);
            if (secrets.itemGetLocked(item) || !secrets.itemLoadSecretSync(item, cancellable, &error)) {
                secrets.clearError(&error);
                continue;
            }
            SecretValue* value = secrets.itemGetSecret(item);
            if (value) {
                gsize length = 0;
                const gchar* text = secrets.valueGet(value, &length);
                result = {Outcome::found, QByteArray::fromBase64(QByteArray(text, qsizetype(length)))};
                secrets.valueUnref(value);
                break;
            }
        }
        secrets.listFreeFull(items, secrets.objectUnref);
        secrets.objectUnref(service);
        return true;
    });
    return result;
}

bool SecretServiceKeyring::store(const QByteArray& secret) const {
    if (!serviceReachable()) {
        return false;
    }
    const QByteArray purpose = _purpose.toUtf8();
    const QByteArray label = _label.toUtf8();
    const QByteArray encoded = secret.toBase64();
    const LibsecretLibrary& secrets = *LibsecretLibrary::instance();
    return runBounded(secrets, _timeout, [&](GCancellable* cancellable) {
        GError* error = nullptr;
        const gboolean stored = secrets.passwordStoreSync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                          encoded.constData(), cancellable, &error, "application",
                                                          applicationId, "purpose", purpose.constData(), nullptr);
        if (error) {
            secrets.errorFree(error);
            return false;
        }
        return stored == TRUE;
    });
}
