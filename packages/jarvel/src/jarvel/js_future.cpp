/*
 * Settles a deferred value once and passes the outcome to listeners and waiting coroutines.
 * Listeners wait in a list until `settle` stores the outcome, or are queued at once if it is
 * already there. Either way they run from the event loop, through the application object, which
 * must exist by then.
 */
#include "jarvel/js_future.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace jarvel {

namespace {

void later(std::function<void()> step) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step), Qt::QueuedConnection);
}

}  // namespace

std::shared_ptr<JsFuture> JsFuture::create() {
    return std::shared_ptr<JsFuture>(new JsFuture());
}

void JsFuture::complete(HostValue value) {
    settle(Outcome{std::move(value), false});
}

void JsFuture::fail(HostValue failure) {
    settle(Outcome{std::move(failure), true});
}

void JsFuture::settle(Outcome outcome) {
    if (outcome_) {
        return;
    }
    outcome_ = std::move(outcome);
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& listener : listeners) {
        // Holding `self` keeps the outcome alive until the queued listener has read it.
        later([self = shared_from_this(), listener = std::move(listener)] { listener(*self->outcome_); });
    }
}

void JsFuture::onSettled(std::function<void(const Outcome&)> listener) {
    if (outcome_) {
        later([self = shared_from_this(), listener = std::move(listener)] { listener(*self->outcome_); });
        return;
    }
    listeners_.push_back(std::move(listener));
}

void JsFuture::Awaiter::await_suspend(std::coroutine_handle<> waiting) {
    future_->onSettled([waiting](const Outcome&) { waiting.resume(); });
}

// Also reached without suspending, when the future was complete before the await.
HostValue JsFuture::Awaiter::await_resume() const {
    const Outcome& outcome = *future_->outcome_;
    if (outcome.failed) {
        throwValue(outcome.value);
    }
    return outcome.value;
}

}  // namespace jarvel
