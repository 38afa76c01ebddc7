/*
 * Couples menu items to QActions inside a QMenu. A click in the open menu and a shortcut found by
 * the key dispatcher both end in MenuItem::click, which runs onClick under the guard. Item and
 * menu point at each other without owning each other, so each destructor undoes the link and they
 * may go in either order.
 */
#include "platform/forms/Menu.h"

#include "platform/db/Convert.h"
#include "platform/forms/Application.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

namespace forms {

MenuItem::MenuItem(Component* owner, PopupMenu* menu, std::string name, const std::string& caption,
                   const std::string& shortCut)
    : Component(owner, std::move(name)),
      menu_(menu),
      action_(new QAction(menu->menu())) {
    menu_->items_.push_back(this);
    menu_->menu()->addAction(action_);
    // Shortcuts are routed by the key dispatcher, never by Qt itself.
    action_->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action_, &QAction::triggered, action_, [this] { click(); });
    setCaption(caption);
    // shortCutFromText throws on an empty text, so an item without a shortcut must skip it.
    if (!shortCut.empty()) setShortCut(shortCutFromText(shortCut));
}

MenuItem::~MenuItem() {
    if (menu_) {
        auto& items = menu_->items_;
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
    }
    // If the QMenu went first it took the action with it; the QPointer is then null and the delete
    // does nothing.
    delete action_.data();
}

std::string MenuItem::caption() const {
    return action_->isSeparator() ? std::string("-") : action_->text().toStdString();
}

void MenuItem::setCaption(const std::string& caption) {
    // Any caption other than "-" turns a separator back into a normal item.
    action_->setSeparator(caption == "-");
    action_->setText(QString::fromStdString(caption));
}

void MenuItem::setShortCut(ShortCut shortCut) {
    shortCut_ = shortCut;
    // Ctrl+S becomes 0x53 | 0x04000000. The action gets this for Qt's use, while itemFor compares
    // shortCut_.
    action_->setShortcut(QKeySequence(qtKeyOf(shortCut.key) | qtModifiersOf(shortCut.shift)));
}

bool MenuItem::enabled() const { return action_->isEnabled(); }
void MenuItem::setEnabled(bool enabled) { action_->setEnabled(enabled); }
bool MenuItem::visible() const { return action_->isVisible(); }
void MenuItem::setVisible(bool visible) { action_->setVisible(visible); }
bool MenuItem::checked() const { return action_->isChecked(); }
void MenuItem::setChecked(bool checked) {
    // Qt ignores setChecked on an action that is not checkable.
    action_->setCheckable(true);
    action_->setChecked(checked);
}

bool MenuItem::setTextProperty(const std::string& property, const std::string& value) {
    if (!db::sameName(property, "Caption")) return false;
    setCaption(value);
    return true;
}

bool MenuItem::textProperty(const std::string& property, std::string& value) const {
    if (!db::sameName(property, "Caption")) return false;
    value = caption();
    return true;
}

void MenuItem::click() {
    // Callers other than the menu get here too, so a disabled item is refused again.
    if (!enabled()) return;
    guarded(this, [this] {
        if (onClick) onClick(this);
    });
}

PopupMenu::PopupMenu(Component* owner, std::string name)
    : Component(owner, std::move(name)),
      menu_(std::make_unique<QMenu>()) {}

PopupMenu::~PopupMenu() {
    // Items may outlive the menu; without this their destructor would reach into a freed list.
    for (MenuItem* item : items_) item->menu_ = nullptr;
}

MenuItem* PopupMenu::itemFor(ShortCut shortCut) const {
    // The earliest added match wins. Items without a shortcut hold key 0, which the dispatcher
    // does not look up.
    for (MenuItem* item : items_)
        if (item->shortCut() == shortCut && item->enabled() && item->visible()) return item;
    return nullptr;
}

void PopupMenu::popup(int x, int y) { menu_->popup(QPoint(x, y)); }

}  // namespace forms
