#pragma once
// The editing protocol shared by the modal record editors (TF_DetailGrid2 and
// TF_DetailGrid5). A list window hands the editor the query of its list; the
// editor inserts, alters, deletes or only shows the current record of that
// query, asks whether to save when it is closed with changes, and saves in a
// database transaction with cached updates. It reads the user's rights each
// time it opens a record: without the update right the record is shown
// read-only (speed buttons but the exit button and menu items but the exit
// item disabled, plain grids read-only) and a save is refused; without the
// insert right the new-record button and item are disabled and no record is
// started.
//
// The two generations differ in where the focused edit's input is finished:
// the older one finishes it inside Grava and only for data-aware edits; the
// newer one finishes any focused control's input in its buttons and before
// the close question, and Grava leaves that to its callers.
#include "framework/ToolBarStrip.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

#include <functional>
#include <string>
#include <vector>

namespace db {
class Query;
}
namespace forms {
class MenuItem;
class PopupMenu;
class SpeedButton;
}  // namespace forms
namespace i18n {
class Translator;
}

// One component whose state the read-only view changed, with what it was.
struct TSavedObject {
    forms::Component* SavedObject = nullptr;
    std::string SavedClass;  // the component's class name when it was saved
    bool Enabled = false;
    bool ReadOnly = false;
    forms::NotifyEvent OnShow;  // entry 0: the window's parked show handler
    forms::NotifyEvent OnEnter;
    forms::NotifyEvent OnExit;
    forms::KeyEvent OnKeyDown;
};
// Entry 0 holds the window's show handler while it is parked; the entries
// after it the saved components. It grows with the window's components.
using TSavedObjects = std::vector<TSavedObject>;

class DetailEditorBase : public forms::Form {
public:
    // Entry points of the list windows: each binds MainTable to the list's query.
    // Reads the rights, starts a new record and runs the editor modally.
    void NovoRegistro(db::Query& MTable);
    // Reads the rights, puts the record in edit (read-only view without the
    // update right) and runs the editor modally.
    void AlteraRegistro(db::Query& MTable);
    // Shows the record with saving and new records disabled; each of the four
    // gets back the state it had.
    void ConsultaRegistro(db::Query& MTable);

    // Inserts a record into MainTable; refused without the insert right.
    virtual void Novo();
    // Posts, applies the cached updates and runs OnCommit(false) in one
    // transaction; on failure rolls back, puts the record back in edit and
    // re-raises. Refused without the right to write the record.
    virtual void Grava();
    void Altera();
    void Cancela();
    // Finishes the focused control's input and runs the exit handler of a
    // focused data-aware edit once, with the edit's text written to its field first.
    void ExecutaOnExit();

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormActivate(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    void FormKeyPress(forms::Component* sender, char16_t& key);
    void B_NovoClick(forms::Component* sender);
    void B_GravaClick(forms::Component* sender);
    void B_SairClick(forms::Component* sender);
    void Novo1Click(forms::Component* sender);
    void Grava1Click(forms::Component* sender);
    void Sair1Click(forms::Component* sender);

    forms::PopupMenu* PopupMenu1;
    forms::MenuItem* Novo1;
    forms::MenuItem* Grava1;
    forms::MenuItem* N1;
    forms::MenuItem* Sair1;
    // For the descendants' detail grids; no handlers in the base.
    forms::PopupMenu* PopupMenu2;
    forms::MenuItem* Adiciona1;
    forms::MenuItem* Modifica1;
    forms::MenuItem* Exclui1;
    forms::Panel* Panel_ToolBar;
    forms::BevelLine* Bevel_Panel;
    forms::Panel* Panel_TopToolBar;
    forms::Panel* ToolBar1;  // buttons 70 wide, 26 high
    forms::SpeedButton* B_Novo;
    forms::SpeedButton* B_Grava;
    forms::SpeedButton* B_Sair;

    std::string LogOrvex;
    forms::Control* CurrentComponent = nullptr;  // the control whose input ExecutaOnExit is finishing
    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    db::Query* MainTable = nullptr;
    forms::ModalResult ButtonResult = forms::mrNone;
    forms::Control* FirstTabField = nullptr;  // receives the focus on show; set by the descendant
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called inside the save (false) and delete (true) transactions, after
    // the cached updates were applied and before the commit.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;  // never called

protected:
    enum class Generation { older, newer };
    struct Hints {
        const char* novo;
        const char* grava;
        const char* sair;
    };
    // `texts` names the window's translator, which holds the message texts
    // "IDS_0" (delete question), "IDS_1" (close question), "IDS_2" (no insert
    // right) and "IDS_3" (no update right); the descendant fills it.
    DetailEditorBase(forms::Component* owner, std::string name, Generation generation, const Hints& hints,
                     const char* texts);

    // Deletes the current record of MTable in a transaction. With `ask` the
    // delete question decides (Yes), else `answer` does: only mrYes deletes.
    void excluiRegistro(db::Query& MTable, bool ask, forms::ModalResult answer);

    i18n::Translator* texts_;

private:
    // MainTable; std::logic_error when no entry point bound one yet.
    db::Query& Tabela() const;
    void LeDireitos();
    // Puts back the show handler and the states the read-only view saved.
    void RestauraObjetos();
    void AplicaDireitoInclusao();
    // Shows the message and abandons the operation silently.
    [[noreturn]] void Recusa(const std::string& key);
    // Runs the editor modally; an edit or insert left open is cancelled afterwards.
    void Executa();

    Generation generation_;
};
