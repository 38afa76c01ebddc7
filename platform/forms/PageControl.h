#pragma once
// Page controls and their tab sheets. The change event runs when the user
// picks another tab, not when code sets the active page.
#include "platform/forms/Control.h"

#include <vector>

class QTabWidget;

namespace forms {

class TabSheet;

class PageControl : public Control {
public:
    PageControl(Component* owner, Control* parent, std::string name = {});
    ~PageControl() override;
    std::string className() const override { return "TPageControl"; }

    const std::vector<TabSheet*>& pages() const { return pages_; }
    TabSheet* activePage() const;
    void setActivePage(TabSheet* page);
    int activePageIndex() const;

    NotifyEvent onChange;

private:
    friend class TabSheet;
    QTabWidget* tabs() const;
    void addPage(TabSheet* page);
    void pageGone(TabSheet* page);
    std::vector<TabSheet*> pages_;
    bool settingPage_ = false;
};

class TabSheet : public Control {
public:
    TabSheet(Component* owner, PageControl* pageControl, std::string name = {}, const std::string& caption = {});
    ~TabSheet() override;
    std::string className() const override { return "TTabSheet"; }
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    bool tabVisible() const;
    void setTabVisible(bool visible);
    // nullptr once the page control is gone.
    PageControl* pageControl() const;
    int pageIndex() const;

private:
    QTabWidget* tabs() const;
    std::string caption_;
};

}  // namespace forms
