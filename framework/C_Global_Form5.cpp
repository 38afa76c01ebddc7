/*
 * Builds the frame of the newer plain windows: the toolbar strip comes first, then the separator
 * is placed inside its Panel_ToolBar.
 */
#include "framework/C_Global_Form5.h"

#include "platform/forms/BevelLine.h"
#include "platform/forms/Containers.h"

namespace {
// The buttons carry their picture above the caption.
constexpr int kButtonHeight = 42;
constexpr int kSeparatorHeight = 3;
}  // namespace

TF_Global_Form5::TF_Global_Form5(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("<Inserir um Título>");
    setBorderStyle(forms::BorderStyle::single);
    setPosition(forms::FormPosition::screenCenter);
    placeToolBarStrip(*this, kButtonHeight);
    Panel_Separator_1 = whitePanel(*this, Panel_ToolBar, "Panel_Separator_1");
    Panel_Separator_1->setBounds(0, 0, width(), kSeparatorHeight);
    Panel_Separator_1->setAlign(forms::Align::bottom);
    // The panel grows by the separator's 3, so the separator does not take its height from the
    // buttons above it.
    Panel_ToolBar->setBounds(0, 0, width(), Panel_ToolBar->height() + kSeparatorHeight);
}
