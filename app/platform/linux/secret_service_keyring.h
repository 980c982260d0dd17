#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// Keeps one secret of the application in the desktop's Secret Service (GNOME Keyring, KWallet)
// through libsecret, in the default collection.
class SecretServiceKeyring {
public:
    enum class Outcome { found, missing, unavailable };
    struct Lookup {
        Outcome outcome;
        QByteArray secret;  // set when found
    };

    // `label` is what the keyring shows; `purpose` tells this secret from the application's others.
    SecretServiceKeyring(QString label, QString purpose, std::chrono::milliseconds timeout);

    // Whether a Secret Service can answer on the session bus (running or started on demand),
    // without starting anything.
    bool serviceReachable() const;

    Lookup lookup() const;
    // False when the service did not take it.
    bool store(const QByteArray& secret) const;

private:
    QString _label;
    QString _purpose;
    std::chrono::milliseconds _timeout;
};
