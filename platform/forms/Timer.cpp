/*
 * Wraps a Qt timer and sends each timeout through tick(), so a direct call takes the same guarded
 * path, even while the timer is disabled.
 */
#include "platform/forms/Timer.h"

#include "platform/forms/Application.h"

#include <QTimer>

namespace forms {

Timer::Timer(Component* owner, std::string name) : Component(owner, std::move(name)), timer_(new QTimer()) {
    timer_->setInterval(interval_);
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { tick(); });
}

Timer::~Timer() { timer_->stop(); }

void Timer::setInterval(int milliseconds) {
    interval_ = milliseconds;
    timer_->setInterval(milliseconds);
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    // Starting a running timer begins its interval anew.
    if (on) timer_->start();
    else timer_->stop();
}

void Timer::tick() {
    if (onTimer) guarded(this, [this] { onTimer(this); });
}

}  // namespace forms
