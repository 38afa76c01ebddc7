// The routines of U_Global_Library over the controls of a window.
//
// Control kinds of the window layer and how they are told apart: HabilitaControles
// and Ativa_Desativa_Campos take a kind with its descendants (dynamic_cast);
// Ativa_Desativa_Campo acts on the exact classes only (typeid). The grid
// pack's radio groups, data-aware radio groups, date, calculator and memo
// editors and data-aware check boxes, and the plain data-aware combo box, have
// no class in the window layer, so nothing here looks for them.
#include "dbutil/U_Global_Library.h"

#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CurrencyEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/forms/RadioGroup.h"
#include "platform/forms/RichEdit.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/TableView.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <typeinfo>

namespace {

template <class T>
bool is(const forms::Control& control) {
    return dynamic_cast<const T*>(&control) != nullptr;
}

template <class T>
bool exactly(const forms::Control& control) {
    return typeid(control) == typeid(T);
}

// Edit controls other than the single-line ones: memos, numeric, currency and
// date edits, rich edits.
bool otherEdit(const forms::Control& c) {
    return is<forms::Memo>(c) || is<forms::CurrencyEdit>(c) || is<forms::DateEdit>(c) || is<forms::RichEdit>(c);
}

// The grid pack's views (the plain data grid is not one of them).
bool gridView(const forms::Control& c) { return is<grid::TableView>(c) && !is<grid::DataGrid>(c); }

// Buttons, speed buttons, radio groups and check boxes (data-aware ones too).
bool switchable(const forms::Control& c) {
    return is<forms::Button>(c) || is<forms::SpeedButton>(c) || is<forms::RadioGroup>(c) || is<forms::CheckBox>(c);
}

void paintBackground(forms::Control& control, const QColor& color) {
    QPalette palette = control.widget()->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    control.widget()->setPalette(palette);
}

// The desktop's menu colour, the background of fields that cannot be edited.
QColor menuColor() { return QApplication::palette("QMenu").color(QPalette::Window); }

}  // namespace

void HabilitaControles(forms::Control& container, bool habilita) {
    const std::vector<forms::Control*> children = container.controls();
    for (forms::Control* child : children) {
        forms::Control& c = *child;
        if (!c.controls().empty()) HabilitaControles(c, habilita);
        if (auto* edit = dynamic_cast<forms::Edit*>(&c))  // single-line and data-aware edits
            edit->setReadOnly(!habilita);
        else if (otherEdit(c) || switchable(c) || is<forms::DBLookupComboBox>(c) || gridView(c)) c.setEnabled(habilita);
    }
}

void Ativa_Desativa_Campos(forms::Control& container, int modo) {
    const std::vector<forms::Control*> children = container.controls();
    for (forms::Control* child : children) {
        forms::Control& c = *child;
        if (c.controls().size() > 1) Ativa_Desativa_Campos(c, modo);
        else if (is<forms::Edit>(c) || otherEdit(c) || is<forms::DBLookupComboBox>(c)) Ativa_Desativa_Campo(c, modo);
        else if (switchable(c)) c.setEnabled(modo == 1);
    }
}

void Ativa_Desativa_Campo(forms::Control& controle, int editavel) {
    const bool memo = exactly<forms::Memo>(controle) || exactly<forms::DBMemo>(controle);
    std::function<void(bool)> setReadOnly;
    if (exactly<forms::Edit>(controle) || exactly<forms::DBEdit>(controle))
        setReadOnly = [&](bool on) { static_cast<forms::Edit&>(controle).setReadOnly(on); };
    else if (memo) setReadOnly = [&](bool on) { static_cast<forms::Memo&>(controle).setReadOnly(on); };
    else if (exactly<forms::DBDateEdit>(controle))
        setReadOnly = [&](bool on) { static_cast<forms::DateEdit&>(controle).setReadOnly(on); };
    else if (exactly<forms::DBLookupComboBox>(controle))
        setReadOnly = [&](bool on) { static_cast<forms::DBLookupComboBox&>(controle).setReadOnly(on); };
    else return;

    if (editavel != 0) {
        controle.setEnabled(true);
        setReadOnly(false);
        controle.setTabStop(true);
        paintBackground(controle, Qt::white);
    } else {
        setReadOnly(true);
        // A long text stays reachable so that it can be scrolled.
        controle.setTabStop(memo);
        paintBackground(controle, menuColor());
    }
}
