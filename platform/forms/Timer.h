#pragma once
// A timer component: while enabled it runs its timer event every interval,
// through the application's guard, whenever the message loop gets control.
#include "platform/forms/Component.h"
#include "platform/forms/Control.h"

#include <memory>

class QTimer;

namespace forms {

class Timer : public Component {
public:
    explicit Timer(Component* owner, std::string name = {});
    ~Timer() override;
    std::string className() const override { return "TTimer"; }

    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Runs the timer event once, as an elapsed interval does.
    void tick();

    NotifyEvent onTimer;

private:
    std::unique_ptr<QTimer> timer_;
    int interval_ = 1000;
    bool enabled_ = false;
};

}  // namespace forms
