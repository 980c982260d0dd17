/*
 * Seals and opens bytes through the Windows data protection calls. Both directions pass a view of
 * the caller's bytes, get a buffer allocated by Windows, and hand it to one helper that copies,
 * wipes and frees it.
 */
#include "platform/data_protector.h"

#include "shared/utils/app_errors.h"

#include <windows.h>

// Needs the types of windows.h above.
#include <wincrypt.h>

namespace {

// DPAPI ties the sealed bytes to the user's Windows logon; no key is kept by the application.
class DpapiProtector : public DataProtector {
public:
    QByteArray protect(const QByteArray& plain) override {
        DATA_BLOB input{DWORD(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.constData()))};
        DATA_BLOB output{};
        // With UI forbidden the call fails rather than show a prompt. The cast is needed because
        // DATA_BLOB has no const form; the input is only read.
        if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)) {
            throw StateError(QStringLiteral("CryptProtectData failed with error ") + QString::number(GetLastError()));
        }
        return take(output);
    }

    QByteArray unprotect(const QByteArray& sealed) override {
        DATA_BLOB input{DWORD(sealed.size()), reinterpret_cast<BYTE*>(const_cast<char*>(sealed.constData()))};
        DATA_BLOB output{};
        if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)) {
            // Unlike a failure to seal, this one is reported as DataLost.
            throw DataLost("CryptUnprotectData failed with error " + std::to_string(GetLastError()));
        }
        return take(output);
    }

private:
    // After opening, the buffer holds plain text, so it is wiped before LocalFree gives the memory
    // back. The copy must come first.
    static QByteArray take(DATA_BLOB& blob) {
        QByteArray bytes(reinterpret_cast<const char*>(blob.pbData), int(blob.cbData));
        SecureZeroMemory(blob.pbData, blob.cbData);
        LocalFree(blob.pbData);
        return bytes;
    }
};

}  // namespace

std::shared_ptr<DataProtector> DataProtector::platformDefault(const QString& supportFolder) {
    // No key file is kept, so there is nothing to store in the folder.
    Q_UNUSED(supportFolder);
    return std::make_shared<DpapiProtector>();
}
