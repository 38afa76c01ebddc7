/*
 * Sets up the older record editor on top of DetailEditorBase: the constructor chooses the base's
 * older behaviour and fills its translator with hints and questions, and the delete goes through
 * the base with the question forced on.
 */
#include "framework/C_DetailGrid2.h"

#include "platform/forms/DialogService.h"
#include "platform/i18n/Translator.h"

TF_DetailGrid2::TF_DetailGrid2(forms::Component* owner, std::string name)
    : DetailEditorBase(owner, std::move(name), Generation::older,
                       {"Grava e insere um novo registro", "Grava e fecha a tela", "Fechar a tela"},
                       "siLang_F_DetailGrid2") {
    // A second name for the base's translator, not an object of its own.
    siLang_F_DetailGrid2 = texts_;
    i18n::Translator& t = *siLang_F_DetailGrid2;
    t.addProperty(
        "B_Novo", "Hint",
        {"Grava e insere um novo registro", "Graba e inserta un nuevo registro", "Save and insert a new record"});
    t.addProperty("B_Grava", "Hint",
                  {"Grava e fecha a tela", "Graba y cierra la pantalla", "Save and close the window"});
    t.addProperty("B_Sair", "Hint", {"Fechar a tela", "Cerrar la pantalla", "Close the window"});
    t.addText("IDS_0", {"Deseja excluir registro?", "¿Desea borrar el registro?", "Delete the record?"});
    t.addText("IDS_1", {"Dados alterados. Deseja gravar o registro?", "Datos cambiados. ¿Desea grabar el registro?",
                        "Data changed. Save the record?"});
}

// The question is on, so mrNone only fills the place the answer takes.
void TF_DetailGrid2::ExcluiRegistro(db::Query& MTable) { excluiRegistro(MTable, true, forms::mrNone); }
