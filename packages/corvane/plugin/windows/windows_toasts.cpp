/*
 * Shows a toast through the COM interfaces of the Windows Runtime and passes its events to a sink.
 * showWindowsToast builds the toast from XML, subscribes three handlers that share the sink, and
 * shows the toast last, so that no event comes before its handler. A handler converts the event's
 * arguments into a ToastEvent and calls the sink on the thread Windows uses. The returned
 * ShownToast owns the toast and its subscriptions; destroying it ends the reporting, so the caller
 * must keep it for as long as it wants events.
 */
#include "windows_toasts.h"

#include "com_ref.h"
#include "winrt_toast_abi.h"

#include <roapi.h>

#include <atomic>

namespace corvane::windows_toast {

namespace wt = corvane::winrt_toast;

namespace {

// One event handler of a toast: a free-threaded COM object (Windows raises toast events on a
// thread of its own) that turns the event into a ToastEvent for the sink.
template <typename Interface, typename Args>
class ToastHandler final : public Interface {
public:
    using Convert = ToastEvent (*)(Args* args);

    ToastHandler(const GUID& iid, Convert convert, std::shared_ptr<const ToastEventSink> sink)
        : _iid(iid), _convert(convert), _sink(std::move(sink)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        // Answering to IAgileObject lets Windows call the handler directly from another thread,
        // without marshalling to the one that made it.
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IAgileObject) || IsEqualGUID(iid, _iid)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The decremented value is kept in a local, since the counter is gone after the delete and
        // other threads may change it meanwhile.
        const ULONG left = --_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(wt::IToastNotification*, Args* args) override {
        // Nothing may escape into Windows' thread: a failing sink only loses this event.
        try {
            (*_sink)(_convert(args));
        } catch (...) {
        }
        return S_OK;
    }

private:
    GUID _iid;
    Convert _convert;
    std::shared_ptr<const ToastEventSink> _sink;
    // Starts at 1 for the creator, whose reference makeHandler hands to a ComRef.
    std::atomic<ULONG> _references{1};
};

// The arguments stay empty when Windows passes none or an object without the activation interface;
// the click is still reported.
ToastEvent activatedEvent(IInspectable* args) {
    ToastEvent event{ToastEventKind::activated, {}, 0};
    wt::IToastActivatedEventArgs* activation = nullptr;
    if (args &&
        SUCCEEDED(args->QueryInterface(wt::kIidToastActivatedEventArgs, reinterpret_cast<void**>(&activation)))) {
        HSTRING arguments = nullptr;
        if (SUCCEEDED(activation->get_Arguments(&arguments))) {
            event.arguments = RuntimeString::take(arguments);
        }
        activation->Release();
    }
    return event;
}

ToastEvent dismissedEvent(wt::IToastDismissedEventArgs* args) {
    // Without event arguments to read a reason from, the dismissal counts as the user's.
    wt::ToastDismissalReason reason = wt::ToastDismissalReason::userCanceled;
    if (args) {
        args->get_Reason(&reason);
    }
    switch (reason) {
    case wt::ToastDismissalReason::applicationHidden: return {ToastEventKind::dismissedByApp, {}, 0};
    case wt::ToastDismissalReason::timedOut: return {ToastEventKind::dismissedByTimeout, {}, 0};
    default: return {ToastEventKind::dismissedByUser, {}, 0};
    }
}

ToastEvent failedEvent(wt::IToastFailedEventArgs* args) {
    // A failure without details is reported as E_FAIL, 0x80004005.
    HRESULT error = E_FAIL;
    if (args) {
        args->get_ErrorCode(&error);
    }
    return {ToastEventKind::failed, {}, static_cast<std::int32_t>(error)};
}

template <typename Handler>
ComRef<Handler> makeHandler(Handler* handler) {
    // put gives the bare address, so the assignment adds no reference: the count stays 1, and a
    // handler that was not subscribed is deleted together with its ComRef.
    ComRef<Handler> owned;
    *owned.put() = handler;  // takes over the reference it was created with
    return owned;
}

}  // namespace

// The toast and its subscriptions; a subscription is taken off with the state, also when showing
// fails half-way.
struct ShownToast::State {
    ComRef<wt::IToastNotification> toast;
    EventRegistrationToken activated{};
    EventRegistrationToken dismissed{};
    EventRegistrationToken failed{};

    State() = default;
    // A copy would take the same subscriptions off twice.
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // Runs before the members are destroyed, so the toast is still held. A token of 0 stands for
    // no subscription; when creating the toast failed, the three tokens are 0 and the null toast
    // is not touched.
    ~State() {
        if (activated.value != 0) {
            toast->remove_Activated(activated);
        }
        if (dismissed.value != 0) {
            toast->remove_Dismissed(dismissed);
        }
        if (failed.value != 0) {
            toast->remove_Failed(failed);
        }
    }
};

ShownToast::ShownToast(std::unique_ptr<State> state) : _state(std::move(state)) {}

// Defined here, where State is complete, as unique_ptr needs for deleting it.
ShownToast::~ShownToast() = default;

void enterWindowsRuntime() {
    thread_local bool entered = false;
    if (entered) {
        return;
    }
    // RPC_E_CHANGED_MODE means that the thread had already joined in the multithreaded mode, which
    // is accepted. After another failure check throws, entered stays false and the next call on
    // this thread tries again.
    const HRESULT result = RoInitialize(RO_INIT_SINGLETHREADED);
    if (result != RPC_E_CHANGED_MODE) {
        check(result, "RoInitialize");
    }
    // Stays joined for the thread's life: the toasts' objects must outlive every call here.
    entered = true;
}

std::unique_ptr<ShownToast> showWindowsToast(const ToastRequest& request, ToastEventSink sink) {
    enterWindowsRuntime();

    ComRef<IInspectable> document;
    // The RuntimeString temporaries here and below live to the end of the full expression, thus
    // through the call that reads them.
    check(RoActivateInstance(RuntimeString(wt::kXmlDocumentClass).get(), document.put()), "Creating the XmlDocument");
    const auto documentIO =
        document.query<wt::IXmlDocumentIO>(wt::kIidXmlDocumentIO, "Reaching the XmlDocument's loader");
    check(documentIO->LoadXml(RuntimeString(request.xml).get()), "Loading the toast XML");
    const auto content = document.query<wt::IXmlDocument>(wt::kIidXmlDocument, "Reading the toast XML as a document");

    ComRef<wt::IToastNotificationFactory> factory;
    check(RoGetActivationFactory(RuntimeString(wt::kToastNotificationClass).get(), wt::kIidToastNotificationFactory,
                                 factory.putVoid()),
          "Getting the toast factory");
    // From here on a throw destroys the state, which takes off the subscriptions made so far.
    auto state = std::make_unique<ShownToast::State>();
    check(factory->CreateToastNotification(content.get(), state->toast.put()), "Creating the toast");

    const auto tagged = state->toast.query<wt::IToastNotification2>(wt::kIidToastNotification2, "Reading the toast");
    check(tagged->put_Tag(RuntimeString(request.tag).get()), "Setting the toast's tag");
    if (!request.group.empty()) {
        check(tagged->put_Group(RuntimeString(request.group).get()), "Setting the toast's group");
    }

    // Shared, because the handlers can outlive this call: an event may still be running in one
    // while the toast is let go.
    const auto sharedSink = std::make_shared<const ToastEventSink>(std::move(sink));
    const auto onActivated = makeHandler(new ToastHandler<wt::IToastActivatedHandler, IInspectable>(
        wt::kIidToastActivatedHandler, &activatedEvent, sharedSink));
    const auto onDismissed = makeHandler(new ToastHandler<wt::IToastDismissedHandler, wt::IToastDismissedEventArgs>(
        wt::kIidToastDismissedHandler, &dismissedEvent, sharedSink));
    const auto onFailed = makeHandler(new ToastHandler<wt::IToastFailedHandler, wt::IToastFailedEventArgs>(
        wt::kIidToastFailedHandler, &failedEvent, sharedSink));
    // The toast keeps its own reference to a handler, so the local ones may go when the function
    // ends.
    check(state->toast->add_Activated(onActivated.get(), &state->activated), "Subscribing to the toast's activation");
    check(state->toast->add_Dismissed(onDismissed.get(), &state->dismissed), "Subscribing to the toast's dismissal");
    check(state->toast->add_Failed(onFailed.get(), &state->failed), "Subscribing to the toast's failure");

    ComRef<wt::IToastNotificationManagerStatics> manager;
    check(RoGetActivationFactory(RuntimeString(wt::kToastNotificationManagerClass).get(),
                                 wt::kIidToastNotificationManagerStatics, manager.putVoid()),
          "Getting the toast notification manager");
    ComRef<wt::IToastNotifier> notifier;
    check(manager->CreateToastNotifierWithId(RuntimeString(request.applicationId).get(), notifier.put()),
          "Creating the toast notifier");
    // Success means that Windows took the toast; a later failure comes through failedEvent.
    check(notifier->Show(state->toast.get()), "Showing the toast");
    return std::make_unique<ShownToast>(std::move(state));
}

}  // namespace corvane::windows_toast
