#pragma once
// Pop-up menus and their items. Items have a caption (with an accelerator;
// "-" makes a separator), a shortcut that works while the focus is in a
// control using the menu (or in its form), enabled/visible/checked states and
// a click event.
#include "platform/forms/Component.h"
#include "platform/forms/Control.h"
#include "platform/forms/Keys.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace forms {

class PopupMenu;

class MenuItem : public Component {
public:
    // The item is appended to `menu`.
    MenuItem(Component* owner, PopupMenu* menu, std::string name, const std::string& caption,
             const std::string& shortCut = {});
    ~MenuItem() override;

    std::string className() const override { return "TMenuItem"; }
    std::string caption() const;
    void setCaption(const std::string& caption);
    ShortCut shortCut() const { return shortCut_; }
    void setShortCut(ShortCut shortCut);
    bool enabled() const;
    void setEnabled(bool enabled);
    bool visible() const;
    void setVisible(bool visible);
    bool checked() const;
    void setChecked(bool checked);
    PopupMenu* menu() const { return menu_; }
    QAction* action() const { return action_; }

    bool setTextProperty(const std::string& property, const std::string& value) override;
    bool textProperty(const std::string& property, std::string& value) const override;

    // Clicks the item as the user would (through the application's guard).
    void click();
    NotifyEvent onClick;

private:
    friend class PopupMenu;
    PopupMenu* menu_;
    QPointer<QAction> action_;
    ShortCut shortCut_;
};

class PopupMenu : public Component {
public:
    explicit PopupMenu(Component* owner, std::string name = {});
    ~PopupMenu() override;

    std::string className() const override { return "TPopupMenu"; }
    const std::vector<MenuItem*>& items() const { return items_; }
    // The enabled, visible item with that shortcut, or nullptr.
    MenuItem* itemFor(ShortCut shortCut) const;
    QMenu* menu() const { return menu_.get(); }
    // Opens the menu at a screen position.
    void popup(int x, int y);

private:
    friend class MenuItem;
    std::unique_ptr<QMenu> menu_;
    std::vector<MenuItem*> items_;
};

}  // namespace forms
