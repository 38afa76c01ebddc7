/*
 * Runs the work on one record of a caller's query: adding, changing, viewing and deleting.
 * NovoRegistro, AlteraRegistro and ConsultaRegistro point MainTable at the query, prepare the
 * controls and end in the modal run of Executa; excluiRegistro works without opening the window.
 * Grava posts the record, applies the cached updates in a transaction and clears the cache only
 * after the commit. The rights flags decide what is refused, and generation_ decides where the
 * focused input is finished. FormActivate applies the read-only view and keeps the earlier state
 * in SavedObjects, from which RestauraObjetos brings it back.
 */
#include "framework/DetailEditorBase.h"

#include "dbutil/U_Global_Library.h"
#include "framework/EnterKey.h"
#include "framework/ListWindowParts.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Menu.h"
#include "platform/grid/TableView.h"
#include "platform/i18n/Translator.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

// The message texts of the window, by key of its translator.
constexpr const char* kPerguntaExclusao = "IDS_0";
constexpr const char* kPerguntaGravacao = "IDS_1";
constexpr const char* kSemInclusao = "IDS_2";
constexpr const char* kSemAlteracao = "IDS_3";

// The control if it is a data-aware edit (whose exit handler a save runs), else nullptr.
forms::Control* dataAwareEdit(forms::Control* control) {
    if (dynamic_cast<forms::DBEdit*>(control) || dynamic_cast<forms::DBDateEdit*>(control)) return control;
    return nullptr;
}

// Compares addresses only and never follows the pointer, so it can be asked about a component that
// has been freed.
bool owns(const forms::Component& owner, const forms::Component* component) {
    const auto& list = owner.components();
    return std::find(list.begin(), list.end(), component) != list.end();
}

// Runs `body` in a transaction on `database`: its own when none is open, else
// the open one, which it then also commits (and rolls back on failure). On
// failure `recover` runs after the rollback and the error is re-raised; a
// failing rollback is added to the error's message.
template <class Body, class Recover>
void emTransacao(db::Database& database, Body&& body, Recover&& recover) {
    // Stays empty when the caller already has a transaction open; the branches below then commit
    // or roll back on the database itself, after checking that the body has not ended that
    // transaction.
    std::optional<db::Transaction> own;
    if (!database.inTransaction()) own.emplace(database);
    try {
        body();
        if (own) own->commit();
        else if (database.inTransaction()) database.commit();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        try {
            if (own) own->rollbackAfterFailure();
            else if (database.inTransaction()) database.rollback();
        } catch (...) {
            // The rollback's exception takes the place of the first one, and recover still runs.
            error = std::current_exception();
        }
        // An exception leaving recover would replace the error about to be re-raised, which is why
        // the one Grava passes catches its own.
        recover();
        std::rethrow_exception(error);
    }
}

}  // namespace

DetailEditorBase::DetailEditorBase(forms::Component* owner, std::string name, Generation generation, const Hints& hints,
                                   const char* texts)
    : forms::Form(owner, std::move(name)),
      generation_(generation) {
    setCaption("<Inserir um Título>");
    setPosition(forms::FormPosition::screenCenter);
    setKeyPreview(true);

    PopupMenu1 = new forms::PopupMenu(this, "PopupMenu1");
    Novo1 = new forms::MenuItem(this, PopupMenu1, "Novo1", "&Novo", "Insert");
    Grava1 = new forms::MenuItem(this, PopupMenu1, "Grava1", "&Grava", "Ctrl+S");
    N1 = new forms::MenuItem(this, PopupMenu1, "N1", "-");
    Sair1 = new forms::MenuItem(this, PopupMenu1, "Sair1", "&Sair", "Escape");
    // The window itself gets PopupMenu1. This second menu is only created here, and its three
    // items get no handler in this constructor.
    PopupMenu2 = new forms::PopupMenu(this, "PopupMenu2");
    Adiciona1 = new forms::MenuItem(this, PopupMenu2, "Adiciona1", "&Adiciona", "Insert");
    Modifica1 = new forms::MenuItem(this, PopupMenu2, "Modifica1", "&Modifica", "Alt+Enter");
    Exclui1 = new forms::MenuItem(this, PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Delete");
    setPopupMenu(PopupMenu1);

    placeToolBarStrip(*this, 26);
    auto button = [this](const char* buttonName, const char* caption, const char* hint, forms::Align align) {
        auto* b = new forms::SpeedButton(this, ToolBar1, buttonName, caption);
        b->setHint(hint);
        b->setBounds(0, 0, 70, 26);
        b->setAlign(align);
        return b;
    };
    B_Novo = button("B_Novo", "&Novo", hints.novo, forms::Align::left);
    B_Grava = button("B_Grava", "&Grava", hints.grava, forms::Align::left);
    B_Sair = button("B_Sair", "&Sair", hints.sair, forms::Align::right);

    texts_ = new i18n::Translator(this, texts, i18n::mainDispatcher());
    i18n::Translator& t = *texts_;
    // The texts of each entry are in the order Portuguese, Spanish, English; a new entry must keep
    // it.
    t.addProperty("B_Novo", "Caption", {"&Novo", "&Nuevo", "&New"});
    t.addProperty("B_Grava", "Caption", {"&Grava", "&Graba", "&Save"});
    t.addProperty("B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"});
    t.addProperty("Novo1", "Caption", {"&Novo", "&Nuevo", "&New"});
    t.addProperty("Grava1", "Caption", {"&Grava", "&Graba", "&Save"});
    t.addProperty("Sair1", "Caption", {"&Sair", "&Salir", "E&xit"});
    t.addProperty("Adiciona1", "Caption", {"&Adiciona", "&Añade", "&Add"});
    t.addProperty("Modifica1", "Caption", {"&Modifica", "&Modifica", "&Modify"});
    t.addProperty("Exclui1", "Caption", {"&Exclui", "&Borra", "&Delete"});
    // Only the two refusals get their texts here; the questions asked before deleting and on
    // closing are not among them.
    t.addText(kSemInclusao, {"Usuário sem permissão para incluir registros nesta tela!",
                             "¡Usuario sin permiso para incluir registros en esta pantalla!",
                             "You are not allowed to add records in this window!"});
    t.addText(kSemAlteracao, {"Usuário sem permissão para alterar registros nesta tela!",
                              "¡Usuario sin permiso para cambiar registros en esta pantalla!",
                              "You are not allowed to change records in this window!"});

    onCreate = [this](forms::Component* sender) { FormCreate(sender); };
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    onActivate = [this](forms::Component* sender) { FormActivate(sender); };
    onClose = [this](forms::Component* sender, forms::CloseAction& action) { FormClose(sender, action); };
    onKeyPress = [this](forms::Component* sender, char16_t& key) { FormKeyPress(sender, key); };
    B_Novo->onClick = [this](forms::Component* sender) { B_NovoClick(sender); };
    B_Grava->onClick = [this](forms::Component* sender) { B_GravaClick(sender); };
    B_Sair->onClick = [this](forms::Component* sender) { B_SairClick(sender); };
    Novo1->onClick = [this](forms::Component* sender) { Novo1Click(sender); };
    Grava1->onClick = [this](forms::Component* sender) { Grava1Click(sender); };
    Sair1->onClick = [this](forms::Component* sender) { Sair1Click(sender); };
}

// ---- entry points

void DetailEditorBase::NovoRegistro(db::Query& MTable) {
    MainTable = &MTable;
    LeDireitos();
    // Comes before the insert right is applied: the states put back may be from an earlier run,
    // and the right just read must have the last word on B_Novo and Novo1.
    RestauraObjetos();
    AplicaDireitoInclusao();
    // A new record is never shown read-only, even to a user who may insert but not update.
    SaveObjectsNow = false;
    // Throws when inserting is not allowed, so the window is not opened at all.
    Novo();
    Executa();
}

void DetailEditorBase::AlteraRegistro(db::Query& MTable) {
    MainTable = &MTable;
    LeDireitos();
    if (!NO_Update) {
        // A read-only view left from a user without the right does not outlive it.
        RestauraObjetos();
    } else if (!onShow && SavedObjectsCount > 0) {
        // The earlier read-only view took the show handler away. It is copied back, not moved, so
        // that this run shows the window with it while slot 0 still holds it for RestauraObjetos.
        onShow = SavedObjects[0].OnShow;
    }
    AplicaDireitoInclusao();
    // Only a request: FormActivate applies the read-only view once the window is active.
    SaveObjectsNow = NO_Update;
    Altera();
    Executa();
}

void DetailEditorBase::excluiRegistro(db::Query& MTable, bool ask, forms::ModalResult answer) {
    if (ask)
        answer = forms::messageDlg(texts_->getTextOrDefault(kPerguntaExclusao), forms::MsgKind::confirmation,
                                   {forms::MsgButton::yes, forms::MsgButton::no});
    // Without asking, the caller's answer counts, so anything but mrYes leaves the query and
    // MainTable untouched.
    if (answer != forms::mrYes) return;
    MainTable = &MTable;
    emTransacao(
        *MainTable->database(),
        [this] {
            MainTable->deleteRecord();
            MainTable->applyUpdates();
            // True tells the handler of a deletion, false of a save. It runs inside the
            // transaction, so an exception from it undoes the database changes too.
            OnCommit(true);
        },
        [this] { Cancela(); });
    // The cache is cleared only after the commit; until then the pending deletion can still be
    // taken back by Cancela.
    MainTable->commitUpdates();
}

void DetailEditorBase::ConsultaRegistro(db::Query& MTable) {
    MainTable = &MTable;
    // The four come back as they were: a right that disabled one stays in force.
    forms::SpeedButton* buttons[] = {B_Grava, B_Novo};
    forms::MenuItem* items[] = {Grava1, Novo1};
    bool buttonStates[2], itemStates[2];
    for (int i = 0; i < 2; ++i) {
        buttonStates[i] = buttons[i]->enabled();
        itemStates[i] = items[i]->enabled();
        buttons[i]->setEnabled(false);
        items[i]->setEnabled(false);
    }
    // Declared after the arrays it reads, so it runs while they still exist, also when the modal
    // run ends in an exception.
    auto restore = core::onScopeExit([&] {
        for (int i = 0; i < 2; ++i) {
            buttons[i]->setEnabled(buttonStates[i]);
            items[i]->setEnabled(itemStates[i]);
        }
    });
    Executa();
}

void DetailEditorBase::Executa() {
    // However the run ends, the caller gets its query back without an open edit. This covers the
    // read-only view too, for which Altera opened an edit that FormClose leaves alone.
    auto cancelOpenEdit = core::onScopeExit([this] {
        try {
            if (MainTable && MainTable->editing()) MainTable->cancel();
        } catch (...) {
            // a failing cancel event must not hide how the run ended
        }
    });
    ButtonResult = showModal();
}

// ---- record operations

db::Query& DetailEditorBase::Tabela() const {
    if (!MainTable) throw std::logic_error("The window '" + name() + "' has no record to work on");
    return *MainTable;
}

void DetailEditorBase::Novo() {
    if (NO_Insert) Recusa(kSemInclusao);
    Tabela().insert();
}

void DetailEditorBase::Altera() { Tabela().edit(); }

void DetailEditorBase::Cancela() { Tabela().cancelUpdates(); }

void DetailEditorBase::Grava() {
    // The rights hold whatever control was left enabled.
    const db::DatasetState state = Tabela().state();
    // With inserting allowed and updating denied, a record in Insert state passes both checks. One
    // already posted but still pending as Modified is in Browse state and counts as a change, so
    // it is refused.
    if (state == db::DatasetState::Insert && NO_Insert) Recusa(kSemInclusao);
    if (NO_Update && (state == db::DatasetState::Edit ||
                      (state == db::DatasetState::Browse && MainTable->updateStatus() == db::UpdateStatus::Modified)))
        Recusa(kSemAlteracao);
    // The newer editors have done this in the button or close handler before calling Grava; doing
    // it here as well would run the exit handler twice.
    if (generation_ == Generation::older) ExecutaOnExit();
    emTransacao(
        *MainTable->database(),
        [this] {
            // A record posted earlier is no longer being edited and goes straight to applyUpdates.
            if (MainTable->editing()) MainTable->post();
            MainTable->applyUpdates();
            OnCommit(false);
        },
        [this] {
            try {
                // Opens the record for editing again after a failed save, so that the user can
                // correct it and retry.
                Altera();
            } catch (...) {
                // the save's own failure is the one reported
            }
        });
    MainTable->commitUpdates();
}

void DetailEditorBase::ExecutaOnExit() {
    forms::Control* focused = activeControl();
    forms::Control* edit = dataAwareEdit(focused);
    // The older editors finish only a data-aware edit's input; the newer any control's.
    if (!edit && (generation_ == Generation::older || !focused)) return;
    CurrentComponent = focused;
    forms::NotifyEvent handler;
    if (edit) {
        // Detached while the focus is cleared, so that the handler does not run by itself; it is
        // called once below, when the field already has the new text.
        handler = std::move(edit->onExit);
        edit->onExit = nullptr;
    }
    // Runs on every way out: a refused value or a throwing handler also gets its exit handler
    // attached again and the focus returned.
    auto reattach = core::onScopeExit([this, focused, edit, &handler] {
        if (edit) edit->onExit = std::move(handler);
        try {
            if (focused->canFocus()) focused->setFocus();
        } catch (...) {
            // the focus stays where it is; a failure of the handler is what matters
        }
        CurrentComponent = nullptr;
    });
    // Leaving the control writes its text into the field; a refused value
    // was reported already and stops what was asked.
    if (!setActiveControl(nullptr)) throw db::Abort();
    if (handler) handler(edit);
}

// ---- rights and the read-only view

void DetailEditorBase::LeDireitos() {
    const ListRights direitos = readListRights();
    NO_Insert = direitos.NO_Insert;
    NO_Update = direitos.NO_Update;
    NO_Delete = direitos.NO_Delete;
}

void DetailEditorBase::AplicaDireitoInclusao() {
    // The flags mean "denied", hence the negation.
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

void DetailEditorBase::RestauraObjetos() {
    // Nothing is saved, so onShow must stay as it is.
    if (SavedObjectsCount == 0) return;
    onShow = SavedObjects[0].OnShow;
    // Starts at 1 because slot 0 holds the parked show handler and no component.
    for (int i = 1; i < SavedObjectsCount; ++i) {
        const TSavedObject& saved = SavedObjects[std::size_t(i)];
        // A component freed since it was saved is skipped.
        if (!owns(*this, saved.SavedObject)) continue;
        if (saved.SavedClass == "TSpeedButton" || saved.SavedClass == "TMenuItem") {
            if (auto* control = dynamic_cast<forms::Control*>(saved.SavedObject)) control->setEnabled(saved.Enabled);
            else if (auto* item = dynamic_cast<forms::MenuItem*>(saved.SavedObject)) item->setEnabled(saved.Enabled);
        } else if (saved.SavedClass == "TDBGrid") {
            if (auto* grid = dynamic_cast<grid::TableView*>(saved.SavedObject)) grid->setReadOnly(saved.ReadOnly);
        }
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
}

void DetailEditorBase::FormActivate(forms::Component*) {
    if (!SaveObjectsNow) return;
    // Must come while onShow is still attached; it is parked in slot 0 just below.
    if (!visible()) setVisible(true);
    // A view applied before is undone first, so that what is saved is the
    // state the window had without it.
    RestauraObjetos();
    SavedObjects.clear();
    TSavedObject parked;
    parked.OnShow = std::move(onShow);
    onShow = nullptr;
    SavedObjects.push_back(std::move(parked));
    for (forms::Component* c : components()) {
        const std::string kind = c->className();
        TSavedObject saved;
        saved.SavedObject = c;
        saved.SavedClass = kind;
        auto* control = dynamic_cast<forms::Control*>(c);
        auto* item = dynamic_cast<forms::MenuItem*>(c);
        auto* grid = dynamic_cast<grid::TableView*>(c);
        // The exit button and its menu item are left enabled, or the user could not leave the
        // read-only window through them.
        if (kind == "TSpeedButton" && c != B_Sair && control) {
            saved.Enabled = control->enabled();
            control->setEnabled(false);
        } else if (kind == "TMenuItem" && c != Sair1 && item) {
            saved.Enabled = item->enabled();
            item->setEnabled(false);
        } else if (kind == "TDBGrid" && grid) {
            saved.ReadOnly = grid->readOnly();
            grid->setReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(std::move(saved));
    }
    // Counts the handler's slot too: the two other buttons and six other menu items created by
    // this class give 9.
    SavedObjectsCount = int(SavedObjects.size());
    // The request is used up, so a later activation does not save the disabled states as if they
    // were the normal ones.
    SaveObjectsNow = false;
}

void DetailEditorBase::Recusa(const std::string& key) {
    forms::messageDlg(texts_->getTextOrDefault(key), forms::MsgKind::warning, {forms::MsgButton::ok});
    // Callers rely on this never returning: they have no return of their own after a refusal.
    throw db::Abort();
}

// ---- window events

void DetailEditorBase::FormCreate(forms::Component*) {
    // Empty handlers let Grava and excluiRegistro call OnCommit without a test. A descendant must
    // set its own after this call, which would overwrite them.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    SavedObjectsCount = 0;
    // The newer editors start where the window's layout put the focus.
    if (generation_ == Generation::newer && !FirstTabField) FirstTabField = activeControl();
}

void DetailEditorBase::FormShow(forms::Component*) {
    try {
        if (FirstTabField && FirstTabField->enabled() && FirstTabField->canFocus()) FirstTabField->setFocus();
    } catch (...) {
        // the focus simply stays where the window put it
    }
}

void DetailEditorBase::FormClose(forms::Component*, forms::CloseAction& action) {
    if (!MainTable || NO_Update) return;
    // The newer editors finish the focused input first: an exit handler that
    // refuses the value stops the closing before anything is asked.
    if (generation_ == Generation::newer && MainTable->editing()) ExecutaOnExit();
    // Without cached updates nothing is asked; an edit still open is cancelled by Executa.
    if (!MainTable->cachedUpdates()) return;
    if (!MainTable->updatesPending() && !RegistroAlterado(MainTable)) return;
    const forms::ModalResult answer =
        forms::messageDlg(texts_->getTextOrDefault(kPerguntaGravacao), forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no, forms::MsgButton::cancel});
    if (answer == forms::mrYes) Grava();
    else if (answer == forms::mrNo) Cancela();
    else action = forms::CloseAction::none;
}

void DetailEditorBase::FormKeyPress(forms::Component*, char16_t& key) { moveOnEnter(*this, key, true); }

void DetailEditorBase::B_NovoClick(forms::Component*) {
    // Checked before Grava; otherwise the current record would be saved first and the refusal come
    // afterwards.
    if (NO_Insert) Recusa(kSemInclusao);
    if (generation_ == Generation::newer) ExecutaOnExit();
    Grava();
    Novo();
    // Prepares the window for the new record as on its first showing.
    if (onShow) onShow(this);
}

void DetailEditorBase::B_GravaClick(forms::Component*) {
    if (generation_ == Generation::newer) ExecutaOnExit();
    // A failed save throws, so the window closes only after a successful one.
    Grava();
    close();
}

void DetailEditorBase::B_SairClick(forms::Component*) { close(); }
// The menu items click the buttons instead of calling the handlers, so whatever a descendant
// attaches to a button also runs for its shortcut.
void DetailEditorBase::Novo1Click(forms::Component*) { B_Novo->click(); }
void DetailEditorBase::Grava1Click(forms::Component*) { B_Grava->click(); }
void DetailEditorBase::Sair1Click(forms::Component*) { B_Sair->click(); }
