#pragma once
// A bevel: a sunken line or box drawn on a window to set parts apart; it
// takes no input.
#include "platform/forms/Control.h"

namespace forms {

enum class BevelShape { box, frame, topLine, bottomLine, leftLine, rightLine };

class BevelLine : public Control {
public:
    BevelLine(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TBevel"; }
    BevelShape shape() const { return shape_; }
    void setShape(BevelShape shape);

private:
    BevelShape shape_ = BevelShape::box;
};

}  // namespace forms
