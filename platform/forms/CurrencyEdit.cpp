/*
 * Shows amounts in a QDoubleSpinBox stripped of its buttons, which does the rounding, range checks
 * and number format. Code and user changes both reach onChange, through the same Qt signal.
 */
#include "platform/forms/CurrencyEdit.h"

#include <QDoubleSpinBox>
#include <QLocale>

namespace forms {
namespace {
// Stands in for "no range", as Qt's own default stops at 99.99.
constexpr double widest = 1e15;
}

CurrencyEdit::CurrencyEdit(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QDoubleSpinBox(), std::move(name)) {
    QDoubleSpinBox* e = editor();
    // Writes 1234.5 as 1.234,50.
    e->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setGroupSeparatorShown(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setDecimals(2);
    e->setRange(-widest, widest);
    e->resize(121, 21);
    // Connected last, so the setup above runs no event.
    QObject::connect(e, &QDoubleSpinBox::valueChanged, e, [this] { fire(onChange); });
}

QDoubleSpinBox* CurrencyEdit::editor() const { return static_cast<QDoubleSpinBox*>(widget()); }
double CurrencyEdit::value() const { return editor()->value(); }
// Qt rounds to the set decimals and clamps to the range: with two decimals, 1.239 becomes 1.24.
void CurrencyEdit::setValue(double value) { editor()->setValue(value); }
int CurrencyEdit::decimalPlaces() const { return editor()->decimals(); }
void CurrencyEdit::setDecimalPlaces(int places) { editor()->setDecimals(places); }

void CurrencyEdit::setRange(double minValue, double maxValue) {
    if (minValue == 0 && maxValue == 0) editor()->setRange(-widest, widest);
    else editor()->setRange(minValue, maxValue);
}

bool CurrencyEdit::readOnly() const { return editor()->isReadOnly(); }
void CurrencyEdit::setReadOnly(bool on) { editor()->setReadOnly(on); }

// onChange is gone before Control deletes the widget.
CurrencyEdit::~CurrencyEdit() { quiet(); }

}  // namespace forms
