/*
 * Sets up the newer record editor on top of DetailEditorBase and adds sorting by column title for
 * a grid inside it. The constructor chooses the base's newer behaviour, places two separators on
 * the tool bar and fills the base's translator; a delete is passed to the base unchanged. The sort
 * edits the query's SQL line by line at the marker comments and reopens it.
 */
#include "framework/C_DetailGrid5.h"

#include "framework/ListWindowParts.h"
#include "framework/SqlClauses.h"
#include "platform/db/Query.h"
#include "platform/forms/Containers.h"
#include "platform/forms/HourGlass.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/i18n/Translator.h"

TF_DetailGrid5::TF_DetailGrid5(forms::Component* owner, std::string name)
    : DetailEditorBase(owner, std::move(name), Generation::newer,
                       {"Gravar e inserir um registro", "Gravar e fechar a tela", "Fechar a janela"},
                       "siLang_F_DetailGrid5") {
    setBorderStyle(forms::BorderStyle::single);
    const auto separator = [this](const char* separatorName, forms::Align align) {
        forms::Panel* p = whitePanel(*this, ToolBar1, separatorName);
        p->setBounds(0, 0, 8, 26);
        p->setAlign(align);
        return p;
    };
    Template_Separator1 = separator("Template_Separator1", forms::Align::left);
    Template_Separator2 = separator("Template_Separator2", forms::Align::right);

    // The base's own translator under the name this window publishes; each list below gives
    // Portuguese, Spanish and English in that order.
    siLang_F_DetailGrid5 = texts_;
    i18n::Translator& t = *siLang_F_DetailGrid5;
    t.addProperty("B_Novo", "Hint",
                  {"Gravar e inserir um registro", "Grabar e insertar un registro", "Save and insert a record"});
    t.addProperty("B_Grava", "Hint",
                  {"Gravar e fechar a tela", "Grabar y cerrar la pantalla", "Save and close the window"});
    t.addProperty("B_Sair", "Hint", {"Fechar a janela", "Cerrar la ventana", "Close the window"});
    t.addText("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    t.addText("IDS_1",
              {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"});
}

// With Pergunta false the caller's Retorno decides: 6 deletes without a question, another value
// deletes nothing.
void TF_DetailGrid5::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno) {
    excluiRegistro(MTable, Pergunta, Retorno);
}

void TF_DetailGrid5::CliqueTitulo(grid::GridColumn& Column) {
    forms::HourGlass hourGlass;
    db::Query& query = queryOf(Column.view());
    std::vector<std::string> lines = query.sql().lines();
    // Lines from the last marker on are dropped and written anew, so repeated clicks replace the
    // ordering instead of piling up.
    const int order = lastLineHolding(lines, kClausulaOrderBy);
    if (order > 0) lines.resize(std::size_t(order));
    else if (order < 0) lines.push_back(kClausulaWhere);
    lines.push_back(kClausulaOrderBy);
    lines.push_back("ORDER BY " + quotedSqlName(Column.fieldName()));
    reopenWith(query, lines);
}
