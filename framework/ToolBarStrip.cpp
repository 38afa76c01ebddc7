/*
 * Builds the tool bar at the top of a window from nested white panels, a line along the bottom and
 * flat buttons. buildToolBarStrip makes the outer panel first, since the other parts are placed in
 * it, and returns pointers to them; toolBarButton then adds a button to the bar it is given.
 */
#include "framework/ToolBarStrip.h"

#include "platform/forms/BevelLine.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Form.h"

namespace {
constexpr unsigned kWhite = 0xFFFFFF;
constexpr int kTopMargin = 3;
constexpr int kLineHeight = 2;
}  // namespace

forms::Panel* whitePanel(forms::Form& form, forms::Panel* parent, const char* name) {
    // Without a parent the panel sits directly on the form. The cast gives both branches one type,
    // which the conditional operator needs.
    auto* panel = new forms::Panel(&form, parent ? static_cast<forms::Control*>(parent) : &form, name);
    panel->setColor(kWhite);
    panel->setBevel(forms::Bevel::none);
    return panel;
}

ToolBarStrip buildToolBarStrip(forms::Form& form, int buttonHeight) {
    ToolBarStrip strip;
    strip.Panel_ToolBar = whitePanel(form, nullptr, "Panel_ToolBar");
    // Room for margin, buttons and line plus 2 spare pixels: a button height of 24 gives 31.
    strip.Panel_ToolBar->setBounds(0, 0, form.width(), kTopMargin + buttonHeight + kLineHeight + 2);
    strip.Panel_ToolBar->setAlign(forms::Align::top);

    strip.Bevel_Panel = new forms::BevelLine(&form, strip.Panel_ToolBar, "Bevel_Panel");
    strip.Bevel_Panel->setShape(forms::BevelShape::bottomLine);
    strip.Bevel_Panel->setBounds(0, 0, form.width(), kLineHeight);
    strip.Bevel_Panel->setAlign(forms::Align::bottom);

    strip.Panel_TopToolBar = whitePanel(form, strip.Panel_ToolBar, "Panel_TopToolBar");
    strip.Panel_TopToolBar->setBounds(0, 0, form.width(), kTopMargin);
    strip.Panel_TopToolBar->setAlign(forms::Align::top);

    strip.ToolBar1 = whitePanel(form, strip.Panel_ToolBar, "ToolBar1");
    strip.ToolBar1->setBounds(0, 0, form.width(), buttonHeight);
    strip.ToolBar1->setAlign(forms::Align::top);
    return strip;
}

forms::SpeedButton* toolBarButton(forms::Form& form, forms::Panel* bar, const char* name, const char* caption,
                                  int width, int height) {
    auto* button = new forms::SpeedButton(&form, bar, name, caption);
    button->setFlat(true);
    button->setBounds(0, 0, width, height);
    // The position 0, 0 is only a start; the left alignment decides the place in the bar.
    button->setAlign(forms::Align::left);
    return button;
}
