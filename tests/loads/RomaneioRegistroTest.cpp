// The load record of the load list: what its update object writes, the
// defaults of a new load, the checks before a load is stored, in their order
// and by freight modality, the refusal to delete a load that still holds
// orders or certificates, and the moves in a load's loading order.
#include "erp/demo/DemoData.h"
#include "integrations/U_ExpedicaoLogin.h"
#include "integrations/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "tests/support/ErpDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace loads::test {
namespace {

using forms::MsgKind;

// Company 1 a meat packer (default modality 1), company 2 a distributor that
// works with several freight documents. Carriers: 10 the company's own fleet
// (its tax number is company 1's, written with punctuation), 11 issues freight
// documents, 12 inactive. Employees 60 active, 61 inactive. Vehicles 10
// active, 11 inactive. Weighings: 1 today, 2 cancelled, 3 ten days old.
// Freight-document orders of carrier 11: 1 open with balance, 2 closed,
// 3 cancelled, 4 used up; 5 belongs to carrier 10.
const char* const kRows[] = {
    "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC) VALUES (1, 'FRIGORIFICO', "
    "'FRIG', '99888777000166')",
    "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC) VALUES (2, 'DISTRIBUIDORA', "
    "'DIST', '11222333000144')",
    "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FRETE_PADRAO, ATIVAR_INTEGRACAO_MULTI_CTE, "
    "PERMITE_PESAGEM_MULT_ROMANEIO, DESABILITAR_PESAGEM_BALANCAO) VALUES (1, 1, 0, 1, 1)",
    "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FRETE_PADRAO, ATIVAR_INTEGRACAO_MULTI_CTE, "
    "PERMITE_PESAGEM_MULT_ROMANEIO) VALUES (2, 0, 1, 1)",
    "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 1)",
    "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 2)",
    "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (1, 'ATIVA', 1)",
    "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (2, 'EMISSORA', 1)",
    "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (3, 'INATIVA', 0)",
    "INSERT INTO ORVEX_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, RAZAO_SOCIAL, CGC) VALUES (10, 1, "
    "'FROTA PROPRIA', '99.888.777/0001-66')",
    "INSERT INTO ORVEX_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, RAZAO_SOCIAL, CGC, "
    "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (11, 2, 'TRANSPORTES CTE', '55444333000122', 1)",
    "INSERT INTO ORVEX_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, RAZAO_SOCIAL, CGC) VALUES (12, 3, "
    "'TRANSPORTES PARADOS', '99888777000166')",
    "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (60, 'ATIVO', 1)",
    "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE) VALUES (61, 'INATIVO', 3)",
    "INSERT INTO ORVEX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, NUMERO_PLACA, ATIVO_INATIVO) VALUES (10, "
    "'TRUCK', "
    "'ABC1D23', 'A')",
    "INSERT INTO ORVEX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, NUMERO_PLACA, ATIVO_INATIVO) VALUES (11, "
    "'VELHO', "
    "'OLD0A00', 'I')",
    "INSERT INTO ORVEX_PEC.PESAGEM (ID_PESAGEM, CODIGO_EMPRESA, CANCELADO, DATA_CRIACAO, TARA) VALUES (1, 1, 0, "
    "SYSDATE, "
    "12000)",
    "INSERT INTO ORVEX_PEC.PESAGEM (ID_PESAGEM, CODIGO_EMPRESA, CANCELADO, DATA_CRIACAO) VALUES (2, 1, 1, SYSDATE)",
    "INSERT INTO ORVEX_PEC.PESAGEM (ID_PESAGEM, CODIGO_EMPRESA, CANCELADO, DATA_CRIACAO) VALUES (3, 1, 0, SYSDATE - "
    "10)",
    "INSERT INTO ORVEX_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, VALOR_TOTAL, VALOR_UTILIZADO) VALUES (1, "
    "2, 'A', 1000, 200)",
    "INSERT INTO ORVEX_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, VALOR_TOTAL, VALOR_UTILIZADO) VALUES (2, "
    "2, 'F', 1000, 0)",
    "INSERT INTO ORVEX_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, VALOR_TOTAL, VALOR_UTILIZADO) VALUES (3, "
    "2, 'C', 1000, 0)",
    "INSERT INTO ORVEX_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, VALOR_TOTAL, VALOR_UTILIZADO) VALUES (4, "
    "2, 'A', 500, 500)",
    "INSERT INTO ORVEX_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, ID_EMITENTE, SITUACAO, VALOR_TOTAL, VALOR_UTILIZADO) VALUES (5, "
    "1, 'A', 500, 0)",
    "INSERT INTO ORVEX_VEN.TIPO_OPERACAO_TRANSP (ID_TIPO_OPERACAO_TRANSP, DESCRICAO) VALUES (1, 'VENDA')",
    // Loads of today: 201 plain, seal stored; 202 holds an order still open in
    // expedition; 204 is master of 205, whose order is open; 206 holds an
    // export order with two containers; 207 holds a certificate only; 208 of company 2.
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA, "
    "NUMERO_LACRE, SITUACAO, LOCAL_EXPEDICAO, CODIGO_MODALIDADE_FRETE) VALUES (201, 1, TRUNC(SYSDATE) + 0.5, 10, "
    "'L-1', 'A', 'L', 1)",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA, SITUACAO, "
    "LOCAL_EXPEDICAO, CODIGO_MODALIDADE_FRETE) VALUES (202, 1, TRUNC(SYSDATE) + 0.5, 10, 'A', 'L', 1)",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA, SITUACAO, "
    "LOCAL_EXPEDICAO, CODIGO_MODALIDADE_FRETE, POSSUI_ROMANEIO_TRANSBORDO, ID_SETOR_ENTREGA) VALUES (204, 1, "
    "TRUNC(SYSDATE) + 0.5, 10, 'A', 'L', 1, 1, 1)",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_ROMANEIO_MESTRE, "
    "TRANSBORDO_CARGA, SITUACAO) VALUES (205, 1, TRUNC(SYSDATE) + 0.5, 204, 1, 'A')",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA, "
    "NUMERO_LACRE, NUMERO_CONTAINER, SITUACAO, LOCAL_EXPEDICAO, CODIGO_MODALIDADE_FRETE) VALUES (206, 1, "
    "TRUNC(SYSDATE) + 0.5, 10, 'DIGITADO', 'VELHO', 'A', 'L', 1)",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO) VALUES (207, 1, "
    "TRUNC(SYSDATE) + 0.5, 'A')",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_TRANSPORTADORA, SITUACAO, "
    "LOCAL_EXPEDICAO, CODIGO_MODALIDADE_FRETE, ID_TIPO_OPERACAO_TRANSP) VALUES (208, 2, TRUNC(SYSDATE) + 0.5, 10, "
    "'A', 'L', 1, 1)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, EXPEDIDO) VALUES (3001, 1, "
    "202, 0)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, EXPEDIDO) VALUES (3002, 1, "
    "202, 1)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, EXPEDIDO) VALUES (3003, 1, "
    "205, 0)",
    "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, EXPEDIDO) VALUES (3004, 1, "
    "206, 1)",
    "INSERT INTO ORVEX_VEN.PARAMETRO_EXPORTACAO (CODIGO_EMPRESA) VALUES (1)",
    "INSERT INTO ORVEX_VEN.CONTAINER (ID_CONTAINER, NUMERO_CONTAINER, LACRE, LACRE_SIF, SEQUENCIAL_PEDIDO) VALUES (2, "
    "'MSCU7654321', 'AG-2', 'SIF-2', 3004)",
    "INSERT INTO ORVEX_VEN.CONTAINER (ID_CONTAINER, NUMERO_CONTAINER, LACRE, LACRE_SIF, SEQUENCIAL_PEDIDO) VALUES (1, "
    "'MSCU1234567', 'AG-1', 'SIF-1', 3004)",
    "INSERT INTO ORVEX_VEN.ROMANEIO_CERTIFICADO (ID_ROMANEIO_CERTIFICADO, SEQUENCIAL_ROMANEIO) VALUES (1, 207)",
    "INSERT INTO ORVEX_VEN.ROMANEIO_CERTIFICADO (ID_ROMANEIO_CERTIFICADO, SEQUENCIAL_ROMANEIO) VALUES (2, 207)",
};

// Lets a unique_ptr own a form while releasing it through Component::destroy, which takes the
// place of the default delete.
struct Destroy {
    void operator()(forms::Component* c) const { forms::Component::destroy(c); }
};

// Opens the load list over an ErpDatabase filled with kRows. Tests put a record of the list's
// query into insert or edit state, change fields, and then post it. They judge the outcome by the
// Abort raised and by the messages the scripted UI collected. The detail form is reached through
// its global pointer, and the list is owned by the fixture.
class LoadRecordFixture : public testsupport::ErpDatabase {
protected:
    // The order counts: the base opens the session, the rows go in, company 1 becomes the current
    // one, and only then is the list created and shown, so that its first query already finds the
    // loads of company 1.
    void SetUp() override {
        ErpDatabase::SetUp();
        for (const char* sql : kRows) exec(sql);
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        // The form has no owner component, so the unique_ptr alone releases it; F_Romaneio below
        // is a borrowed pointer to the same object.
        list.reset(forms::Form::create<TF_Romaneio>(nullptr));
        F_Romaneio = list.get();
        list->show();
        // The branch decides the wording of the release box, which the refusals of a release
        // repeat. Tests that need the other branch call this again.
        detalhe().ConfiguraLiberacao("FRIG");
    }
    void TearDown() override {
        // The form is destroyed while the base's database is still there, since its query works on
        // it.
        list.reset();
        ErpDatabase::TearDown();
    }

    // Runs a statement without bound parameters, straight on the session and past the list's
    // query. Rows changed this way reach the list only after it searches again.
    db::ResultSet exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return session->execute(sql, none);
    }
    // For statements that give one single value. A NULL comes back as an empty text, which is how
    // the tests check that a column was left unset.
    std::string text(const std::string& sql) { return db::toText(onlyValue(exec(sql), sql)); }

public:
    // These accessors are public because the lambdas in the test cases call them through a
    // LoadRecord reference. A derived test class may not use protected members through a reference
    // to its base.
    db::Query& q() { return list->Q_Romaneio; }
    db::Field& f(const char* name) { return q().fieldByName(name); }
    TF_Romaneio_Detalhe& detalhe() { return *F_Romaneio_Detalhe; }

protected:
    // The load must be in the list's current result, so a test that needs another company or
    // freshly updated rows clicks search first. A failed ASSERT here leaves only this helper, with
    // the query not put into edit state; the calling test goes on.
    void editLoad(int numero) {
        ASSERT_TRUE(q().locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(numero))}));
        q().edit();
    }
    // A new load of company 1 that passes every check.
    void newValidLoad() {
        // Inserting fires the defaults and draws the load's number, so the fields below are set on
        // top of them.
        q().insert();
        // Keeps a date the new record already has; otherwise 46000.5 is used, which is noon of
        // 09/12/2025 counted in days.
        f("DATA").setAsDateTime(f("DATA").isNull() ? db::DateTime{46000.5} : f("DATA").asDateTime());
        // Carrier 10 is active and does not issue freight documents, so no freight-document order
        // has to be given.
        f("SEQUENCIAL_TRANSPORTADORA").setAsInteger(10);
        f("RAZAO_SOCIAL_TRANSPORTADORA").setAsString("FROTA PROPRIA");
        f("CODIGO_MOTORISTA").setAsInteger(60);
        f("MOTORISTA_NOME").setAsString("ATIVO");
        f("CODIGO_VEICULO").setAsInteger(10);
        f("PLACA_VEICULO").setAsString("ABC1D23");
        f("UF_PLACA").setAsString("PR");
        // Weighing 1 is dated today and not cancelled, so it passes both the limit of three days
        // and the check for cancelled weighings.
        f("ID_PESAGEM").setAsInteger(1);
    }
    // Posts, answering the refusal's message when there is one; whether it was refused.
    bool refused() {
        // The answer is queued before the post because the message box opens inside it. Use this
        // only where a message is expected; the silent variant queues nothing.
        ui.answer(forms::mrOk);
        return refusedSilently();
    }
    // Queues no answer itself: either no message is expected or the caller has scripted the
    // answers beforehand. Only db::Abort counts as a refusal; a different exception, such as a
    // DatabaseError, passes through to the test.
    bool refusedSilently() {
        try {
            q().post();
        } catch (const db::Abort&) {
            // Checked at each refusal, because several tests correct a field afterwards and post
            // the same record again without a new edit.
            EXPECT_TRUE(q().editing()) << "a refusal leaves the record being edited";
            return true;
        }
        return false;
    }
    // Copies the texts of the messages shown since the test began, oldest first, so that a whole
    // sequence can be compared at once.
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& m : ui.messages()) result.push_back(m.text);
        return result;
    }
    // Scripts the customer consultation to end with these results.
    void consultation(bool bloqueado, double naoConsultados, const std::string& sMsg = {}) {
        // The handler runs later, when the window is opened during a post, so the results are
        // captured by value. It needs this only to note what the window was given.
        ui.onModal("F_ExpedicaoNovoConsultaClienteSefaz", [=, this](forms::Form& form) {
            auto& janela = dynamic_cast<TF_ExpedicaoNovoConsultaClienteSefaz&>(form);
            // Load and owner are noted here because the window no longer exists when the post has
            // returned.
            consultedLoad = janela.romaneioConsulta;
            consultationOwner = janela.owner();
            janela.bloqueado = bloqueado;
            janela.qtdeNaoConsultado = naoConsultados;
            janela.sMsg = sMsg;
            // Gives the modal run its result, so the code that opened the window goes on to read
            // the three fields set above.
            janela.setModalResult(forms::mrOk);
        });
    }
    // The window is owned by the list, so one that was not released would still be found among the
    // list's components. Zero after a post means that it was freed, also when the post failed.
    int consultationWindows() const {
        int n = 0;
        for (const forms::Component* c : list->components())
            n += dynamic_cast<const TF_ExpedicaoNovoConsultaClienteSefaz*>(c) != nullptr;
        return n;
    }

    // Declared before the list, so it exists before the form is created and is destroyed after it.
    // Its messages pile up over the whole test, which is why the tests compare totals or take a
    // size beforehand.
    forms::testing::ScriptedUi ui;
    std::unique_ptr<TF_Romaneio, Destroy> list;
    // Stays 0 until a scripted consultation has run.
    double consultedLoad = 0;
    forms::Component* consultationOwner = nullptr;
};

using LoadRecord = LoadRecordFixture;

TEST_F(LoadRecord, NewLoadGetsItsDefaultsAndANumberThatCancellingLoses) {
    // Both release marks start at 1 so that the zeros expected below can only come from the insert
    // resetting them.
    list->LiberadoNew = 1;
    list->LiberadoOld = 1;
    q().insert();
    EXPECT_EQ(f("CODIGO_EMPRESA").asInteger(), 1);
    // Modality 1 is not a fixed default: it is FRETE_PADRAO of company 1 in kRows. The same insert
    // without that parameter row gives 0 further down.
    const std::pair<const char*, const char*> defaults[] = {
        {"EXPORTACAO", "0"},
        {"TIPO_TRANSPORTE", "PR"},
        {"EXPEDIDO", "0"},
        {"LIBERADO", "0"},
        {"VALOR_FRETE", "0"},
        {"LOCAL_EXPEDICAO", "L"},
        {"SITUACAO", "A"},
        {"POSSUI_ROMANEIO_TRANSBORDO", "0"},
        {"CODIGO_MODALIDADE_FRETE", "1"},
    };
    for (const auto& [campo, valor] : defaults) EXPECT_EQ(f(campo).asString(), valor) << campo;
    EXPECT_EQ(list->LiberadoNew, 0);
    EXPECT_EQ(list->LiberadoOld, 0);
    // The number is already there before anything is posted, so it is taken at insert time and not
    // when the load is stored.
    const auto primeiro = f("SEQUENCIAL_ROMANEIO").asInteger();
    EXPECT_GT(primeiro, 0);
    q().cancel();

    // Without the company's parameters the modality is 0; the cancelled number is gone.
    exec("DELETE FROM ORVEX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    q().insert();
    EXPECT_EQ(f("CODIGO_MODALIDADE_FRETE").asString(), "0");
    // Cancelling does not give the number back: if the first insert drew n, the second gets n + 1.
    // Gaps in the load numbers are therefore normal.
    EXPECT_EQ(f("SEQUENCIAL_ROMANEIO").asInteger(), primeiro + 1);
    q().cancel();
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(LoadRecord, UpdateObjectInsertsModifiesAndDeletesTheRecord) {
    const std::string insert = list->Upd_Romaneio.insertSql().text();
    const std::string modify = list->Upd_Romaneio.modifySql().text();
    // The same marker has to be present in all three statements of the update object.
    for (const std::string& sql : {insert, modify, list->Upd_Romaneio.deleteSql().text()}) {
        EXPECT_NE(sql.find("/*PRG # 4232*/"), std::string::npos) << sql;
    }
    // The key in the WHERE clause is the value before the edit, so the statement finds the stored
    // row whatever the edited record holds.
    EXPECT_NE(modify.find("WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"), std::string::npos);
    EXPECT_NE(insert.find("NVL(:LIBERADO, 0)"), std::string::npos);
    // The insert leaves out the container and the agency seal, while the modify statement carries
    // the agency seal. A value typed into one of the two on a new load is therefore not stored
    // with it.
    EXPECT_EQ(insert.find("NUMERO_CONTAINER"), std::string::npos);
    EXPECT_EQ(insert.find("NUMERO_LACRE_AGENCIA"), std::string::npos);
    EXPECT_NE(modify.find("NUMERO_LACRE_AGENCIA = :NUMERO_LACRE_AGENCIA"), std::string::npos);

    newValidLoad();
    const std::string numero = f("SEQUENCIAL_ROMANEIO").asString();
    // Both fields are cleared after the defaults were set, so the zeros read back below cannot be
    // those defaults.
    f("LIBERADO").clear();
    f("EXPEDIDO").clear();
    f("OBSERVACOES").setAsString("CARGA NOVA");
    f("HORARIO_SAIDA").setAsString("08:30");
    f("NUMERO_CONTAINER").setAsString("NAO GRAVA");
    // The three calls belong together in this order: post accepts the record in the dataset,
    // applyUpdates sends it through the update object, commitUpdates ends the batch. The SELECTs
    // read the table itself and so must come after them.
    q().post();
    q().applyUpdates();
    q().commitUpdates();
    const std::string where = " FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + numero;
    // The columns are joined into one text with slashes because the helper takes a single value.
    // The first two parts are LIBERADO and EXPEDIDO.
    EXPECT_EQ(text("SELECT LIBERADO || '/' || EXPEDIDO || '/' || OBSERVACOES || '/' || HORARIO_SAIDA || '/' || "
                   "TIPO_TRANSPORTE || '/' || CODIGO_MODALIDADE_FRETE" +
                   where),
              "0/0/CARGA NOVA/08:30/PR/1");
    EXPECT_EQ(text("SELECT NUMERO_CONTAINER" + where), "");

    // Modify by the old key: the edited record keeps its number.
    ASSERT_TRUE(q().locate("SEQUENCIAL_ROMANEIO", {f("SEQUENCIAL_ROMANEIO").value()}));
    q().edit();
    f("OBSERVACOES").setAsString("ALTERADA");
    // Only OBSERVACOES is read back below. Saving an edit takes the agency seal from the container
    // of the load's order, and this load has no order.
    f("NUMERO_LACRE_AGENCIA").setAsString("AG-9");
    q().post();
    q().applyUpdates();
    q().commitUpdates();
    EXPECT_EQ(text("SELECT OBSERVACOES" + where), "ALTERADA");

    q().deleteRecord();
    q().applyUpdates();
    q().commitUpdates();
    EXPECT_EQ(text("SELECT COUNT(*)" + where), "0");
    // The seven loads of kRows are 201, 202 and 204 to 208.
    EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"), "7") << "only that load went";
}

// Each case breaks one check of an otherwise valid new load: the checks of the
// freight modalities 2 and 9 are 13, 14, 16 to 19 only.
TEST_F(LoadRecord, WhichChecksRunForEachFreightModality) {
    struct Case {
        // Number of the check, used only to label a failure.
        const char* check;
        // Applied last, after the valid values and the modality, so that it overrides them.
        std::function<void(LoadRecord&)> quebra;
        const char* texto;  // start of the refusal
        bool todas;  // also for modalities 2 and 9
        const char* textoComFrete = nullptr;  // when an earlier freight check refuses first
    };
    const Case cases[] = {
        {"2", [](LoadRecord& t) { t.f("SEQUENCIAL_TRANSPORTADORA").setAsInteger(11); },
         "Atenção! A Transportadora informada está parametrizada", false},
        {"3", [](LoadRecord& t) { t.f("ID_CTE_PEDIDO").setAsInteger(99); }, "Atenção! Pedido CT-e não cadastrado.",
         false},
        {"4", [](LoadRecord& t) { t.f("LOCAL_EXPEDICAO").setAsString("A"); },
         "Atenção: Para Local de Expedição Armazem", false},
        {"5", [](LoadRecord& t) { t.f("POSSUI_ROMANEIO_TRANSBORDO").setAsInteger(1); },
         "Atenção: Para Romaneio que possui Transbordo", false},
        {"6", [](LoadRecord& t) { t.f("UF_PLACA").setAsString("  "); },
         "Atenção: Para Romaneio que possui Placa Veículo", false},
        {"8", [](LoadRecord& t) { t.f("ID_PESAGEM").setAsInteger(3); }, "A Pesagem informada foi criada a mais de 3",
         false},
        {"9", [](LoadRecord& t) { t.f("SEQUENCIAL_TRANSPORTADORA").setAsInteger(12); },
         "Atenção! Essa Transportadora encontra-se inativada", false},
        {"10", [](LoadRecord& t) { t.f("CODIGO_MOTORISTA").setAsInteger(61); },
         "Atenção! Esse Motorista encontra-se inativado", false},
        {"11",
         [](LoadRecord& t) {
             // Employee 61 belongs to entity 3, which is inactive; the person is judged by the
             // entity's ATIVA flag, as the employee row has none of its own.
             t.f("CODIGO_ENTREGADOR").setAsInteger(61);
             t.f("ENTREGADOR_NOME").setAsString("INATIVO");
         },
         "Atenção! Esse Entregador 1 encontra-se inativado", false},
        {"12",
         [](LoadRecord& t) {
             t.f("CODIGO_ENTREGADOR2").setAsInteger(61);
             t.f("ENTREGADOR_NOME2").setAsString("INATIVO");
         },
         "Atenção! Esse Entregador 2 encontra-se inativado", false},
        {"13 unknown", [](LoadRecord& t) { t.f("CODIGO_VEICULO").setAsInteger(99); },
         "Atenção! Veículo não localizado. Verifique!", true},
        {"13 inactive", [](LoadRecord& t) { t.f("CODIGO_VEICULO").setAsInteger(11); },
         "Atenção! Veículo encontra-se Inativo no sistema. Verifique!", true},
        {"14", [](LoadRecord& t) { t.f("ID_PESAGEM").setAsInteger(2); },
         "Atenção! Pesagem Informada não encontrada, ou cancelada no Sistema!", true, "Esta Pesagem está cancelada!"},
        {"15", [](LoadRecord& t) { t.f("SEQUENCIAL_TRANSPORTADORA").clear(); },
         "Atenção! Transportadora não informada, verifique!", false},
        {"16", [](LoadRecord& t) { t.f("DATA").clear(); }, "Atenção! Data não informada, verifique!", true},
        {"19",
         [](LoadRecord& t) {
             // Company 2 has ATIVAR_INTEGRACAO_MULTI_CTE set to 1, which makes the operation type
             // mandatory. The case gives 0 and not an empty field, so it also pins down that 0
             // counts as not informed.
             t.f("CODIGO_EMPRESA").setAsInteger(2);
             t.f("ID_TIPO_OPERACAO_TRANSP").setAsInteger(0);
         },
         "Operação não permitida! É obrigatório informar o Tipo Operação.", true},
    };
    for (const Case& c : cases) {
        for (int modalidade : {0, 1, 2, 9}) {
            SCOPED_TRACE(std::string("check ") + c.check + ", modality " + std::to_string(modalidade));
            // Messages are not cleared between the rounds, so each round compares with the count
            // it started from.
            const auto antes = ui.messages().size();
            newValidLoad();
            f("CODIGO_MODALIDADE_FRETE").setAsInteger(modalidade);
            c.quebra(*this);
            // Example: case 4 has todas false, so it is refused under 0 and 1 and passes under 2
            // and 9; case 16 is refused under all four.
            const bool aplica = c.todas || (modalidade != 2 && modalidade != 9);
            // An answer is queued only when a refusal is expected. An unexpected message in the
            // other branch thus meets no scripted answer from this round.
            EXPECT_EQ(aplica ? refused() : refusedSilently(), aplica);
            if (aplica) {
                ASSERT_EQ(ui.messages().size(), antes + 1);
                const bool frete = modalidade != 2 && modalidade != 9;
                // Case 14 shows the difference: with the cancelled weighing 2, modalities 0 and 1
                // stop at the earlier freight check, while 2 and 9 skip that one and get the
                // later, general text.
                const char* texto = frete && c.textoComFrete ? c.textoComFrete : c.texto;
                // rfind with position 0 can only match at the beginning, so this tests that the
                // message starts with the text.
                EXPECT_EQ(ui.lastMessage().text.rfind(texto, 0), 0u) << ui.lastMessage().text;
            } else {
                EXPECT_EQ(ui.messages().size(), antes);
            }
            // Drops a refused record so that the next round can insert again. Records that passed
            // were posted but not applied, hence the unchanged row count at the end.
            q().cancel();
        }
    }
    EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"), "7") << "nothing was stored";
}

// For a new load of modality 9 the age of the weighing is not checked, as case 8 above shows. This
// test covers the other path: on a stored load, a weighing that was changed is validated even
// under that modality.
TEST_F(LoadRecord, AChangedWeighingIsValidatedForEveryModalityAndARemovedOneIsNot) {
    exec("UPDATE ORVEX_VEN.ROMANEIO SET ID_PESAGEM = 1, CODIGO_MODALIDADE_FRETE = 9 WHERE SEQUENCIAL_ROMANEIO = 201");
    // Searches again, so that the query sees the weighing and the modality just written past it.
    list->B_LocalizaClick(nullptr);
    editLoad(201);
    // Weighing 3 is ten days old and exceeds the limit of three days.
    f("ID_PESAGEM").setAsInteger(3);
    EXPECT_TRUE(refused());
    EXPECT_EQ(ui.lastMessage().text.rfind("A Pesagem informada foi criada a mais de 3 dias", 0), 0u);
    EXPECT_EQ(ui.lastMessage().kind, MsgKind::warning);
    // The refused record is still being edited, so taking the weighing out and posting again is
    // enough.
    f("ID_PESAGEM").clear();
    EXPECT_FALSE(refusedSilently());
    // The load now has no weighing, and this edit leaves it so; an unchanged weighing is not
    // validated.
    editLoad(201);
    f("OBSERVACOES").setAsString("MESMA PESAGEM");
    EXPECT_FALSE(refusedSilently());
    EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(LoadRecord, SealOnlyOnceEveryOrderLeftExpedition) {
    // The detail form has to be visible because the test also checks which of its controls
    // received the focus.
    detalhe().show();
    // Load 202 holds order 3001, still open, beside 3002, which is done: one open order is enough
    // to refuse. Load 204 has no order itself, but load 205 names it as master and holds the open
    // order 3003.
    for (int numero : {202, 204}) {  // an order of its own, an order of its transshipment load
        SCOPED_TRACE(numero);
        editLoad(numero);
        f("NUMERO_LACRE").setAsString("LACRE-9");
        EXPECT_TRUE(refused());
        const auto& m = ui.lastMessage();
        EXPECT_EQ(m.caption, ".:: Advertência ::.");
        EXPECT_EQ(m.kind, MsgKind::warning);
        EXPECT_EQ(m.text,
                  "Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não foram encerrados "
                  "na Expedição. Por favor, verifique!");
        // The refusal changes the record: the seal is gone while the edit goes on, so the user has
        // to type it again.
        EXPECT_TRUE(f("NUMERO_LACRE").isNull()) << "the seal is emptied";
        EXPECT_EQ(detalhe().activeControl(), detalhe().DBEdit9);
        q().cancel();
    }
    EXPECT_EQ(ui.messages().size(), 2u);

    // A seal already stored is not checked again; an edit without a seal is not checked.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 201 WHERE SEQUENCIAL_PEDIDO = 3002");
    exec("UPDATE ORVEX_VEN.PEDIDO SET EXPEDIDO = 0 WHERE SEQUENCIAL_PEDIDO = 3002");
    editLoad(201);
    f("NUMERO_LACRE").setAsString("L-2");
    EXPECT_FALSE(refusedSilently());
    editLoad(202);
    f("OBSERVACOES").setAsString("SEM LACRE");
    EXPECT_FALSE(refusedSilently());
    EXPECT_EQ(ui.messages().size(), 2u);
}

// Each order in the table fails at a different step of the check: missing, unknown, other issuer,
// closed, cancelled, no balance. Besides the text, the kind of message is compared, since it is
// not the same for all of them, and the focus must land on the order edit.
TEST_F(LoadRecord, FreightDocumentOrderIsCheckedInOrder) {
    detalhe().show();
    struct Case {
        int transportadora;
        const char* pedido;
        const char* texto;
        MsgKind tipo;
    };
    // The issuer is compared by entity: order 5 has issuer 1, while carrier 11 belongs to entity
    // 2. The balance is total less used: 500 - 500 = 0 for order 4, which is refused, and 1000 -
    // 200 = 800 for order 1, which passes below.
    const Case cases[] = {
        {11, nullptr,
         "Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de Transporte.\nÉ necessário "
         "informar o Pedido CT-e. ",
         MsgKind::information},
        {11, "99", "Atenção! Pedido CT-e não cadastrado.", MsgKind::information},
        {11, "5", "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.", MsgKind::confirmation},
        {11, "2", "Atenção! O Pedido CT-e informado já está Fechado.", MsgKind::confirmation},
        {11, "3", "Atenção! O Pedido CT-e informado foi Cancelado.", MsgKind::confirmation},
        {11, "4", "Atenção! O Saldo do Pedido CT-e deve ser maior que zero.", MsgKind::information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texto);
        editLoad(201);
        f("SEQUENCIAL_TRANSPORTADORA").setAsInteger(c.transportadora);
        // Setting the field in code does not leave the carrier edit, so its exit handler is called
        // by hand. It must run before the post, because the visibility of the order edit decides
        // whether an order is demanded.
        detalhe().DBEdit2Exit(detalhe().DBEdit2);  // the carrier's freight-document controls
        // A null pedido leaves the order unset, which is the first case.
        if (c.pedido) f("ID_CTE_PEDIDO").setAsString(c.pedido);
        EXPECT_TRUE(refused());
        EXPECT_EQ(ui.lastMessage().text, c.texto);
        EXPECT_EQ(ui.lastMessage().kind, c.tipo);
        EXPECT_EQ(ui.lastMessage().buttons, forms::MsgButtons{forms::MsgButton::ok});
        EXPECT_EQ(detalhe().activeControl(), detalhe().edtPedidoCTe);
        q().cancel();
    }
    // An open order with balance passes; a hidden order edit asks for none.
    editLoad(201);
    f("SEQUENCIAL_TRANSPORTADORA").setAsInteger(11);
    f("ID_CTE_PEDIDO").setAsInteger(1);
    EXPECT_FALSE(refusedSilently());
    // Load 201 kept carrier 11 from the save just before, so only the hidden edit explains why the
    // empty order is accepted now.
    detalhe().edtPedidoCTe->setVisible(false);
    editLoad(201);
    f("ID_CTE_PEDIDO").clear();
    EXPECT_FALSE(refusedSilently());
    EXPECT_EQ(ui.messages().size(), std::size(cases));
}

// Carrier 11 has GERAR_CONHECIMENTO_TRANSPORTE set to 1 and a tax number that is not one of the
// two companies'. Carrier 10's number equals company 1's once dots, slash and dash are left out.
TEST_F(LoadRecord, CarriersIssuingFreightDocuments) {
    EXPECT_FALSE(list->TransportadoraEmiteCTe(10)) << "a company's own tax number, punctuated";
    EXPECT_TRUE(list->TransportadoraEmiteCTe(11));
    EXPECT_FALSE(list->TransportadoraEmiteCTe(99)) << "unknown carrier";
}

// Goes through the outcomes of the consultation in turn: blocked customers, orders that could not
// be consulted with the question answered No, then Yes without the right, then Yes with it. The
// release marks set in the loop stay in force for the later steps.
TEST_F(LoadRecord, ReleasingConsultsTheCustomersOfALoadWithOrders) {
    // Blocked customers refuse with the release box's caption, by branch.
    for (const char* ramo : {"FRIG", "DIST"}) {
        detalhe().ConfiguraLiberacao(ramo);
        // Old 0 and new 1 stand for a release box that was just turned on, the only combination
        // that starts the consultation.
        list->LiberadoOld = 0;
        list->LiberadoNew = 1;
        // The text handed back by the window is appended to the refusal as it is, carriage return
        // included.
        consultation(true, 0, "100\r101");
        editLoad(202);
        EXPECT_TRUE(refused());
        EXPECT_EQ(consultedLoad, 202);
        EXPECT_EQ(consultationOwner, list.get());
        EXPECT_EQ(ui.lastMessage().kind, MsgKind::error);
        EXPECT_EQ(ui.lastMessage().text,
                  std::string("OPERAÇÃO NÃO PERMITIDA! Não é possível ") +
                      (std::string(ramo) == "FRIG" ? "Liberar para a Expedição" : "Liberar para o Faturamento") +
                      ". O Romaneio possui Cliente(s) Bloqueado(s). \n100\r101");
        EXPECT_EQ(consultationWindows(), 0) << "the window is released";
        q().cancel();
    }
    // Switching the branch changed the wording only; the box still writes the same field.
    EXPECT_EQ(detalhe().DBCheckBox2->dataField(), "LIBERADO");

    // Orders not consulted: No refuses; Yes needs the right to release them.
    consultation(false, 2);
    // No is the refusal itself, so no second message follows and one answer is enough.
    ui.answer(forms::mrNo);
    editLoad(202);
    EXPECT_TRUE(refusedSilently());
    consultation(false, 2);
    // Answers are consumed in the order they are queued: Yes for the question, OK for the message
    // about the missing right. The record is still in edit from the step before, so it is only
    // posted again.
    ui.answer(forms::mrYes);
    ui.answer(forms::mrOk);
    EXPECT_TRUE(refusedSilently());
    const std::vector<std::string> esperado = {
        "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?",
        "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?",
        "Usuário sem permissão para Liberar Romaneio"};
    const std::vector<std::string> mostrados = texts();
    // Guards the step back by three from the end below, which would be undefined on a shorter
    // list.
    ASSERT_GE(mostrados.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(mostrados.end() - 3, mostrados.end()), esperado);
    // The last but one message is the question; it must offer Yes and No, whereas the refusal
    // after it is only acknowledged.
    EXPECT_EQ(ui.messages()[ui.messages().size() - 2].buttons,
              (forms::MsgButtons{forms::MsgButton::yes, forms::MsgButton::no}));

    // Ties an employee to the database user and gives him the right through
    // LIBERA_PEDIDO_SEM_SINTEGRA. No employee of kRows has a user name, which is why the step
    // before was refused.
    exec(
        "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA) VALUES (62, USER, "
        "1)");
    const std::string usuario = text("SELECT USER FROM DUAL");
    consultation(false, 1);
    ui.answer(forms::mrYes);
    // Stands in for a successful login: the form must carry the user's name, report Conectou and
    // end with OK. The name is captured by value because the handler runs during the post.
    ui.onModal("F_ExpedicaoLogin", [usuario](forms::Form& form) {
        auto& login = dynamic_cast<TF_ExpedicaoLogin&>(form);
        login.Usuario->setText(usuario);
        login.Conectou = true;
        login.setModalResult(forms::mrOk);
    });
    EXPECT_FALSE(refusedSilently());
    q().cancel();
    EXPECT_EQ(consultationWindows(), 0);
}

// Takes away one condition at a time: first the box was already on, then the load has no orders.
// Neither may open a window.
TEST_F(LoadRecord, TheConsultationRunsOnlyWhenTheReleaseBoxIsTurnedOnForALoadWithOrders) {
    // A lambda and not a stored number, so that it counts the modal windows at the moment it is
    // called.
    const auto runs = [this] { return ui.modalRuns().size(); };
    list->LiberadoOld = 1;
    list->LiberadoNew = 1;
    editLoad(202);
    EXPECT_FALSE(refusedSilently());
    list->LiberadoOld = 0;
    editLoad(201);  // no orders
    EXPECT_FALSE(refusedSilently());
    EXPECT_EQ(runs(), 0u);

    // A failure inside the window reaches the caller; nothing is posted.
    ui.onModal("F_ExpedicaoNovoConsultaClienteSefaz",
               [](forms::Form&) { throw db::DatabaseError("ORA-12541: TNS:no listener", -12541); });
    editLoad(202);
    f("OBSERVACOES").setAsString("NAO GRAVA");
    // The error must arrive as it is and not turned into an Abort, which callers would take for an
    // ordinary refusal.
    EXPECT_THROW(q().post(), db::DatabaseError);
    EXPECT_TRUE(q().editing());
    // The window must also be released on the way out of an exception.
    EXPECT_EQ(consultationWindows(), 0);
    q().cancel();
}

TEST_F(LoadRecord, EditingTakesTheContainerAndAsksAboutAChangedDate) {
    // Order 3004 of this load has two containers. kRows inserts number 2 before number 1, and the
    // test expects the values of number 1, so the lower ID wins and not the row stored first.
    editLoad(206);
    f("NUMERO_LACRE_AGENCIA").setAsString("DIGITADO");
    EXPECT_FALSE(refusedSilently());
    EXPECT_EQ(f("NUMERO_CONTAINER").asString(), "MSCU1234567");
    // LACRE of the container becomes the agency seal and LACRE_SIF the load's own seal. Both
    // replace DIGITADO, one typed just now, the other stored before.
    EXPECT_EQ(f("NUMERO_LACRE_AGENCIA").asString(), "AG-1");
    EXPECT_EQ(f("NUMERO_LACRE").asString(), "SIF-1") << "the seal is always overwritten";
    // Load 201 has no order and so no container. Typed values for container and agency seal are
    // emptied, but the load's own seal stays as it was.
    editLoad(201);
    f("NUMERO_CONTAINER").setAsString("SEM PEDIDO");
    f("NUMERO_LACRE_AGENCIA").setAsString("SEM PEDIDO");
    EXPECT_FALSE(refusedSilently());
    EXPECT_TRUE(f("NUMERO_CONTAINER").isNull());
    EXPECT_TRUE(f("NUMERO_LACRE_AGENCIA").isNull());
    EXPECT_EQ(f("NUMERO_LACRE").asString(), "L-1");
    EXPECT_TRUE(ui.messages().empty());

    editLoad(201);
    // Taken before the change, because the question quotes the old date in the field's own format.
    const std::string antes = f("DATA").asString();
    // Day number 46000 is 09/12/2025, the date expected in the question.
    f("DATA").setAsDateTime(db::DateTime{46000});
    ui.answer(forms::mrNo);
    EXPECT_TRUE(refusedSilently());
    EXPECT_EQ(ui.lastMessage().text,
              "A Data do Romaneio Foi Alterada de: " + antes + " para 09/12/2025 deseja Continuar?");
    EXPECT_EQ(ui.lastMessage().kind, MsgKind::information);
    // The changed date is still in the record after No, so posting again asks once more; this time
    // Yes lets it through.
    ui.answer(forms::mrYes);
    EXPECT_FALSE(refusedSilently());
    EXPECT_EQ(ui.messages().size(), 2u);

    newValidLoad();  // inserting never asks
    EXPECT_FALSE(refusedSilently());
    EXPECT_EQ(ui.messages().size(), 2u);
}

TEST_F(LoadRecord, OperationTypeAndTimes) {
    // Load 208 belongs to company 2 and is not in the list until the company is switched and the
    // search repeated.
    list->combo_empresas->setKeyValue(db::Value(std::int64_t(2)));
    list->B_LocalizaClick(nullptr);
    editLoad(208);  // company 2 works with several freight documents
    f("ID_TIPO_OPERACAO_TRANSP").clear();
    f("DATA").setAsDateTime(db::DateTime{46000});
    // Queued ahead of the OK that refused() adds, because the date question comes before the check
    // of the operation type.
    ui.answer(forms::mrYes);
    EXPECT_TRUE(refused());
    // The messages of the refused save, in order.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "A Data do Romaneio Foi Alterada de: " + db::toText(f("DATA").oldValue()) +
                               " para 09/12/2025 deseja Continuar?",
                           "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique."}));
    f("ID_TIPO_OPERACAO_TRANSP").setAsInteger(1);
    // The date still differs from the stored one, so this second save asks about it again and
    // needs its own answer.
    ui.answer(forms::mrYes);
    EXPECT_FALSE(refusedSilently());
    EXPECT_EQ(f("ID_TIPO_OPERACAO_TRANSP").asInteger(), 1);

    list->combo_empresas->setKeyValue(db::Value(std::int64_t(1)));
    list->B_LocalizaClick(nullptr);
    // ATIVAR_INTEGRACAO_MULTI_CTE is 0 for company 1, so the type set below is removed on saving
    // without a message.
    editLoad(201);  // company 1 does not: any type is erased
    f("ID_TIPO_OPERACAO_TRANSP").setAsInteger(1);
    // A lone 0, also with blanks around it, means that no time was given and is stored as NULL. A
    // real time such as 07:00 is kept.
    f("HORARIO_SAIDA").setAsString(" 0 ");
    f("HORARIO_SAIDA_REMESSA").setAsString("07:00");
    EXPECT_FALSE(refusedSilently());
    EXPECT_TRUE(f("ID_TIPO_OPERACAO_TRANSP").isNull());
    EXPECT_TRUE(f("HORARIO_SAIDA").isNull());
    EXPECT_EQ(f("HORARIO_SAIDA_REMESSA").asString(), "07:00");
    editLoad(201);
    f("HORARIO_SAIDA_REMESSA").setAsString("0");
    EXPECT_FALSE(refusedSilently());
    EXPECT_TRUE(f("HORARIO_SAIDA_REMESSA").isNull());
}

TEST_F(LoadRecord, DeletingALoadThatHoldsOrdersOrCertificatesIsRefused) {
    struct Case {
        int numero;
        const char* texto;
    };
    // The numbers in the texts are counts from kRows: orders 3001 and 3002 in load 202, whether
    // expedited or not, and two certificates on load 207, which has no orders.
    const Case cases[] = {
        {202,
         "Este romaneio possui 2 pedidos relacionados em sua carga!\nRemova esses pedidos da carga para excluir "
         "o romaneio."},
        {207,
         "Este romaneio possui 2 certificados sanitários relacionados!\nRemova esses certificados sanitários "
         "para excluir o romaneio."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(q().locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(c.numero))}));
        ui.answer(forms::mrOk);
        // The refusal is raised as an Abort before the record leaves the dataset.
        EXPECT_THROW(q().deleteRecord(), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, c.texto);
        EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
        EXPECT_EQ(ui.lastMessage().kind, MsgKind::warning);
    }
    // Applies whatever is pending: had a refused deletion been queued all the same, the count
    // below would show it.
    q().applyUpdates();
    EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO IN (202, 207)"), "2");

    // Load 201 has neither orders nor certificates and goes without a message, so the total stays
    // at the two refusals.
    ASSERT_TRUE(q().locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(201))}));
    q().deleteRecord();
    q().applyUpdates();
    EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 201"), "0");
    EXPECT_EQ(ui.messages().size(), 2u);
}

// Over the demo database every group of checks can be met from the workbench;
// the load form is drawn when ORVEX_SCREENS names a folder.
TEST(LoadRecordDemo, DemoLoadsMeetTheChecks) {
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
    db::Database database{"Data_Base"};
    // The database only borrows the session; the handle is taken away again at the end of the
    // test.
    database.setHandle(session.get());
    std::vector<db::BoundParam> none;
    for (const char* sql : {"INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 1)",
                            "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 2)",
                            "BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;"})
        session->execute(sql, none);
    forms::testing::ScriptedUi ui;
    std::unique_ptr<TF_Romaneio, Destroy> list(forms::Form::create<TF_Romaneio>(nullptr));
    F_Romaneio = list.get();
    list->show();
    db::Query& q = list->Q_Romaneio;
    // As in the fixture, a failed ASSERT leaves only the lambda and not the test.
    const auto edit = [&](int numero) {
        ASSERT_TRUE(q.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(numero))})) << numero;
        q.edit();
    };
    // Load 5 of company 1, in assembly, carried by the carrier that issues
    // freight documents with its open order, driven by a registered driver.
    const auto valida = [&] {
        edit(5);
        q.fieldByName("SEQUENCIAL_TRANSPORTADORA").setAsInteger(50);
        q.fieldByName("ID_CTE_PEDIDO").setAsInteger(50);
        q.fieldByName("CODIGO_MOTORISTA").setAsInteger(70);
        q.fieldByName("MOTORISTA_NOME").setAsString("MARCOS ANTUNES");
        // With both deliverers empty, their checks have nobody to look up and cannot refuse ahead
        // of the one under test.
        q.fieldByName("CODIGO_ENTREGADOR").clear();
        q.fieldByName("CODIGO_ENTREGADOR2").clear();
    };
    // Starts from the valid record each time, applies one change, expects an Abort and cancels the
    // edit. The message outlives the cancel, so its text can be returned afterwards.
    const auto refusal = [&](const std::function<void()>& change) {
        valida();
        change();
        ui.answer(forms::mrOk);
        EXPECT_THROW(q.post(), db::Abort);
        q.cancel();
        return ui.lastMessage().text;
    };
    EXPECT_TRUE(list->TransportadoraEmiteCTe(50));
    EXPECT_FALSE(list->TransportadoraEmiteCTe(51));
    // Only the start is compared. The refusal means that an order of load 5 is still open in
    // expedition.
    EXPECT_EQ(refusal([&] { q.fieldByName("NUMERO_LACRE").setAsString("L-1"); }).rfind("Não é permitido gravar", 0),
              0u);
    EXPECT_EQ(refusal([&] { q.fieldByName("ID_CTE_PEDIDO").setAsInteger(51); }),
              "Atenção! O Pedido CT-e informado já está Fechado.");
    EXPECT_EQ(refusal([&] { q.fieldByName("ID_CTE_PEDIDO").setAsInteger(52); }),
              "Atenção! O Pedido CT-e informado foi Cancelado.");
    EXPECT_EQ(refusal([&] { q.fieldByName("ID_CTE_PEDIDO").setAsInteger(53); }),
              "Atenção! O Saldo do Pedido CT-e deve ser maior que zero.");
    EXPECT_EQ(refusal([&] {
                  q.fieldByName("CODIGO_MOTORISTA").setAsInteger(71);
                  q.fieldByName("MOTORISTA_NOME").setAsString("RENATO FARIAS");
              }).rfind("Atenção! Esse Motorista", 0),
              0u);
    EXPECT_EQ(refusal([&] { q.fieldByName("CODIGO_VEICULO").setAsInteger(51); }),
              "Atenção! Veículo encontra-se Inativo no sistema. Verifique!");

    // Once the export order is in the load, saving takes its container.
    session->execute("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 5 WHERE SEQUENCIAL_PEDIDO = 4000", none);
    // The same valid record that the refusals above started from; here it has to be accepted
    // without any answer queued.
    valida();
    q.post();
    EXPECT_EQ(q.fieldByName("NUMERO_CONTAINER").asString(), "MSCU4455667");
    EXPECT_EQ(q.fieldByName("NUMERO_LACRE").asString(), "SIF-004512");

    {
        // The load is put in edit state so that the form is laid out with a record in its
        // controls. The form is hidden before the edit is cancelled.
        edit(5);
        F_Romaneio_Detalhe->ConfiguraLiberacao("FRIG");
        F_Romaneio_Detalhe->show();
        forms::testing::checkLayout(*F_Romaneio_Detalhe, "TF_Romaneio_Detalhe_Registro.png");
        F_Romaneio_Detalhe->hide();
        q.cancel();
    }

    // Widens the period to end one day after its start, so that load 6 is found by the search.
    list->AdrockDateTimeEdit2->setDate({list->AdrockDateTimeEdit1->date().days + 1});
    list->B_LocalizaClick(nullptr);
    ASSERT_TRUE(q.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(6))}));
    ui.answer(forms::mrOk);
    EXPECT_THROW(q.deleteRecord(), db::Abort);
    // The text keeps the plural noun also for a count of one.
    EXPECT_EQ(ui.lastMessage().text.rfind("Este romaneio possui 1 certificados", 0), 0u) << ui.lastMessage().text;

    // Company 2 works with several freight documents.
    list->combo_empresas->setKeyValue(db::Value(std::int64_t(2)));
    // Moves the start back by three days, so the period now runs from three days before the former
    // start to one day after it.
    list->AdrockDateTimeEdit1->setDate({list->AdrockDateTimeEdit1->date().days - 3});
    list->B_LocalizaClick(nullptr);
    // The record edited next is simply the current one, so there must be at least one load in the
    // result.
    ASSERT_FALSE(q.isEmpty());
    q.edit();
    // Modality 9 skips the freight checks, so the missing operation type is what refuses the save
    // whichever load this is.
    q.fieldByName("CODIGO_MODALIDADE_FRETE").setAsInteger(9);
    ui.answer(forms::mrOk);
    EXPECT_THROW(q.post(), db::Abort);
    EXPECT_EQ(ui.lastMessage().text,
              "Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.");
    q.cancel();
    // The list goes first, since its query still uses the database; only then is the borrowed
    // session detached.
    list.reset();
    database.setHandle(nullptr);
}

// Tests the two procedures of the order package directly on the database, without any form. Load
// 300 has four orders, two of them without a position, and load 301 has one that must not be
// touched.
class LoadingOrder : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (300)");
        run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (301)");
        // Loading order: 3102 (1), 3101 (2), then the unset 3103 and 3104.
        const std::pair<int, int> pedidos[] = {{3101, 2}, {3102, 1}, {3103, 0}, {3104, 0}};
        for (const auto& [pedido, ordem] : pedidos)
            run("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) VALUES (" +
                std::to_string(pedido) + ", 300, " + std::to_string(ordem) + ")");
        run("INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) VALUES (3105, "
            "301, 7)");
    }
    db::ResultSet run(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return session->execute(sql, none);
    }
    // Calls the procedure in an anonymous block. When it raises an error, the COMMIT after it is
    // not reached.
    void move(const char* procedure, int romaneio, int pedido) {
        run(std::string("BEGIN\n ORVEX_VEN.PKG_PEDIDO.") + procedure + "(" + std::to_string(romaneio) + ", " +
            std::to_string(pedido) + ");\n COMMIT;\nEND;");
    }
    // order:position of the load's orders, by order number.
    std::string positions(int romaneio = 300) {
        std::string result;
        for (const auto& row : run("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM ORVEX_VEN.PEDIDO WHERE "
                                   "SEQUENCIAL_ROMANEIO = " +
                                   std::to_string(romaneio) + " ORDER BY SEQUENCIAL_PEDIDO")
                                   .rows)
            result += (result.empty() ? "" : " ") + db::toText(row[0]) + ":" + db::toText(row[1]);
        return result;
    }
};

// The cases run on the same rows, each starting from the result of the one before, so they cannot
// be reordered or run alone.
TEST_F(LoadingOrder, AdvanceAndDelayMoveAnOrderOnePlaceAndLeaveTheEnds) {
    struct Case {
        const char* procedure;
        int pedido;
        const char* depois;
    };
    // Unset orders come last, by order number, so the start is 3102, 3101, 3103, 3104. Advancing
    // 3103 swaps it with 3101, and the whole load is numbered again from 1: 3102 gets 1, 3103 gets
    // 2, 3101 gets 3 and 3104 gets 4. At either end nothing is written, and the zeros stay zeros.
    const Case cases[] = {
        {"ADIANTA_ORDEM_CARREGAMENTO", 3102, "3101:2 3102:1 3103:0 3104:0"},  // first: nothing moves
        {"RETARDA_ORDEM_CARREGAMENTO", 3104, "3101:2 3102:1 3103:0 3104:0"},  // last: nothing moves
        {"ADIANTA_ORDEM_CARREGAMENTO", 3103, "3101:3 3102:1 3103:2 3104:4"},
        {"RETARDA_ORDEM_CARREGAMENTO", 3102, "3101:3 3102:2 3103:1 3104:4"},
        {"RETARDA_ORDEM_CARREGAMENTO", 3101, "3101:4 3102:2 3103:1 3104:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + std::to_string(c.pedido));
        move(c.procedure, 300, c.pedido);
        EXPECT_EQ(positions(), c.depois);
    }
    EXPECT_EQ(positions(301), "3105:7") << "another load is left alone";
}

TEST_F(LoadingOrder, UnknownLoadOrOrderIsRaisedNamingIt) {
    // Order 3105 exists but is in load 301, and 9999 does not exist at all; both get the same
    // message. With the unknown load 999 the load is named, although order 3101 is not in it
    // either.
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{999, 3101}, "ORA-20001: Romaneio 999 não encontrado."},
        {{300, 3105}, "ORA-20001: Pedido 3105 não pertence ao Romaneio 300."},
        {{300, 9999}, "ORA-20001: Pedido 9999 não pertence ao Romaneio 300."},
    };
    for (const auto& [args, texto] : cases) {
        for (const char* procedure : {"ADIANTA_ORDEM_CARREGAMENTO", "RETARDA_ORDEM_CARREGAMENTO"}) {
            try {
                move(procedure, args.first, args.second);
                // Reached only when the procedure raised nothing. It records the failure and lets
                // the remaining combinations run.
                ADD_FAILURE() << procedure << " accepted " << args.first << "/" << args.second;
            } catch (const db::DatabaseError& e) {
                EXPECT_EQ(e.code(), -20001);
                // Searched for inside the text, as the database may add further lines to the
                // message.
                EXPECT_NE(std::string(e.what()).find(texto), std::string::npos) << e.what();
            }
        }
    }
    // The rejected calls must not have renumbered load 300, whose zeros would otherwise have
    // become positions.
    EXPECT_EQ(positions(), "3101:2 3102:1 3103:0 3104:0");
}

}  // namespace
}  // namespace loads::test
