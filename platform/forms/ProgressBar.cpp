/*
 * Keeps no state of its own: range and position live in the Qt bar, which starts at 0 of 100 with
 * its text hidden.
 */
#include "platform/forms/ProgressBar.h"

#include <QProgressBar>

namespace forms {

ProgressBar::ProgressBar(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QProgressBar(), std::move(name)) {
    bar()->setRange(0, 100);
    bar()->setValue(0);
    bar()->setTextVisible(false);
}

QProgressBar* ProgressBar::bar() const { return static_cast<QProgressBar*>(widget()); }
int ProgressBar::max() const { return bar()->maximum(); }
void ProgressBar::setMax(int max) { bar()->setRange(0, max < 0 ? 0 : max); }
int ProgressBar::position() const { return bar()->value(); }
// Qt ignores a value outside a non-empty range rather than clamping it, so the old position stays.
void ProgressBar::setPosition(int position) { bar()->setValue(position); }
void ProgressBar::stepIt() {
    if (position() < max()) setPosition(position() + 1);
}

}  // namespace forms
