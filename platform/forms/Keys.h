#pragma once
// Key codes and shift states as the windows see them: virtual-key numbers
// (F3 = 114, Enter = 13, Escape = 27) and a set of shift keys, plus shortcuts
// written as text ("Ctrl+S", "Alt+F4", "Escape").
#include <cstdint>
#include <string>

class QKeyEvent;

namespace forms {

using Key = std::uint16_t;

namespace keys {
inline constexpr Key backspace = 8, tab = 9, enter = 13, escape = 27, space = 32;
inline constexpr Key pageUp = 33, pageDown = 34, end = 35, home = 36;
inline constexpr Key left = 37, up = 38, right = 39, down = 40;
inline constexpr Key insert = 45, del = 46;
inline constexpr Key f1 = 112, f2 = 113, f3 = 114, f4 = 115, f5 = 116, f6 = 117;
inline constexpr Key f7 = 118, f8 = 119, f9 = 120, f10 = 121, f11 = 122, f12 = 123;
}  // namespace keys

// Set of shift keys held with a key.
struct ShiftState {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

inline constexpr ShiftState noShift{};
inline constexpr ShiftState shiftKey{true, false, false};
inline constexpr ShiftState altKey{false, true, false};
inline constexpr ShiftState ctrlKey{false, false, true};

// A key together with its shift state; key 0 means "no shortcut".
struct ShortCut {
    Key key = 0;
    ShiftState shift;
    bool empty() const { return key == 0; }
    friend bool operator==(const ShortCut&, const ShortCut&) = default;
};

// "Ctrl+S", "Alt+Enter", "Ctrl+Delete", "Escape", "F3", "Insert"; throws
// std::invalid_argument on a text it does not know.
ShortCut shortCutFromText(const std::string& text);
std::string shortCutToText(const ShortCut& shortCut);

// The key code and shift state of a Qt key event (key 0 when it has none).
Key keyOf(const QKeyEvent& event);
ShiftState shiftOf(const QKeyEvent& event);
// Qt key and modifiers for a key code, for building synthetic events.
int qtKeyOf(Key key);
int qtModifiersOf(ShiftState shift);

}  // namespace forms
