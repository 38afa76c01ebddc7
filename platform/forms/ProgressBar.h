#pragma once
// A horizontal progress bar: a position between 0 and a maximum.
#include "platform/forms/Control.h"

class QProgressBar;

namespace forms {

class ProgressBar : public Control {
public:
    ProgressBar(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TProgressBar"; }

    int max() const;
    void setMax(int max);
    int position() const;
    void setPosition(int position);
    // Advances the position by one, up to the maximum.
    void stepIt();

private:
    QProgressBar* bar() const;
};

}  // namespace forms
