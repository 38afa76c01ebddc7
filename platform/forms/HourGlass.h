#pragma once
// Shows the hourglass cursor while it lives (nests; restored also when the
// scope is left by an exception).
namespace forms {

class HourGlass {
public:
    HourGlass();
    ~HourGlass();
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
    // Whether an hourglass is showing now.
    static bool showing();
};

}  // namespace forms
