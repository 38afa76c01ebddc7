#pragma once
// The white toolbar strip at the top of the plain dialog bases: the strip
// itself, a white margin above the buttons, the button bar and a line that
// closes the strip at the bottom.
namespace forms {
class BevelLine;
class Form;
class Panel;
class SpeedButton;
}  // namespace forms

struct ToolBarStrip {
    forms::Panel* Panel_ToolBar = nullptr;
    forms::BevelLine* Bevel_Panel = nullptr;
    forms::Panel* Panel_TopToolBar = nullptr;
    forms::Panel* ToolBar1 = nullptr;
};

// Builds the strip on `form` for buttons `buttonHeight` high.
ToolBarStrip buildToolBarStrip(forms::Form& form, int buttonHeight);

// Builds the strip on `window` and keeps its parts in the window's members of
// the same names.
template <class Window>
void placeToolBarStrip(Window& window, int buttonHeight) {
    const ToolBarStrip strip = buildToolBarStrip(window, buttonHeight);
    window.Panel_ToolBar = strip.Panel_ToolBar;
    window.Bevel_Panel = strip.Bevel_Panel;
    window.Panel_TopToolBar = strip.Panel_TopToolBar;
    window.ToolBar1 = strip.ToolBar1;
}

// A white panel without bevel.
forms::Panel* whitePanel(forms::Form& form, forms::Panel* parent, const char* name);

// A flat button `width` by `height` on the strip's button bar, after the
// buttons already there.
forms::SpeedButton* toolBarButton(forms::Form& form, forms::Panel* bar, const char* name, const char* caption,
                                  int width, int height);
