#pragma once
// The newer base of modal record editors (the order form, the order item
// forms, the reservation windows, the credit-request and price-release
// details). It runs the editing protocol of DetailEditorBase; unlike the
// older base, its buttons and the closing finish the focused control's input
// before saving or asking, Grava leaves that to its callers, and a delete can
// be answered by the caller instead of asked.
#include "framework/DetailEditorBase.h"

namespace grid {
class GridColumn;
}

class TF_DetailGrid5 : public DetailEditorBase {
public:
    explicit TF_DetailGrid5(forms::Component* owner, std::string name = "F_DetailGrid5");
    std::string className() const override { return "TF_DetailGrid5"; }

    // With `Pergunta` asks the delete question and takes its answer as
    // `Retorno`; deletes the current record in a transaction only when
    // `Retorno` is 6 (Yes).
    void ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno);
    // Title sort of a plain grid of the editor: the column's query ordered by
    // its field, with the hourglass shown.
    void CliqueTitulo(grid::GridColumn& Column);

    forms::Panel* Template_Separator1;
    forms::Panel* Template_Separator2;
    i18n::Translator* siLang_F_DetailGrid5;
};
