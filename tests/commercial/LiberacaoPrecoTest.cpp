// The price-release list window and its detail form over the demo releases:
// the list and a new release's defaults, the validation before post, the
// detail form's resolutions and defaults, and the hand-over of an order line.
#include "commercial/U_LiberacaoPreco.h"
#include "commercial/U_LiberacaoPrecoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DataGrid.h"
#include "tests/framework/DemoConnection.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace commercial::test {
namespace {

using forms::mrOk;

// Owns one list window per test and offers shortcuts to its main dataset. The helpers that touch
// the dataset go through lista, so criada or aberta has to run before them.
class PriceReleaseList : public framework::test::DemoConnection {
protected:
    void SetUp() override {
        // Qt widgets cannot be built without an application object, so this precedes any form.
        forms::testing::ensureQtApplication();
        DemoConnection::SetUp();
        // The program and the company are set inside the database session, so this has to follow
        // the base SetUp and precede the opening of a window.
        run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(295); END;");
        run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    }
    void TearDown() override {
        // The window is destroyed while the base class's set-up still stands, because its datasets
        // belong to it. The global is a plain pointer to the same window and would dangle if it
        // were not cleared.
        lista.reset();
        F_LiberacaoPreco = nullptr;
        DemoConnection::TearDown();
    }
    // As the order form keeps it: created, never shown, listing the order's company.
    TF_LiberacaoPreco& criada() {
        lista.reset(forms::Form::create<TF_LiberacaoPreco>(nullptr));
        F_LiberacaoPreco = lista.get();
        // show() is not called here, so the company is chosen and the search run by hand; the key
        // has to be set before the click that searches with it.
        lista->DBLookupComboBox1->setKeyValue(std::int64_t(1));
        lista->B_LocalizaClick(nullptr);
        return *lista;
    }
    TF_LiberacaoPreco& aberta() {
        lista.reset(forms::Form::create<TF_LiberacaoPreco>(nullptr));
        F_LiberacaoPreco = lista.get();
        lista->show();
        // The streamed text is evaluated only when the check fails, so errors.front() is not
        // called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return *lista;
    }
    db::Query& tabela() { return *lista->MainTable; }
    db::Field& campo(const char* nome) { return tabela().fieldByName(nome); }
    double numero(const std::string& sql) { return db::toFloat(value(sql), sql); }
    std::string texto(const std::string& sql) { return db::toText(value(sql)); }
    // A new release of client 101 through agent 60 under table 51 and condition "28" (table price 71.30).
    void novaLiberacao(double liberado, const char* numeroTabela = "51") {
        // Leaves the dataset in Insert, so the caller must end with grava or cancel. The fields
        // are written directly and no exit handler runs, which is why client and agent need both
        // of their codes: 1001 with 101, 900 with 60.
        tabela().append();
        campo("CODIGO_ENTIDADE_CLIENTE").setAsInteger(1001);
        campo("CODIGO_CLIENTE").setAsInteger(101);
        campo("CODIGO_ENTIDADE_REPRESENTANTE").setAsInteger(900);
        campo("CODIGO_REPRESENTANTE").setAsInteger(60);
        campo("Número Tabela").setAsString(numeroTabela);
        campo("SEQUENCIAL_TABELA_PRECO").setAsString(numeroTabela);
        campo("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsInteger(50);
        campo("SEQUENCIAL_PRODUTO").setAsInteger(6000);
        // A typed previous price that differs from the table price on purpose: the validation is
        // expected to replace it by 71.30 before it measures the discount.
        campo("Preço Anterior").setAsFloat(100);
        campo("Preço Liberado").setAsFloat(liberado);
    }
    // Posts and writes the current release; false when the validation refused it.
    bool grava() {
        // Only Abort counts as a refusal; any other exception goes on and fails the test. After a
        // refusal the row is still in Insert, so a caller can correct the cause and call grava
        // again, or must cancel.
        try {
            tabela().post();
        } catch (const db::Abort&) {
            return false;
        }
        // Reached only when post() accepted the row. commitUpdates stands last so that it does not
        // run if writing to the database throws.
        tabela().applyUpdates();
        tabela().commitUpdates();
        return true;
    }
    // The only owner of the window; F_LiberacaoPreco merely points at it.
    std::unique_ptr<TF_LiberacaoPreco> lista;
};

TEST_F(PriceReleaseList, ListsTheCompanysReleasesNewestFirstWithTheCompanyComboText) {
    // The company alone would not appear in the combo: the user's permission row decides that, as
    // the test without permissions shows. Both rows go in before the window opens and reads them.
    ownerRun("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'ALFA')");
    ownerRun("INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('BRUNO', 3)");
    TF_LiberacaoPreco& l = aberta();
    EXPECT_EQ(l.DBLookupComboBox1->text(), "(01) FRIGORÍFICO VALE DO RIO LTDA");
    ASSERT_TRUE(l.Q_Empresa->locate("CODIGO_EMPRESA", {std::int64_t(3)}));
    // The stored name is just ALFA. The query itself puts the two-digit code in front, so this
    // field is display text and not the company's plain name.
    EXPECT_EQ(l.Q_Empresa->fieldByName("RAZAO_SOCIAL").asString(), "(03) ALFA");
    std::vector<std::int64_t> ids;
    for (tabela().first(); !tabela().eof(); tabela().next()) ids.push_back(campo("ID_LIBERACAO_PRECO").asInteger());
    // Id 64001 is the largest but stands second, so the order cannot come from the id.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{9005, 64001, 9004, 9003, 9002, 9001}));
    ASSERT_TRUE(tabela().locate("ID_LIBERACAO_PRECO", {std::int64_t(9003)}));
    EXPECT_EQ(campo("VENDA_LIBERADA").asInteger(), 1);  // NULL in the database
    // Prices are shown in the grid with four decimals and a decimal comma, whatever precision the
    // stored number has.
    EXPECT_EQ(l.DBGrid1->displayText(l.DBGrid1->focusedRow(), *l.DBGrid1->columnByFieldName("Preço Liberado")),
              "55,0000");
}

TEST_F(PriceReleaseList, DeleteAsksAndRemovesTheRelease) {
    TF_LiberacaoPreco& l = aberta();
    ASSERT_TRUE(tabela().locate("ID_LIBERACAO_PRECO", {std::int64_t(9001)}));
    // An answer has to be queued before the click, because the question is asked and answered
    // inside the call.
    ui.answer(forms::mrNo);
    // The list's buttons share this handler, and the sender tells it what to do: B_Exclui deletes,
    // while B_Novo and B_Altera open the detail form.
    l.B_NovoClick(l.B_Exclui);
    EXPECT_DOUBLE_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = 9001"), 1);
    ui.answer(forms::mrYes);
    l.B_NovoClick(l.B_Exclui);
    // The count is read from the table and not from the dataset, which shows that the deletion was
    // really written.
    EXPECT_DOUBLE_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = 9001"), 0);
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::confirmation);
}

TEST_F(PriceReleaseList, NoCompanyGivesAnEmptyComboAndAnEmptyList) {
    // Removed before the window opens, so it starts with no company to choose. It must cope with
    // this: empty lists and a disabled edit button, not an error.
    ownerRun("DELETE FROM ORVEX.PERMISSAO_EMPRESA_USUARIO WHERE USERNAME = 'BRUNO'");
    TF_LiberacaoPreco& l = aberta();
    EXPECT_TRUE(l.Q_Empresa->isEmpty());
    EXPECT_TRUE(tabela().isEmpty());
    EXPECT_FALSE(l.B_Altera->enabled());
}

TEST_F(PriceReleaseList, NewReleaseDefaultsAndTheCopyOfTheNewestLiveRelease) {
    TF_LiberacaoPreco& l = aberta();
    // append() alone fills the defaults; no button or form is involved, so any code that appends
    // to this dataset gets them.
    tabela().append();
    EXPECT_EQ(campo("CODIGO_EMPRESA").asInteger(), 1);
    EXPECT_EQ(campo("Usuário Liberação").asString(), "BRUNO");
    // A whole number of days means the date carries no time of day.
    EXPECT_EQ(campo("Data").asDateTime().days, std::floor(campo("Data").asDateTime().days));
    // These flags must be 0 and not NULL.
    for (const char* f : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"})
        EXPECT_EQ(campo(f).asInteger(), 0) << f;
    // Without the setting used below, nothing of an earlier release is copied.
    EXPECT_TRUE(campo("CODIGO_CLIENTE").isNull());
    tabela().cancel();

    // With "METODO_C" the header of the newest release whose table is live;
    // the newest one's table is cancelled here.
    ownerRun("UPDATE ORVEX.CONFIG_ORVEX SET CALCULO_FATURAMENTO = 'METODO_C'");
    // Cancelling table 50 rules out the newest release, so the copy has to skip it and take the
    // next one whose table is still valid.
    ownerRun("UPDATE ORVEX_VEN.TABELA_PRECO SET CANCELADO = 1 WHERE SEQUENCIAL_TABELA_PRECO = 50");
    l.B_LocalizaClick(nullptr);
    tabela().append();
    // The order form's demo release 64001 (no payment condition) is the newest live one.
    EXPECT_EQ(campo("CODIGO_CLIENTE").asInteger(), 202);
    EXPECT_EQ(campo("Cliente").asString(), "SUPERMERCADO ESTRELA");
    EXPECT_EQ(campo("Número Tabela").asInteger(), 20);
    EXPECT_EQ(campo("Condição Pagamento").asString(), "");
    EXPECT_EQ(campo("CODIGO_ENTIDADE_REPRESENTANTE").asInteger(), 120);
    // Only the header is taken over. A copied product would let a release for the wrong item be
    // saved by mistake.
    EXPECT_TRUE(campo("SEQUENCIAL_PRODUTO").isNull());
    tabela().cancel();
}

TEST_F(PriceReleaseList, BandsDecideAgainstTheTablePriceAndTheChecksRunForReleasesInBandToo) {
    aberta();
    // 100.00 typed, but the table gives 71.30: 67.50 is a 5.33 % discount, in band.
    novaLiberacao(67.5);
    ASSERT_TRUE(grava());
    // The 100 typed by the helper is gone. The discount is (71.30 - 67.50) / 71.30 = 5.33 %;
    // measured from 100 it would have been 32.5 %.
    EXPECT_DOUBLE_EQ(campo("Preço Anterior").asFloat(), 71.3);
    // Zero marks a release that a band allowed; 1 marks one that only the user's special right let
    // through.
    EXPECT_EQ(campo("LIBERADO_PRECO_FORA_ALCADA").asInteger(), 0);
    const std::string id = campo("ID_LIBERACAO_PRECO").asString();
    EXPECT_EQ(texto("SELECT USUARIO FROM ORVEX_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = " + id), "BRUNO");
    EXPECT_DOUBLE_EQ(numero("SELECT PRECO_ANTERIOR FROM ORVEX_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = " + id),
                     71.3);

    // In band but a table that does not exist: refused all the same.
    ui.answer(mrOk);
    novaLiberacao(67.5, "999");
    EXPECT_FALSE(grava());
    EXPECT_EQ(ui.lastMessage().text, "Tabela de Preço não existente ou não permitida para a empresa selecionada! ");
    // The refused row is still being inserted and would be in the way of the next append.
    tabela().cancel();

    // 61.30 off is 85.97 %: beyond every band; refused with the last band's kind (percentage).
    ui.answer(mrOk);
    novaLiberacao(10);
    EXPECT_FALSE(grava());
    // The percentage proves which price was used: 10 against the typed 100 would have read 90%.
    EXPECT_EQ(ui.lastMessage().text, "Usuário não tem permissão de liberação de preço de 85,97%");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
    // With the right it is out of band.
    ownerRun("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1 WHERE USERNAME = 'BRUNO'");
    // The same row is posted again, without a new append. It passes although the right was granted
    // after the window was opened, so the right is looked up at the post and not remembered from
    // the opening.
    ASSERT_TRUE(grava());
    EXPECT_EQ(campo("LIBERADO_PRECO_FORA_ALCADA").asInteger(), 1);
}

TEST_F(PriceReleaseList, ChecksInOrderWithTheirMessages) {
    aberta();
    // With this right a discount outside the bands is no refusal, so the messages below can only
    // come from the other checks.
    ownerRun("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1 WHERE USERNAME = 'BRUNO'");
    ownerRun("INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, FANTASIA, ATIVA) VALUES (62, 62, 'X', 0)");
    // prepara spoils one thing in an otherwise good release. It works on the current row, so it
    // may run only after novaLiberacao has appended one.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* mensagem;
        forms::MsgKind tipo;
    };
    const std::vector<Caso> casos{
        {"inactive client", [&] { campo("CODIGO_ENTIDADE_CLIENTE").setAsInteger(1005); },
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         forms::MsgKind::error},
        {"inactive agent", [&] { campo("CODIGO_ENTIDADE_REPRESENTANTE").setAsInteger(62); },
         "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         forms::MsgKind::error},
        {"no product", [&] { campo("SEQUENCIAL_PRODUTO").clear(); },
         "Não foi informado o produto. Por favor, verifique!", forms::MsgKind::error},
        {"no released price", [&] { campo("Preço Liberado").clear(); },
         "Não foi informado o Preço Liberado. Por favor, verifique!", forms::MsgKind::error},
        {"condition not of the table", [&] { campo("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsInteger(52); },
         "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", forms::MsgKind::warning},
        {"quantity table without quantity",
         [&] {
             // The number, the key and the quantity flag are set together because writing a field
             // directly looks nothing up. The quantity itself stays empty, which is what the check
             // must notice.
             campo("Número Tabela").setAsInteger(53);
             campo("SEQUENCIAL_TABELA_PRECO").setAsInteger(53);
             campo("VARIACAO_UNIDADE_VENDIDA").setAsInteger(1);
         },
         "A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique.",
         forms::MsgKind::error},
    };
    for (const Caso& c : casos) {
        // 90 is above the table price of 71.30, so there is no discount for the bands to judge in
        // the rows that keep table 51.
        novaLiberacao(90);
        c.prepara();
        ui.answer(mrOk);
        EXPECT_FALSE(grava()) << c.nome;
        EXPECT_EQ(ui.lastMessage().text, c.mensagem) << c.nome;
        EXPECT_EQ(ui.lastMessage().kind, c.tipo) << c.nome;
        // A refusal must leave the user's entry open for correction, not throw it away.
        EXPECT_EQ(tabela().state(), db::DatasetState::Insert) << c.nome;
        tabela().cancel();
    }
    // A unit table posts without a condition even when one was given.
    novaLiberacao(19, "50");
    campo("SEQUENCIAL_TABELA_PRECO").setAsInteger(50);
    campo("SEQUENCIAL_PRODUTO").setAsInteger(6004);
    ASSERT_TRUE(grava());
    // The helper had filled in condition 50; the post removes it, since the prices of such a table
    // do not depend on a condition.
    EXPECT_TRUE(campo("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull());
}

// ---- The detail form

class PriceReleaseForm : public PriceReleaseList {
protected:
    // The detail form hangs on the list window, so one instance serves successive openings and
    // keeps whatever state is left in it.
    TF_LiberacaoPrecoDetalhe& detalhe() { return *lista->F_LiberacaoPrecoDetalhe; }
    // The cast to a reference throws std::bad_cast if another form was opened, so a test cannot go
    // on with the wrong one.
    static TF_LiberacaoPrecoDetalhe& d(forms::Form& f) { return dynamic_cast<TF_LiberacaoPrecoDetalhe&>(f); }
    // Types a value into a field the way leaving its edit resolves it.
    void digita(TF_LiberacaoPrecoDetalhe& f, const char* nome, const std::string& valor,
                void (TF_LiberacaoPrecoDetalhe::*saida)(forms::Component*)) {
        // The field is written first because the exit handler reads the code from it. The handler
        // is called directly through the member pointer, as no real focus moves in a test.
        campo(nome).setAsString(valor);
        (f.*saida)(nullptr);
    }
    // What the order form hands over for one line. CODIGO_CLIENTE and CODIGO_REPRESENTANTE carry
    // the entity codes here, 1001 and 900, which the detail form has to turn into client 101 and
    // agent 60. The previous price is left unset so that it must come from the table.
    TLiberacaoTelaPedido pedido() {
        TLiberacaoTelaPedido r;
        r.CODIGO_CLIENTE = 1001;
        r.CODIGO_EMPRESA = 1;
        r.CODIGO_REPRESENTANTE = 900;
        r.NUMERO_TABELA = 51;
        r.CODIGO_PRODUTO = 1010;
        r.PRECO_LIBERADO = 68;
        r.DATA = {46000};
        r.SEQUENCIAL_CONDICAO_PAGAMENTO = 50;
        r.CODIGO_CONDICAO_PAGAMENTO = "28";
        r.SEQUENCIAL_ITEM_PEDIDO = 7100;
        return r;
    }
};

TEST_F(PriceReleaseForm, ResolvesCodesProposesTheDefaultsAndKeepsTheFocusOnUnknownCodes) {
    aberta();
    // Registers what to do once the form is shown. Nothing in the body runs until B_NovoClick at
    // the end of the test opens the form, and it all runs inside that call.
    ui.onModal("F_LiberacaoPrecoDetalhe", [&](forms::Form& form) {
        TF_LiberacaoPrecoDetalhe& f = d(form);
        EXPECT_TRUE(f.Ativo);
        // Client 101 has two tables; the default one (51) and its principal condition are proposed.
        digita(f, "CODIGO_ENTIDADE_REPRESENTANTE", "900", &TF_LiberacaoPrecoDetalhe::DBEdit3Exit);
        EXPECT_EQ(campo("Representante").asString(), "RODOVIA");
        digita(f, "CODIGO_ENTIDADE_CLIENTE", "1001", &TF_LiberacaoPrecoDetalhe::DBEdit1Exit);
        // The user types the entity code 1001, and the exit handler finds the client's own code
        // 101, the one stored with the release.
        EXPECT_EQ(campo("CODIGO_CLIENTE").asInteger(), 101);
        EXPECT_EQ(campo("Número Tabela").asInteger(), 51);
        EXPECT_EQ(campo("CODIGO_CONDICAO_PAGAMENTO").asString(), "28");
        EXPECT_EQ(campo("SEQUENCIAL_CONDICAO_PAGAMENTO").asInteger(), 50);
        // The product brings the table price for the condition: 69.90 + 2 % = 71.30.
        digita(f, "CODIGO_PRODUTO", "1010", &TF_LiberacaoPrecoDetalhe::DBEdit2Exit);
        EXPECT_EQ(campo("Produto").asString(), "PICANHA BOVINA KG");
        // 2 % of 69.90 is 1.398, so the expected 71.30 also shows rounding to two decimals.
        EXPECT_DOUBLE_EQ(campo("Preço Anterior").asFloat(), 71.3);
        EXPECT_DOUBLE_EQ(campo("PRECO_CUSTO_ANTERIOR").asFloat(), 48.5);
        // A change of condition prices again: 69.90 + 2.80 - 0.70 = 72.00.
        digita(f, "CODIGO_CONDICAO_PAGAMENTO", "3060", &TF_LiberacaoPrecoDetalhe::DBEdit6Exit);
        EXPECT_DOUBLE_EQ(campo("Preço Anterior").asFloat(), 72.0);
        // A unit table clears and locks the condition; a quantity table shows the quantity panel.
        digita(f, "Número Tabela", "50", &TF_LiberacaoPrecoDetalhe::DBEdit5Exit);
        EXPECT_TRUE(campo("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull());
        // Three things have to change together: the edit, its search button and CondicaoAtiva. If
        // one were left, a condition could still get into a table that takes none.
        EXPECT_TRUE(f.DBEdit6->readOnly());
        EXPECT_FALSE(f.SpeedButton4->enabled());
        EXPECT_FALSE(f.CondicaoAtiva);
        EXPECT_FALSE(f.Panel2->visible());
        digita(f, "Número Tabela", "53", &TF_LiberacaoPrecoDetalhe::DBEdit5Exit);
        EXPECT_TRUE(f.Panel2->visible());
        EXPECT_EQ(campo("VARIACAO_UNIDADE_VENDIDA").asInteger(), 1);
        // Going from table 50 to 53 must undo the lock, otherwise the condition could not be
        // entered any more.
        EXPECT_FALSE(f.DBEdit6->readOnly());
        // Unknown codes: their message, the exit refused; a known code lets the focus go.
        struct Desconhecido {
            const char* campo;
            const char* valor;
            const char* valido;
            void (TF_LiberacaoPrecoDetalhe::*saida)(forms::Component*);
            const char* mensagem;
        };
        const Desconhecido desconhecidos[] = {
            {"CODIGO_ENTIDADE_REPRESENTANTE", "61000", "900", &TF_LiberacaoPrecoDetalhe::DBEdit3Exit,
             "Representante não cadastrado!"},
            {"CODIGO_ENTIDADE_CLIENTE", "1099", "1001", &TF_LiberacaoPrecoDetalhe::DBEdit1Exit,
             "Cliente não cadastrado!"},
            {"Número Tabela", "77", "53", &TF_LiberacaoPrecoDetalhe::DBEdit5Exit, "Tabela de preço não cadastrada!"},
            {"CODIGO_PRODUTO", "XYZ", "1010", &TF_LiberacaoPrecoDetalhe::DBEdit2Exit, "Produto não cadastrado!"}};
        for (const Desconhecido& c : desconhecidos) {
            ui.answer(mrOk);
            // The handler first shows its message, hence the queued answer, and then throws Abort,
            // which is what keeps the focus in the edit.
            EXPECT_THROW(digita(f, c.campo, c.valor, c.saida), db::Abort) << c.campo;
            EXPECT_EQ(ui.lastMessage().text, c.mensagem);
            // The good code goes back into the field without running the handler, so the following
            // rows start from valid data.
            campo(c.campo).setAsString(c.valido);
        }
        // The unsaved release makes B_Sair ask; answering no discards it.
        ui.answer(forms::mrNo);  // not saved
        f.B_Sair->click();
    });
    lista->B_NovoClick(lista->B_Novo);
    // Ativo was true inside the modal call, so it follows the opening and closing of the form.
    EXPECT_FALSE(detalhe().Ativo);
}

TEST_F(PriceReleaseForm, TheAgentsOnlyTableWhenTheClientHasNone) {
    aberta();
    struct Caso {
        int agente;
        bool tabela;
        int numero;
    };
    // Client 1002 is the same in both rounds and only the agent differs: 901 yields table 52, 900
    // yields nothing and the field must stay NULL rather than become 0.
    for (const Caso c : {Caso{901, true, 52}, Caso{900, false, 0}}) {
        // Capturing c by reference works because the form opens and closes within the same round
        // of the loop.
        ui.onModal("F_LiberacaoPrecoDetalhe", [&](forms::Form& form) {
            TF_LiberacaoPrecoDetalhe& f = d(form);
            digita(f, "CODIGO_ENTIDADE_REPRESENTANTE", std::to_string(c.agente),
                   &TF_LiberacaoPrecoDetalhe::DBEdit3Exit);
            digita(f, "CODIGO_ENTIDADE_CLIENTE", "1002", &TF_LiberacaoPrecoDetalhe::DBEdit1Exit);
            EXPECT_EQ(!campo("Número Tabela").isNull(), c.tabela) << c.agente;
            if (c.tabela) {
                EXPECT_EQ(campo("Número Tabela").asInteger(), c.numero);
            }
            // Discarding keeps the first round from leaving a release behind for the second.
            ui.answer(forms::mrNo);
            f.B_Sair->click();
        });
        lista->B_NovoClick(lista->B_Novo);
    }
}

TEST_F(PriceReleaseForm, HandOverOfAnOrderLineFillsLocksAndSaves) {
    // The hand-over works on a list that was never shown, the way the order form uses it.
    criada();
    ui.onModal("F_LiberacaoPrecoDetalhe", [&](forms::Form& form) {
        TF_LiberacaoPrecoDetalhe& f = d(form);
        // Nothing has been typed at this point: the values were filled in from the order line
        // before the form appeared.
        EXPECT_EQ(campo("Cliente").asString(), "BOA COMPRA");
        EXPECT_EQ(campo("Número Tabela").asInteger(), 51);
        EXPECT_EQ(campo("SEQUENCIAL_PRODUTO").asInteger(), 6000);
        EXPECT_EQ(campo("CODIGO_CONDICAO_PAGAMENTO").asString(), "28");
        EXPECT_DOUBLE_EQ(campo("Preço Anterior").asFloat(), 71.3);  // from the table, not the order's 0
        EXPECT_DOUBLE_EQ(campo("Preço Liberado").asFloat(), 68);
        EXPECT_EQ(campo("SEQUENCIAL_ITEM_PEDIDO").asInteger(), 7100);
        EXPECT_FALSE(f.B_Novo->enabled());
        // The codes came from the order and must keep matching it, so they cannot be edited.
        // DBEdit4 and the sale flag below stay open, as the user still decides them.
        for (forms::DBEdit* e : {f.DBEdit3, f.DBEdit1, f.DBEdit5, f.DBEdit6, f.DBEdit2, f.DBEdit9})
            EXPECT_TRUE(e->readOnly()) << e->name();
        EXPECT_FALSE(f.SpeedButton1->enabled());
        EXPECT_FALSE(f.DBEdit4->readOnly());
        EXPECT_TRUE(f.DBChk_VendaLiberada->enabled());
        EXPECT_TRUE(f.Panel1->enabled());
        // Saving comes before leaving. No answer is queued for B_Sair, because a saved release
        // leaves nothing to ask about.
        f.B_Grava->click();
        f.B_Sair->click();
    });
    // A null id asks for a new release; the second hand-over below passes a found id and changes
    // that one.
    LiberaPrecoItemPedido(*lista, pedido(), db::Value{});
    EXPECT_TRUE(detalhe().vLiberacaoTelaPedido.empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_DOUBLE_EQ(numero("SELECT PRECO_LIBERADO FROM ORVEX_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_ITEM_PEDIDO = 7100"),
                     68);

    // A hand-over for a line that has its release changes only the released price.
    TLiberacaoTelaPedido alterar = pedido();
    alterar.PRECO_LIBERADO = 69;
    // A different client on purpose: it must be ignored, and the form is expected to show BOA
    // COMPRA still.
    alterar.CODIGO_CLIENTE = 1003;
    // The lookup takes the stored codes 101 and 60, not the entity codes of the hand-over. The day
    // is given as 46000.4 although the release was made with 46000, so the time of day must not
    // matter.
    const db::Value id = BuscaLiberacaoItemPedido(101, 60, 51, 6000, 1, {46000.4}, 0, 7100);
    // A null id would make the next call insert a second release instead of changing the first.
    ASSERT_FALSE(db::isNull(id));
    ui.onModal("F_LiberacaoPrecoDetalhe", [&](forms::Form& form) {
        EXPECT_EQ(campo("Cliente").asString(), "BOA COMPRA");
        EXPECT_TRUE(d(form).DBEdit1->readOnly());
        d(form).B_Grava->click();
        d(form).B_Sair->click();
    });
    LiberaPrecoItemPedido(*lista, alterar, id);
    EXPECT_DOUBLE_EQ(numero("SELECT PRECO_LIBERADO FROM ORVEX_VEN.LIBERACAO_PRECO WHERE SEQUENCIAL_ITEM_PEDIDO = 7100"),
                     69);
    EXPECT_DOUBLE_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.LIBERACAO_PRECO WHERE CODIGO_CLIENTE = 103"), 1);
}

TEST_F(PriceReleaseForm, OrderLineLookupMinimumAndTheHandOverEmptiedAfterAnError) {
    struct Peso {
        const char* tipo;
        double esperado;
    };
    // "P" picks the first number and "I" the second. An empty or unknown kind gives 0, which means
    // no minimum, and not an error.
    for (const Peso& p : {Peso{"P", 300}, Peso{"I", 12}, Peso{"", 0}, Peso{"X", 0}})
        EXPECT_DOUBLE_EQ(PesoMinimoLiberacaoPedido(p.tipo, 300, 12), p.esperado) << p.tipo;

    // The line's own release before one made for no line; another line gets the one without line.
    const std::string chaves =
        "INSERT INTO ORVEX_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, PESO_MINIMO_LIBERACAO, "
        "SEQUENCIAL_ITEM_PEDIDO) VALUES ";
    // Both rows match on company, client, agent, table, product, day and weight 40. They differ
    // only in the order line, so the line alone decides below.
    ownerRun(chaves + "(8001, 1, 102, 61, 52, 6001, TO_DATE('2025-12-09', 'YYYY-MM-DD'), 40, NULL)");
    ownerRun(chaves + "(8002, 1, 102, 61, 52, 6001, TO_DATE('2025-12-09', 'YYYY-MM-DD'), 40, 7200)");
    const db::DateTime dia{46000.5};  // 2025-12-09, with a time of day
    EXPECT_EQ(db::toText(BuscaLiberacaoItemPedido(102, 61, 52, 6001, 1, dia, 40, 7200)), "8002");
    EXPECT_EQ(db::toText(BuscaLiberacaoItemPedido(102, 61, 52, 6001, 1, dia, 40, 7300)), "8001");
    // A weight of 41 against the stored 40 finds nothing, so the minimum weight is part of the
    // match.
    EXPECT_TRUE(db::isNull(BuscaLiberacaoItemPedido(102, 61, 52, 6001, 1, dia, 41, 7300)));

    criada();
    // The error is raised while the form is open, at a moment when the hand-over data is filled.
    ui.onModal("F_LiberacaoPrecoDetalhe", [](forms::Form&) { throw std::runtime_error("falha no editor"); });
    EXPECT_THROW(LiberaPrecoItemPedido(*lista, pedido(), db::Value{}), std::runtime_error);
    // The emptying has to happen on the error path too. The detail form outlives the failed call,
    // and data left in it would still be there at the next opening.
    EXPECT_TRUE(detalhe().vLiberacaoTelaPedido.empty());
}

TEST_F(PriceReleaseForm, AnOrderLinesReleaseOpenedFromTheVisibleListIsShownDisabled) {
    // Opened through the visible list there is no hand-over, unlike the test above where Panel1
    // stayed enabled. The release belongs to an order line, so it can be looked at here but not
    // changed.
    aberta();
    ASSERT_TRUE(tabela().locate("ID_LIBERACAO_PRECO", {std::int64_t(9005)}));
    ui.onModal("F_LiberacaoPrecoDetalhe", [&](forms::Form& form) {
        for (forms::Panel* p : {d(form).Panel1, d(form).Panel2, d(form).Panel3})
            EXPECT_FALSE(p->enabled()) << p->name();
        // Closed directly, without B_Sair, since nothing was edited.
        form.close();
    });
    lista->B_NovoClick(lista->B_Altera);
}

TEST_F(PriceReleaseForm, ListAndFormDrawnToPictures) {
    TF_LiberacaoPreco& l = aberta();
    forms::testing::checkLayout(l, "TF_LiberacaoPreco.png");
    // A fixed demo release is selected first, so the picture of the detail form shows the same
    // data on each run.
    ASSERT_TRUE(tabela().locate("ID_LIBERACAO_PRECO", {std::int64_t(9004)}));
    // The picture is taken inside the modal call, the only time the detail form is on screen, and
    // the form must then be closed or B_NovoClick would not return.
    ui.onModal("F_LiberacaoPrecoDetalhe", [](forms::Form& f) {
        forms::testing::checkLayout(f, "TF_LiberacaoPrecoDetalhe.png");
        f.close();
    });
    l.B_NovoClick(l.B_Altera);
}

}  // namespace
}  // namespace commercial::test
