/*
 * Translates between virtual-key codes, Qt key codes and shortcut text. Named keys go through one
 * table, which is searched from the front in both directions, while digits and capital letters
 * need no row because their codes are the same on both sides. The key dispatcher reads events
 * through keyOf and shiftOf, and menu items use the text and Qt conversions.
 */
#include "platform/forms/Keys.h"

#include "platform/db/Convert.h"

#include <QKeyEvent>

#include <array>
#include <cctype>
#include <stdexcept>

namespace forms {
namespace {

// A key may have several rows, and the first one decides the way back. Keypad Enter and Return
// both read as 13, but 13 turns into Key_Return and "Enter", so aliases have to stay behind the
// main rows.
struct NamedKey {
    Key key;
    Qt::Key qt;
    const char* name;
};

// Keys that have a name of their own; letters and digits map directly.
constexpr std::array<NamedKey, 30> namedKeys{{
    {keys::backspace, Qt::Key_Backspace, "BkSp"},
    {keys::tab, Qt::Key_Tab, "Tab"},
    {keys::enter, Qt::Key_Return, "Enter"},
    {keys::escape, Qt::Key_Escape, "Esc"},
    {keys::space, Qt::Key_Space, "Space"},
    {keys::pageUp, Qt::Key_PageUp, "PgUp"},
    {keys::pageDown, Qt::Key_PageDown, "PgDn"},
    {keys::end, Qt::Key_End, "End"},
    {keys::home, Qt::Key_Home, "Home"},
    {keys::left, Qt::Key_Left, "Left"},
    {keys::up, Qt::Key_Up, "Up"},
    {keys::right, Qt::Key_Right, "Right"},
    {keys::down, Qt::Key_Down, "Down"},
    {keys::insert, Qt::Key_Insert, "Ins"},
    {keys::del, Qt::Key_Delete, "Del"},
    {keys::f1, Qt::Key_F1, "F1"},
    {keys::f2, Qt::Key_F2, "F2"},
    {keys::f3, Qt::Key_F3, "F3"},
    {keys::f4, Qt::Key_F4, "F4"},
    {keys::f5, Qt::Key_F5, "F5"},
    {keys::f6, Qt::Key_F6, "F6"},
    {keys::f7, Qt::Key_F7, "F7"},
    {keys::f8, Qt::Key_F8, "F8"},
    {keys::f9, Qt::Key_F9, "F9"},
    {keys::f10, Qt::Key_F10, "F10"},
    {keys::f11, Qt::Key_F11, "F11"},
    {keys::f12, Qt::Key_F12, "F12"},
    {keys::enter, Qt::Key_Enter, "Return"},
    {keys::escape, Qt::Key_Escape, "Escape"},
    {keys::del, Qt::Key_Delete, "Delete"},
}};

Key keyFromName(const std::string& name) {
    const std::string wanted = db::upperCase(name);
    if (wanted == "INSERT") return keys::insert;
    for (const auto& k : namedKeys)
        if (db::upperCase(k.name) == wanted) return k.key;
    // The name is already in capitals, so "s" gives 'S' = 83. The cast matters because isalnum is
    // undefined for negative char values.
    if (wanted.size() == 1 && std::isalnum(static_cast<unsigned char>(wanted[0]))) return Key(wanted[0]);
    throw std::invalid_argument("Unknown key name: " + name);
}

}  // namespace

// Takes modifiers off the front until the key name is left: "Ctrl+Shift+s" sets ctrl, then shift,
// and leaves "s" for key 83. An empty text throws, so callers with an optional shortcut test for
// that first.
ShortCut shortCutFromText(const std::string& text) {
    ShortCut result;
    std::string rest = text;
    for (;;) {
        const auto plus = rest.find('+');
        // A plus at the very end is no separator; it stays in the key name, and "Ctrl+" is refused
        // as an unknown key.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string modifier = db::upperCase(rest.substr(0, plus));
        if (modifier == "CTRL") result.shift.ctrl = true;
        else if (modifier == "ALT") result.shift.alt = true;
        else if (modifier == "SHIFT") result.shift.shift = true;
        else throw std::invalid_argument("Unknown shortcut modifier: " + text);
        rest = rest.substr(plus + 1);
    }
    result.key = keyFromName(rest);
    return result;
}

// Modifiers come out in a fixed order, so "Ctrl+Shift+S" returns as "Shift+Ctrl+S", which parses
// to the same shortcut.
std::string shortCutToText(const ShortCut& shortCut) {
    if (shortCut.empty()) return {};
    std::string text;
    if (shortCut.shift.shift) text += "Shift+";
    if (shortCut.shift.ctrl) text += "Ctrl+";
    if (shortCut.shift.alt) text += "Alt+";
    for (const auto& k : namedKeys)
        if (k.key == shortCut.key) return text + k.name;
    return text + char(shortCut.key);
}

Key keyOf(const QKeyEvent& event) {
    const int qt = event.key();
    for (const auto& k : namedKeys)
        if (k.qt == qt) return k.key;
    if ((qt >= Qt::Key_0 && qt <= Qt::Key_9) || (qt >= Qt::Key_A && qt <= Qt::Key_Z)) return Key(qt);
    // Punctuation ends up here; the dispatcher then treats the press as a character alone.
    return 0;
}

ShiftState shiftOf(const QKeyEvent& event) {
    const auto m = event.modifiers();
    // The values follow the field order of ShiftState: shift, alt, ctrl.
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier), m.testFlag(Qt::ControlModifier)};
}

int qtKeyOf(Key key) {
    for (const auto& k : namedKeys)
        if (k.key == key) return k.qt;
    return key;  // digits and capital letters share their codes with Qt
}

// The result is a plain int so that it can be combined with qtKeyOf by a bitwise or.
int qtModifiersOf(ShiftState shift) {
    Qt::KeyboardModifiers m;
    if (shift.shift) m |= Qt::ShiftModifier;
    if (shift.alt) m |= Qt::AltModifier;
    if (shift.ctrl) m |= Qt::ControlModifier;
    return int(m.toInt());
}

}  // namespace forms
