#pragma once

#include "corvane/method_channel.h"
#include "windows/windows_toasts.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Serves the "windows_notification" channel on Windows: "register_aumid" registers the
// application user model ID with Windows, "show_toast" shows the toast XML as a Windows toast
// with its tag and group through the notifier of the given ID. A click on a toast comes back as
// the event "activated", its closing as one of the dismissal events, each with the payload the
// toast was shown with. A toast that Windows fails to show after taking it is logged.
class WindowsToastPlugin : public std::enable_shared_from_this<WindowsToastPlugin> {
public:
    explicit WindowsToastPlugin(corvane::MethodChannelHub& hub);

    QCoro::Task<corvane::ChannelValue> handle(QString method, corvane::ChannelValue arguments);

private:
    struct Shown {
        QString payload;
        std::optional<QString> launch;
        QString tag;
        QString key;  // tag and group
        std::unique_ptr<corvane::windows_toast::ShownToast> toast;
    };

    void registerAumid(const corvane::ChannelValue& arguments);
    void showToast(const corvane::ChannelValue& arguments);
    corvane::windows_toast::ToastEventSink sinkFor(quint64 serial);
    void onToastEvent(quint64 serial, const corvane::windows_toast::ToastEvent& event);
    void sendEvent(const QString& event, const Shown& shown, const QString& activationArguments);

    corvane::MethodChannelHub& _hub;
    QString _applicationId;
    quint64 _nextSerial = 1;
    // Held until Windows reports what became of the toast, or another toast takes its place.
    QHash<quint64, std::shared_ptr<Shown>> _shown;
    QHash<QString, quint64> _serialByKey;
};
