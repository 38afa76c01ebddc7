#pragma once
// A picture on a window.
#include "platform/forms/Control.h"

class QImage;
class QLabel;

namespace forms {

class Image : public Control {
public:
    Image(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TImage"; }
    // Loads a picture file (PNG, JPEG, BMP...); throws std::runtime_error
    // naming the file when it cannot be read.
    void loadFromFile(const std::string& path);
    // Shows a picture drawn by the program.
    void setPicture(const QImage& picture);
    bool empty() const;
    // Scales the picture to the control's size.
    void setStretch(bool on);

private:
    QLabel* label() const;
};

}  // namespace forms
