#pragma once
// A numeric edit for amounts: a fixed number of decimals, thousands
// separators and a comma as decimal separator, right-aligned.
#include "platform/forms/Control.h"

class QDoubleSpinBox;

namespace forms {

class CurrencyEdit : public Control {
public:
    CurrencyEdit(Component* owner, Control* parent, std::string name = {});
    ~CurrencyEdit() override;
    std::string className() const override { return "TCurrencyEdit"; }

    double value() const;
    void setValue(double value);
    int decimalPlaces() const;
    void setDecimalPlaces(int places);
    // Both 0: no range.
    void setRange(double minValue, double maxValue);
    bool readOnly() const;
    void setReadOnly(bool on);

    NotifyEvent onChange;

protected:
    bool focusable() const override { return true; }
    QDoubleSpinBox* editor() const;
};

}  // namespace forms
