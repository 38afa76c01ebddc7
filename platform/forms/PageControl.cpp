/*
 * Shows TabSheets as the pages of a QTabWidget. pages_ runs parallel to the widget's tabs, so a
 * tab index is also an index into it. A sheet adds itself in its constructor and takes itself off
 * the list in its destructor. settingPage_ mutes onChange while the program adds or selects a
 * page, leaving it to other changes of the current tab.
 */
#include "platform/forms/PageControl.h"

#include <QTabWidget>

#include <algorithm>

namespace forms {

PageControl::PageControl(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QTabWidget(), std::move(name)) {
    tabs()->resize(289, 193);
    QObject::connect(tabs(), &QTabWidget::currentChanged, tabs(), [this] {
        if (!settingPage_) fire(onChange);
    });
}

QTabWidget* PageControl::tabs() const { return static_cast<QTabWidget*>(widget()); }

void PageControl::addPage(TabSheet* page) {
    // The first tab added becomes current at once and makes Qt emit currentChanged.
    settingPage_ = true;
    // Listed before its tab exists, so the index of a current tab has an entry in pages_.
    pages_.push_back(page);
    tabs()->addTab(page->widget(), QString());
    settingPage_ = false;
}

void PageControl::pageGone(TabSheet* page) {
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
}

TabSheet* PageControl::activePage() const {
    const int index = tabs()->currentIndex();
    // The index is -1 while there are no pages.
    return index < 0 ? nullptr : pages_.at(std::size_t(index));
}

// The page must not be null, since its widget is read directly.
void PageControl::setActivePage(TabSheet* page) {
    settingPage_ = true;
    tabs()->setCurrentWidget(page->widget());
    settingPage_ = false;
}

int PageControl::activePageIndex() const { return tabs()->currentIndex(); }

TabSheet::TabSheet(Component* owner, PageControl* pageControl, std::string name, const std::string& caption)
    : Control(owner, pageControl, new QWidget(), std::move(name)) {
    // The tab has to exist before setCaption, which finds it by index to write its title.
    pageControl->addPage(this);
    setCaption(caption);
}

TabSheet::~TabSheet() {
    if (PageControl* pc = pageControl()) pc->pageGone(this);
}

// The cast holds for the parent given at construction, which is a PageControl by type.
PageControl* TabSheet::pageControl() const { return static_cast<PageControl*>(parent()); }
QTabWidget* TabSheet::tabs() const { return pageControl() ? pageControl()->tabs() : nullptr; }

std::string TabSheet::caption() const { return caption_; }

void TabSheet::setCaption(const std::string& caption) {
    caption_ = caption;
    if (tabs()) tabs()->setTabText(pageIndex(), QString::fromStdString(caption));
}

// Hidden tabs keep their place in Qt, so they count in the index.
int TabSheet::pageIndex() const { return tabs() ? tabs()->indexOf(widget()) : -1; }
bool TabSheet::tabVisible() const { return tabs() && tabs()->isTabVisible(pageIndex()); }
void TabSheet::setTabVisible(bool visible) {
    if (tabs()) tabs()->setTabVisible(pageIndex(), visible);
}

// Comes before pages_ and onChange are destroyed, which the base destructor would be too late for.
PageControl::~PageControl() { quiet(); }

}  // namespace forms
