// The older detail window base, through a load editor over the demo loads:
// saving in a transaction, failed saves, OnCommit, the delete and close
// questions, the read-only view, new records and the rights.
#include "dbutil/U_Global_Library.h"
#include "framework/C_DetailGrid2.h"
#include "framework/C_EntryGrid2.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DataGrid.h"
#include "platform/i18n/Translator.h"
#include "tests/framework/DemoConnection.h"

#include <cstdlib>
#include <memory>

namespace framework::test {
namespace {

using forms::mrCancel;
using forms::mrNo;
using forms::mrOk;
using forms::mrYes;

// The list's query of the company's loads, with cached updates.
struct LoadList {
    // Opens the query at once, so the connection "Data_Base" must be open before a LoadList is
    // built.
    LoadList() {
        query.setDatabaseName("Data_Base");
        query.sql().add("SELECT SEQUENCIAL_ROMANEIO, DATA, PLACA_VEICULO, UF_PLACA, OBSERVACOES, VALOR_FRETE");
        query.sql().add("  FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1 ORDER BY SEQUENCIAL_ROMANEIO");
        // Posted changes stay in the query's cache until they are applied through the statements
        // of the update object; the tests watch this with updatesPending.
        query.setCachedUpdates(true);
        update.modifySql().add(
            "UPDATE ORVEX_VEN.ROMANEIO SET PLACA_VEICULO = :PLACA_VEICULO, UF_PLACA = :UF_PLACA, "
            "OBSERVACOES = :OBSERVACOES, VALOR_FRETE = :VALOR_FRETE WHERE SEQUENCIAL_ROMANEIO = "
            ":OLD_SEQUENCIAL_ROMANEIO");
        // The company is fixed at 1 to match the WHERE of the list's query, so a new load belongs
        // to the list it was entered from. The date comes from SYSDATE, not from the record.
        update.insertSql().add(
            "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PLACA_VEICULO, UF_PLACA, "
            "OBSERVACOES, VALOR_FRETE) VALUES (:SEQUENCIAL_ROMANEIO, 1, SYSDATE, :PLACA_VEICULO, :UF_PLACA, "
            ":OBSERVACOES, :VALOR_FRETE)");
        update.deleteSql().add("DELETE FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
        query.setUpdateObject(&update);
        // The key is drawn from the sequence when a record is posted without one. A record that
        // already has its key keeps it, so editing a load or posting it again does not renumber
        // it.
        query.beforePost = [](db::Dataset& d) {
            db::Field& key = d.fieldByName("SEQUENCIAL_ROMANEIO");
            if (key.isNull()) key.setAsInteger(std::int64_t(RetornaProximoValorSequencia("ORVEX_VEN.SQ_ROMANEIO")));
        };
        query.open();
    }
    // Key of the row the list stands on. It changes when the cursor moves or the row is deleted,
    // so tests keep a copy before they act.
    std::int64_t key() { return query.fieldByName("SEQUENCIAL_ROMANEIO").asInteger(); }

    db::Query query{"Q_Romaneio"};
    db::UpdateSql update;
};

// A descendant as the load forms build theirs: data-aware edits on the
// list's query, a grid of weighings, a button of its own and a show handler.
class TF_CargaTeste : public TF_DetailGrid2 {
public:
    // The data source points at the caller's query, so the editor works on the list's own current
    // row and not on a copy. The query has to outlive the window.
    TF_CargaTeste(forms::Component* owner, db::Query& list) : TF_DetailGrid2(owner, "F_CargaTeste"), source(&list) {
        setCaption("Romaneio de Carga");
        setBounds(0, 0, 600, 380);
        B_Imprime = new forms::SpeedButton(this, ToolBar1, "B_Imprime", "&Imprime");
        B_Imprime->setBounds(0, 0, 70, 26);
        B_Imprime->setAlign(forms::Align::left);
        // Builds one row of label and edit. Rows are 28 apart, from 44 to 184, so the last edit
        // ends at 206 and clears the grid at 220. The label ends at 122, four short of the edit.
        // Both get the form as owner, which is why nothing here deletes them.
        auto field = [this](const char* name, const char* caption, const char* fieldName, int top, int width) {
            auto* label = new forms::Label(this, this, std::string("L_") + name, caption);
            label->setBounds(12, top + 3, 110, 16);
            auto* edit = new forms::DBEdit(this, this, name);
            edit->setBounds(126, top, width, 22);
            edit->setDataSource(&source);
            edit->setDataField(fieldName);
            return edit;
        };
        E_Sequencial = field("E_Sequencial", "Romaneio", "SEQUENCIAL_ROMANEIO", 44, 90);
        E_Sequencial->setReadOnly(true);
        E_Sequencial->setTabStop(false);
        E_Data = field("E_Data", "Data", "DATA", 44 + 28, 150);
        E_Placa = field("E_Placa", "Placa do veículo", "PLACA_VEICULO", 44 + 56, 90);
        E_UF = field("E_UF", "UF da placa", "UF_PLACA", 44 + 84, 40);
        E_UF->setCharCase(forms::CharCase::upper);
        E_Frete = field("E_Frete", "Valor do frete", "VALOR_FRETE", 44 + 112, 110);
        E_Observacoes = field("E_Observacoes", "Observações", "OBSERVACOES", 44 + 140, 450);
        // The base puts the focus here when the window opens and again after New, which the tests
        // check through activeControl.
        FirstTabField = E_Placa;
        // Reads the field and not the edit's text, so placaSeen shows whether the typed text had
        // already reached the record when the handler started. The upper-case form is written back
        // afterwards: "xyz9k87" is seen, "XYZ9K87" is stored.
        E_Placa->onExit = [this](forms::Component* sender) {
            ++placaExits;
            placaSeen = static_cast<forms::DBEdit*>(sender)->field()->asString();
            MainTable->fieldByName("PLACA_VEICULO").setAsString(db::upperCase(placaSeen));
        };

        pesagens.setDatabaseName("Data_Base");
        pesagens.sql().add("SELECT ID_PESAGEM, PLACA, TARA, PESO_BRUTO, PESO_LIQUIDO, OBSERVACAO");
        pesagens.sql().add("  FROM ORVEX_PEC.PESAGEM ORDER BY ID_PESAGEM");
        DBGrid1 = new grid::DataGrid(this, this, "DBGrid1");
        DBGrid1->setBounds(12, 220, 576, 150);
        DBGrid1->setDataSource(&pesagensSource);
        DBGrid1->setPopupMenu(PopupMenu2);
        struct Column {
            const char* fieldName;
            const char* caption;
            int width;
        };
        // The widths add up to 554, which fits the grid's 576.
        const Column columns[] = {
            {"ID_PESAGEM", "Pesagem", 64}, {"PLACA", "Placa", 80},          {"TARA", "Tara", 70},
            {"PESO_BRUTO", "Bruto", 70},   {"PESO_LIQUIDO", "Líquido", 70}, {"OBSERVACAO", "Observação", 200}};
        for (const Column& c : columns) {
            grid::GridColumn& column = DBGrid1->createColumn(c.fieldName, c.fieldName);
            column.setCaption(c.caption);
            column.setWidth(c.width);
        }

        // This assignment takes the place of any handler set earlier, so the base's FormShow is
        // called by hand, and first. The handler runs again after New, hence the test for an
        // already open weighing query.
        onShow = [this](forms::Component* sender) {
            FormShow(sender);
            ++shows;
            if (!pesagens.active()) pesagens.open();
        };
    }

    db::DataSource source;
    db::Query pesagens{"Q_Pesagens"};
    db::DataSource pesagensSource{&pesagens};
    forms::SpeedButton* B_Imprime;
    forms::DBEdit* E_Sequencial;
    forms::DBEdit* E_Data;
    forms::DBEdit* E_Placa;
    forms::DBEdit* E_UF;
    forms::DBEdit* E_Frete;
    forms::DBEdit* E_Observacoes;
    grid::DataGrid* DBGrid1;
    // Runs of the show handler, which can exceed the number of openings because New runs it again.
    int shows = 0;
    int placaExits = 0;
    // The plate as the field held it on entry to the exit handler, before it was put in upper
    // case.
    std::string placaSeen;
};

// A list window that opens the editor on its own query, as the load list does.
class TF_ListaTeste : public TF_EntryGrid2 {
public:
    // The click handler keeps a reference to the editor, so the editor must outlive this window.
    // MainTable is looked up at the click, not when the handler is set.
    TF_ListaTeste(forms::Component* owner, db::Query& loads, TF_DetailGrid2& editor)
        : TF_EntryGrid2(owner, "F_ListaTeste") {
        MainTable = &loads;
        B_Altera->onClick = [this, &editor](forms::Component*) { editor.AlteraRegistro(*MainTable); };
    }
};

// Puts the editor on a fresh list over the demo database and records how OnCommit is called. Tests
// queue their answers and modal steps first and then call the editor, because that call returns
// after the window has closed.
class DetailGrid2 : public DemoConnection {
protected:
    void SetUp() override {
        DemoConnection::SetUp();
        list = std::make_unique<LoadList>();
        form.reset(forms::Form::create<TF_CargaTeste>(nullptr, list->query));
        commits.clear();
        // Counted before a test changes anything, so that it can serve as the base for later
        // comparisons such as listed + 1.
        listed = list->query.recordCount();
        // Stands for a descendant's dependent writes. The call is recorded and the weighing
        // updated before the failure is thrown, so a failing save still leaves a trace in commits,
        // and the tests can tell whether the update was rolled back with the rest.
        form->OnCommit = [this](bool exclusao) {
            commits.push_back({exclusao, database.inTransaction()});
            run("UPDATE ORVEX_PEC.PESAGEM SET OBSERVACAO = 'GRAVADO COM O ROMANEIO' WHERE ID_PESAGEM = 1");
            if (failCommit) throw db::DatabaseError("ORA-20001: Dependente inválido", -20001);
        };
    }
    // The form goes first because its data source points at the list's query, and the query goes
    // before the base closes its connection.
    void TearDown() override {
        form.reset();
        list.reset();
        DemoConnection::TearDown();
    }

    // Sets the load's rights in program 4232 for the connected user.
    void rights(int inserir, int alterar, int excluir) {
        // Written on the owner's session, for the user and program that the base fixture logs on
        // with. The editor picks the change up at its next opening.
        ownerRun("UPDATE ORVEX.PERMISSAO_PROGRAMA SET INSERIR = " + std::to_string(inserir) +
                 ", ALTERAR = " + std::to_string(alterar) + ", EXCLUIR = " + std::to_string(excluir) +
                 " WHERE USERNAME = 'BRUNO' AND PROGRAMA = 4232");
    }
    // Reads on the owner's session, so it tells what reached the database and not what the list's
    // query holds in its cache.
    std::string stored(std::int64_t key, const char* column) {
        return db::toText(value(std::string("SELECT ") + column +
                                " FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(key)));
    }
    // The note on weighing 1 is the mark OnCommit leaves: "CARGA DO DIA" while its write is absent
    // or undone, "GRAVADO COM O ROMANEIO" once it is kept.
    std::string dependent() {
        return db::toText(value("SELECT OBSERVACAO FROM ORVEX_PEC.PESAGEM WHERE ID_PESAGEM = 1"));
    }
    // Counts the loads of all companies and so compares with demoLoads; listed covers company 1
    // alone.
    std::int64_t loads() { return std::get<std::int64_t>(value("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO")); }
    // Types over the whole text of an edit, as the user would.
    void typeInto(forms::Edit* edit, const std::string& text) {
        // Selecting everything makes the typed text replace the old one. Typing, unlike setting
        // the field, also brings the edit's own handling into the test, such as the upper case of
        // E_UF.
        edit->setFocus();
        edit->selectAll();
        forms::testing::typeText(*edit, text);
    }
    // The cast is unchecked, so it may be used just for modal runs of the load editor.
    static TF_CargaTeste& carga(forms::Form& f) { return static_cast<TF_CargaTeste&>(f); }

    struct Commit {
        bool exclusao;
        // Taken at the moment of the call, since the transaction is over by the time the test can
        // look.
        bool inTransaction;
        friend bool operator==(const Commit&, const Commit&) = default;
    };
    // Declared before the form, so that the form is also destroyed first if members go without
    // TearDown.
    std::unique_ptr<LoadList> list;
    std::unique_ptr<TF_CargaTeste> form;
    std::vector<Commit> commits;
    bool failCommit = false;
    int listed = 0;  // loads of the company in the list
};

TEST_F(DetailGrid2, SaveRunsTheEditsExitHandlerThenWritesRecordAndDependentsInOneTransaction) {
    const std::int64_t key = list->key();
    ui.onModal([this](forms::Form& f) {
        TF_CargaTeste& c = carga(f);
        EXPECT_EQ(f.activeControl(), c.E_Placa);  // FirstTabField
        EXPECT_EQ(c.MainTable->state(), db::DatasetState::Edit);
        typeInto(c.E_Placa, "xyz9k87");
        // Set on the field directly, without moving the focus, so it adds no exit to the count
        // below.
        c.E_Frete->field()->setAsFloat(990.5);
        c.E_Placa->setFocus();
        // The focus is still in the plate edit here. The one exit counted afterwards is therefore
        // brought about by the save itself, which has to flush the edit being typed in.
        c.B_Grava->click();
        EXPECT_EQ(c.placaExits, 1);
        EXPECT_EQ(c.placaSeen, "xyz9k87");  // the typed text reached the field before the handler ran
        EXPECT_EQ(f.activeControl(), c.E_Placa);  // the focus came back
    });
    form->AlteraRegistro(list->query);

    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(stored(key, "PLACA_VEICULO"), "XYZ9K87");
    EXPECT_EQ(stored(key, "VALOR_FRETE"), "990.5");
    EXPECT_EQ(dependent(), "GRAVADO COM O ROMANEIO");
    // One call, not for a delete, made inside the transaction.
    EXPECT_EQ(commits, (std::vector<Commit>{{false, true}}));
    EXPECT_FALSE(database.inTransaction());
    EXPECT_FALSE(list->query.updatesPending());
    EXPECT_EQ(list->query.state(), db::DatasetState::Browse);
    // ButtonResult reads mrCancel even though the record was saved, so it does not tell a caller
    // whether anything was written.
    EXPECT_EQ(form->ButtonResult, mrCancel);
}

TEST_F(DetailGrid2, FailedSaveRollsBackAndKeepsTheRecordInEdit) {
    const std::int64_t key = list->key();
    const std::string placa = stored(key, "PLACA_VEICULO");
    failCommit = true;
    ui.answer(mrNo);  // the close question afterwards
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste& c = carga(f);
        c.MainTable->fieldByName("PLACA_VEICULO").setAsString("ERR0R00");
        c.B_Grava->click();
    });
    // The failed save leaves the window open, so this second step runs in the same modal run. The
    // error is found in the list because the click's exception went to the application's handler.
    ui.onModal([this](forms::Form& f) {
        TF_CargaTeste& c = carga(f);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "ORA-20001: Dependente inválido");
        EXPECT_EQ(f.modalResult(), forms::mrNone);  // the window stays
        EXPECT_EQ(c.MainTable->state(), db::DatasetState::Edit);
        EXPECT_EQ(c.MainTable->fieldByName("PLACA_VEICULO").asString(), "ERR0R00");
        EXPECT_FALSE(database.inTransaction());
        c.B_Sair->click();
    });
    form->AlteraRegistro(list->query);

    EXPECT_EQ(ui.lastMessage().text, "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(stored(key, "PLACA_VEICULO"), placa);
    EXPECT_EQ(dependent(), "CARGA DO DIA");  // OnCommit's write went with the rollback
    // Answering No to the close question drops the edit, so the list shows the stored plate again
    // instead of "ERR0R00".
    EXPECT_EQ(list->query.fieldByName("PLACA_VEICULO").asString(), placa);
    EXPECT_FALSE(list->query.updatesPending());
}

TEST_F(DetailGrid2, DeleteAskedAndAnsweredYesRunsOnCommitTrueInItsTransaction) {
    const std::int64_t key = list->key();
    // Queued beforehand, as the question is asked inside ExcluiRegistro.
    ui.answer(mrYes);
    form->ExcluiRegistro(list->query);
    EXPECT_EQ(ui.lastMessage().text, "Deseja excluir registro?");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::confirmation);
    EXPECT_EQ(commits, (std::vector<Commit>{{true, true}}));
    EXPECT_EQ(std::get<std::int64_t>(
                  value("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + std::to_string(key))),
              0);
    EXPECT_EQ(dependent(), "GRAVADO COM O ROMANEIO");
    EXPECT_FALSE(list->query.updatesPending());
    // The list has moved on to another load, as the deleted one is gone from the query too.
    EXPECT_NE(list->key(), key);
}

TEST_F(DetailGrid2, DeleteAnsweredNoOrFailingChangesNothing) {
    const std::int64_t key = list->key();
    ui.answer(mrNo);
    form->ExcluiRegistro(list->query);
    // After No the delete does not get as far as OnCommit.
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(list->key(), key);
    EXPECT_FALSE(list->query.updatesPending());

    failCommit = true;
    ui.answer(mrYes);
    // Called directly and not through a click, so the exception reaches the test instead of the
    // application's handler.
    EXPECT_THROW(form->ExcluiRegistro(list->query), db::DatabaseError);
    EXPECT_EQ(list->query.recordCount(), listed);  // the cached delete was cancelled
    // Finding the key again shows that the same load is back, which the record count alone would
    // not prove.
    EXPECT_TRUE(list->query.locate("SEQUENCIAL_ROMANEIO", {key}));
    EXPECT_FALSE(list->query.updatesPending());
    EXPECT_EQ(loads(), demoLoads);
    EXPECT_EQ(dependent(), "CARGA DO DIA");
}

TEST_F(DetailGrid2, CloseQuestionYesSavesNoCancelsCancelKeepsEditing) {
    struct Case {
        forms::ModalResult answer;
        std::string typed;
        bool saved;
    };
    for (const Case& c :
         {Case{mrYes, "SIM1A11", true}, Case{mrNo, "NAO2B22", false}, Case{mrCancel, "CAN3C33", false}}) {
        SCOPED_TRACE(c.typed);
        // Read anew in each round, because the Yes round really changes a stored plate and a later
        // round may start from that value.
        const std::int64_t key = list->key();
        const std::string before = stored(key, "PLACA_VEICULO");
        ui.answer(c.answer);
        ui.onModal([&c](forms::Form& f) {
            carga(f).MainTable->fieldByName("PLACA_VEICULO").setAsString(c.typed);
            carga(f).B_Sair->click();
        });
        // Cancel keeps the window open, so this case needs a second step and a second answer to
        // get out; the No then discards "CAN3C33", which is why saved is false for it.
        if (c.answer == mrCancel) {
            ui.answer(mrNo);
            ui.onModal([&c](forms::Form& f) {
                EXPECT_TRUE(f.visible());
                EXPECT_EQ(carga(f).MainTable->state(), db::DatasetState::Edit);
                EXPECT_EQ(carga(f).MainTable->fieldByName("PLACA_VEICULO").asString(), c.typed);
                carga(f).B_Sair->click();
            });
        }
        form->AlteraRegistro(list->query);
        EXPECT_EQ(ui.lastMessage().text, "Dados alterados. Deseja gravar o registro?");
        EXPECT_EQ(ui.lastMessage().buttons,
                  (forms::MsgButtons{forms::MsgButton::yes, forms::MsgButton::no, forms::MsgButton::cancel}));
        EXPECT_EQ(stored(key, "PLACA_VEICULO"), c.saved ? c.typed : before);
        EXPECT_EQ(list->query.fieldByName("PLACA_VEICULO").asString(), c.saved ? c.typed : before);
        EXPECT_EQ(list->query.state(), db::DatasetState::Browse);
        EXPECT_FALSE(list->query.updatesPending());
    }
    // One question for Yes, one for No and two for the Cancel case.
    EXPECT_EQ(ui.messages().size(), 4u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DetailGrid2, WithoutTheUpdateRightTheRecordIsShownReadOnlyAndRestoredLater) {
    rights(1, 0, 1);
    const std::int64_t key = list->key();
    const std::string before = stored(key, "PLACA_VEICULO");
    form->B_Imprime->setEnabled(false);  // a button the descendant had disabled stays so afterwards
    // Kept in a variable because both read-only openings below must find exactly the same state.
    auto readOnlyStep = [this](forms::Form& f) {
        TF_CargaTeste& c = carga(f);
        EXPECT_TRUE(c.NO_Update);
        for (forms::SpeedButton* b : {c.B_Novo, c.B_Grava, c.B_Imprime}) EXPECT_FALSE(b->enabled()) << b->name();
        EXPECT_TRUE(c.B_Sair->enabled());
        for (forms::MenuItem* m : {c.Novo1, c.Grava1, c.Adiciona1, c.Modifica1, c.Exclui1})
            EXPECT_FALSE(m->enabled()) << m->name();
        EXPECT_TRUE(c.Sair1->enabled());
        EXPECT_TRUE(c.DBGrid1->readOnly());
        EXPECT_EQ(c.SavedObjectsCount, int(c.SavedObjects.size()));
        // Whatever is left enabled, the altered record is not saved.
        c.MainTable->fieldByName("PLACA_VEICULO").setAsString("RDO0N00");
        ui.answer(mrOk);
        // Grava is called directly since its button is disabled. The refusal must come from the
        // save itself, so that a path around the button does not write the record.
        EXPECT_THROW(c.Grava(), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "Usuário sem permissão para alterar registros nesta tela!");
        EXPECT_EQ(c.MainTable->state(), db::DatasetState::Edit);
        c.B_Sair->click();  // closing asks nothing
    };
    ui.onModal(readOnlyStep);
    form->AlteraRegistro(list->query);
    EXPECT_EQ(form->shows, 1);
    // Were the already disabled states saved here instead, the later restore would leave the
    // controls disabled for good.
    ui.onModal(readOnlyStep);  // a second read-only opening saves the states from before the view
    form->AlteraRegistro(list->query);
    EXPECT_EQ(form->shows, 2);
    // One refusal for each of the two openings; closing added no question although the plate had
    // been altered.
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(list->query.state(), db::DatasetState::Browse);
    EXPECT_EQ(stored(key, "PLACA_VEICULO"), before);
    EXPECT_TRUE(commits.empty());

    // A new record puts everything back, the show handler included.
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste& c = carga(f);
        for (forms::SpeedButton* b : {c.B_Novo, c.B_Grava}) EXPECT_TRUE(b->enabled()) << b->name();
        // The button returns to the state it had before the view, not simply to enabled.
        EXPECT_FALSE(c.B_Imprime->enabled());
        for (forms::MenuItem* m : {c.Novo1, c.Grava1, c.Adiciona1, c.Modifica1, c.Exclui1})
            EXPECT_TRUE(m->enabled()) << m->name();
        EXPECT_FALSE(c.DBGrid1->readOnly());
        // Nothing is left to restore, so a later read-only opening starts from an empty store.
        EXPECT_EQ(c.SavedObjectsCount, 0);
        c.B_Sair->click();
    });
    // Permitted because rights(1, 0, 1) withholds the update right alone.
    form->NovoRegistro(list->query);
    EXPECT_EQ(form->shows, 3);
}

TEST_F(DetailGrid2, WithoutTheInsertRightNewIsDisabledAndRefused) {
    rights(0, 1, 1);
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste& c = carga(f);
        EXPECT_FALSE(c.B_Novo->enabled());
        EXPECT_FALSE(c.Novo1->enabled());
        // Without the insert right a changed load can still be saved; just starting a new one is
        // barred.
        EXPECT_TRUE(c.B_Grava->enabled());
        c.B_Sair->click();
    });
    form->AlteraRegistro(list->query);

    ui.answer(mrOk);
    EXPECT_THROW(form->NovoRegistro(list->query), db::Abort);  // refused before the window opens
    EXPECT_EQ(ui.lastMessage().text, "Usuário sem permissão para incluir registros nesta tela!");
    // The single run is the AlteraRegistro above; the refused call added none and left no
    // half-inserted record in the list.
    EXPECT_EQ(ui.modalRuns().size(), 1u);
    EXPECT_EQ(list->query.state(), db::DatasetState::Browse);
    EXPECT_EQ(list->query.recordCount(), listed);

    rights(1, 1, 1);  // rights read anew at every opening
    ui.onModal([](forms::Form& f) {
        EXPECT_TRUE(carga(f).B_Novo->enabled());
        carga(f).B_Sair->click();
    });
    form->NovoRegistro(list->query);
}

TEST_F(DetailGrid2, NewSavesTheRecordAndStartsAnotherRunningTheShowHandlerAgain) {
    ui.onModal([this](forms::Form& f) {
        TF_CargaTeste& c = carga(f);
        EXPECT_EQ(c.MainTable->state(), db::DatasetState::Insert);
        typeInto(c.E_Placa, "NOV1A11");
        typeInto(c.E_UF, "sc");
        // New first saves the record being entered and then goes back to Insert in the same
        // window.
        c.B_Novo->click();
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(c.MainTable->state(), db::DatasetState::Insert);
        EXPECT_TRUE(c.MainTable->fieldByName("PLACA_VEICULO").isNull());
        // One run from the opening, one from New.
        EXPECT_EQ(c.shows, 2);
        EXPECT_EQ(f.activeControl(), c.E_Placa);
        c.B_Sair->click();  // the fresh record holds nothing: no question
    });
    form->NovoRegistro(list->query);

    EXPECT_EQ(loads(), demoLoads + 1);
    // Typed as "sc"; the edit's character case made it "SC" before it was stored.
    EXPECT_EQ(db::toText(value("SELECT UF_PLACA FROM ORVEX_VEN.ROMANEIO WHERE PLACA_VEICULO = 'NOV1A11'")), "SC");
    // A single call, for the first record; the empty second one was not saved.
    EXPECT_EQ(commits, (std::vector<Commit>{{false, true}}));
    // The unsaved second record did not survive the editor.
    EXPECT_EQ(list->query.state(), db::DatasetState::Browse);
    EXPECT_EQ(list->query.recordCount(), listed + 1);
    EXPECT_FALSE(list->query.updatesPending());
}

TEST_F(DetailGrid2, UnsavedRecordIsCancelledAfterTheRun) {
    // Closes without touching a field, so there is nothing to ask about, yet the query is still in
    // Insert and the editor has to cancel that after the run.
    ui.onModal([](forms::Form& f) { f.close(); });
    form->NovoRegistro(list->query);
    EXPECT_EQ(list->query.state(), db::DatasetState::Browse);
    EXPECT_EQ(list->query.recordCount(), listed);
    EXPECT_EQ(loads(), demoLoads);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(DetailGrid2, ConsultShowsWithoutSavingOrNewAndPutsThemBack) {
    ui.onModal([](forms::Form& f) {
        TF_CargaTeste& c = carga(f);
        for (forms::SpeedButton* b : {c.B_Novo, c.B_Grava}) EXPECT_FALSE(b->enabled());
        for (forms::MenuItem* m : {c.Novo1, c.Grava1}) EXPECT_FALSE(m->enabled());
        // Consulting does not put the record into edit, unlike AlteraRegistro.
        EXPECT_EQ(c.MainTable->state(), db::DatasetState::Browse);
        c.B_Sair->click();
    });
    form->ConsultaRegistro(list->query);
    // The controls are enabled again by the time the call returns.
    for (forms::SpeedButton* b : {form->B_Novo, form->B_Grava}) EXPECT_TRUE(b->enabled());
    for (forms::MenuItem* m : {form->Novo1, form->Grava1}) EXPECT_TRUE(m->enabled());
}

TEST_F(DetailGrid2, ListWindowWithoutTheUpdateRightOpensTheEditorReadOnly) {
    rights(1, 0, 1);
    std::unique_ptr<TF_ListaTeste> lista(forms::Form::create<TF_ListaTeste>(nullptr, list->query, *form));
    // Showing the list applies the rights to its buttons, so they must be set before this.
    lista->show();
    EXPECT_EQ(lista->B_Altera->caption(), "&Visualiza");
    ui.onModal([](forms::Form& f) {
        EXPECT_FALSE(carga(f).B_Grava->enabled());
        EXPECT_TRUE(carga(f).DBGrid1->readOnly());
        carga(f).B_Sair->click();
    });
    lista->B_Altera->click();
    // The list was opened with show and is not a modal run, so the editor is the one entry.
    EXPECT_EQ(ui.modalRuns(), (std::vector<std::string>{"F_CargaTeste"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DetailGrid2, CaptionsFollowTheLibrarysLanguage) {
    i18n::Dispatcher main(nullptr, "siLangDispatcher_Main");
    i18n::setMainDispatcher(&main);
    main.setActiveLanguage(i18n::english);
    // The base class is created without the descendant, as its own captions and hints are under
    // test.
    std::unique_ptr<TF_DetailGrid2> english(forms::Form::create<TF_DetailGrid2>(nullptr));
    EXPECT_EQ(english->B_Grava->caption(), "&Save");
    EXPECT_EQ(english->B_Sair->hint(), "Close the window");
    // Switched while the window exists, to check that its texts are replaced in place and not just
    // chosen at creation.
    main.setActiveLanguage(i18n::portuguese);
    EXPECT_EQ(english->B_Grava->caption(), "&Grava");
    EXPECT_EQ(english->B_Novo->hint(), "Grava e insere um novo registro");
}

// Draws the load editor on a demo load when ORVEX_SCREENS names a folder.
TEST_F(DetailGrid2, LoadEditorDrawnToPicture) {
    ui.onModal([](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_DetailGrid2_Romaneio.png");
        f.close();
    });
    form->AlteraRegistro(list->query);
    // Changed between the two runs, so the second picture shows the same load in the read-only
    // view.
    rights(1, 0, 1);
    ui.onModal([](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_DetailGrid2_Romaneio_Visualiza.png");
        f.close();
    });
    form->AlteraRegistro(list->query);
}

}  // namespace
}  // namespace framework::test
