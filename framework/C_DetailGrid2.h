#pragma once
// The older base of modal record editors. It runs the editing protocol of
// DetailEditorBase: a save finishes the focused data-aware edit's input
// itself, and a delete always asks first.
#include "framework/DetailEditorBase.h"

class TF_DetailGrid2 : public DetailEditorBase {
public:
    explicit TF_DetailGrid2(forms::Component* owner, std::string name = "F_DetailGrid2");
    std::string className() const override { return "TF_DetailGrid2"; }

    // Asks, then deletes the current record in a transaction.
    void ExcluiRegistro(db::Query& MTable);

    i18n::Translator* siLang_F_DetailGrid2;
};
