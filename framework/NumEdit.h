#pragma once
// TNumEdit: a single-line edit for numbers (quantities, prices, page numbers).
// While it has the focus it shows the plain number with a fixed count of
// decimals and filters the keys typed; without the focus it paints the number
// itself, with thousands separators when wished and aligned as set. Leaving it
// with a value outside its range keeps the focus in it. The decimal separator
// is the library's comma; a typed point becomes a comma.
#include "platform/forms/Edit.h"

#include <string>

class NumLineEdit;

class TNumEdit : public forms::Edit {
public:
    // The library's separators: decimal comma, thousands point.
    static constexpr char16_t DecimalSeparator = u',';
    static constexpr char16_t ThousandSeparator = u'.';
    // Decimals beyond this are not kept (a double holds no more).
    static constexpr int MaxDecimals = 18;

    TNumEdit(forms::Component* owner, forms::Control* parent, std::string name = {});
    ~TNumEdit() override;
    std::string className() const override { return "TNumEdit"; }

    // Right by default, also while typing.
    forms::TextAlignment Alignment() const { return alignment(); }
    void SetAlignment(forms::TextAlignment alignment);
    // Digits after the decimal separator (2 by default, 0 to MaxDecimals).
    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);
    // The allowed range; both 0 (the default) means no range.
    double MinValue() const { return minValue_; }
    void SetMinValue(double value) { minValue_ = value; }
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value) { maxValue_ = value; }
    // The number the text reads as: its digits and first decimal separator,
    // negative when the text begins with a minus sign; every other character
    // is ignored (a pasted "1.234,56" reads 1234.56). A text too large for a
    // number reads as the largest one.
    double Value() const;
    // Writes the number in fixed format with Decimals decimals and selects all
    // of it when focused. std::invalid_argument for an infinite or NaN value.
    void SetValue(double value);
    // Thousands separators when painted without focus (true by default).
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool on);

    // Raised when the focus would leave with the value out of range (the
    // focus stays); without a handler the control beeps.
    forms::NotifyEvent OnOutOfRange;

    // The text painted while the control has no focus.
    std::string DisplayText() const;
    // Whether a range is set and the value lies outside it.
    bool OutOfRange() const;

protected:
    void ownKeyPress(char16_t& key) override;
    void doEnter() override;
    bool doExit() override;

private:
    friend class NumLineEdit;
    // The value written with Decimals decimals, with or without thousands separators.
    std::string formatted(double value, bool separators) const;
    // A left click into the unfocused control takes the focus and selects all;
    // false when the focus could not come (the click is then dropped).
    bool clickedUnfocused();

    int decimals_ = 2;
    double minValue_ = 0;
    double maxValue_ = 0;
    bool showSeparator_ = true;
};
