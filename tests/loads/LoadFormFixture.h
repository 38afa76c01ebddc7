/*
 * Builds an in-memory demo database, gives the session's user rights in both companies, and drives
 * the load list and the load form on top of it. SetUp leaves the list searched for company 1, and
 * company() repeats that search for another one. open() hands the test's checks to the scripted UI
 * and then clicks the list's own button, so they run while the form is modal. The SQL helpers use
 * the same session as the windows, which lets a test compare what a form shows with what is
 * stored.
 */
#pragma once
// The demo database as user with both companies and the load list open;
// the load form opened on one load.
#include "erp/Packages.h"
#include "erp/demo/DemoData.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal5.h"
#include "integrations/U_IntegracaoMonitoramento.h"
#include "integrations/U_IntegracaoSafeTrace.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_VisualizaMotivoCancelamentoPedido.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/forms/Render.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/Timer.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/oracle/Embedded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace loads::test {

// Lets unique_ptr release a form through Component::destroy instead of a plain delete.
struct Destroy {
    void operator()(forms::Component* c) const { forms::Component::destroy(c); }
};

// The demo database as user with both companies, the load list open on
// today's loads of company 1.
class LoadForm : public testing::Test {
protected:
    void SetUp() override {
        erp::registerPackages();
        session = oracle::openOwner(":memory:");
        erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
        // The database only borrows the session, which the fixture owns, and it needs the handle
        // before the list is created and searched.
        database.setHandle(session.get());
        for (const char* sql :
             {"INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 1)",
              "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 2)",
              "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, "
              "4232, 1, 1, 1)",
              "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;", "BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;"})
            exec(sql);
        list.reset(forms::Form::create<TF_Romaneio>(nullptr));
        // The global points to the same list without owning it; the unique_ptr decides when the
        // form goes.
        F_Romaneio = list.get();
        list->show();
        company(1);
    }
    // The list goes first, while its connection is still there, and the handle is cleared before
    // the session member is destroyed.
    void TearDown() override {
        list.reset();
        database.setHandle(nullptr);
    }

    // Nothing is bound, so values have to be written into the SQL text.
    db::ResultSet exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return session->execute(sql, none);
    }
    // Load 950 of company 2, with its tracking row still pending.
    void cargaRastreada() {
        exec(
            "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, "
            "SEQUENCIAL_TRANSPORTADORA, ID_TIPO_OPERACAO_TRANSP) VALUES (950, 2, TRUNC(SYSDATE) + 0.2, 'A', 11, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.SAFETRACE (ID_SAFETRACE, SEQUENCIAL_ROMANEIO, SITUACAO, DATA_GERACAO) "
            "VALUES (95, 950, 'P', SYSDATE)");
    }
    // Gives the first column of the first row. A query without rows gives an empty string and no
    // failure.
    std::string text(const std::string& sql) {
        auto rs = exec(sql);
        return rs.rows.empty() ? std::string() : db::toText(rs.rows[0][0]);
    }

    db::Query& q() { return list->Q_Romaneio; }
    db::Field& f(const char* name) { return q().fieldByName(name); }
    // Usable only while a load form exists, as inside the callback of open().
    TF_Romaneio_Detalhe& form() { return *F_Romaneio_Detalhe; }

    // The company's loads from four days ago to tomorrow.
    void company(int codigo) {
        list->combo_empresas->setKeyValue(db::Value(std::int64_t(codigo)));
        // The period is counted from the date the first edit holds on entry, with its time cut
        // off: 100.6 gives 96 to 105.
        const double hoje = std::floor(list->AdrockDateTimeEdit1->date().days);
        list->AdrockDateTimeEdit1->setDate({hoje - 4});
        list->AdrockDateTimeEdit2->setDate({hoje + 5});
        list->B_LocalizaClick(nullptr);
    }
    // Opens the form on a load (0: a new one) and runs `inside` while it is shown;
    // then leaves it without saving.
    void open(int numero, const std::function<void(TF_Romaneio_Detalhe&)>& inside) {
        // Registered before the click below, since the click returns only after the form has
        // closed. Holding `inside` by reference is enough for the same reason.
        ui.onModal("F_Romaneio_Detalhe", [&](forms::Form& f) {
            auto& d = dynamic_cast<TF_Romaneio_Detalhe&>(f);
            inside(d);
            // A test may already have saved or cancelled, so only an edit still under way is
            // cancelled.
            if (d.MainTable && d.MainTable->editing()) d.MainTable->cancel();
            f.setModalResult(forms::mrCancel);
        });
        if (numero == 0) {
            list->B_Novo->click();
        } else {
            // The load must be among the rows of the last search, so call company() first for one
            // of company 2. A failed assert leaves open() only, and the calling test goes on.
            ASSERT_TRUE(q().locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(numero))})) << numero;
            list->B_Altera->click();
        }
    }
    // Leaves the edit: the typed text goes to the field, then the exit check runs.
    void typeAndLeave(forms::DBEdit* edit, const std::string& typed) {
        edit->setFocus();
        // With everything selected, typing replaces the old text, and for an empty text a single
        // backspace clears it.
        edit->selectAll();
        if (typed.empty()) forms::testing::pressKey(*edit, forms::keys::backspace);
        else forms::testing::typeText(*edit, typed);
        edit->updateRecord();
        // The focus never moves to another control here, so the exit event is called by hand.
        if (edit->onExit) edit->onExit(edit);
    }
    // The order is fixed, so two results can be compared element by element to see which controls
    // moved.
    std::vector<int> tops(TF_Romaneio_Detalhe& d) {
        return {d.Label35->top(), d.DBEdit7->top(),     d.b_regiao_venda->top(),
                d.DBMemo1->top(), d.GBExpedicao->top(), d.DBText8->top()};
    }

    // Declared first and so destroyed last, after the database and the list that use it.
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
    forms::testing::ScriptedUi ui;
    std::unique_ptr<TF_Romaneio, Destroy> list;
};

}  // namespace loads::test
