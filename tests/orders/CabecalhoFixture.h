#pragma once
// Fixture of the order header's tests: the order form's fixture with agent
// 63007 (entity 63070) of region 1, customer entity 63010 (client 63011) of
// that agent, its category 3 and price table 63001, the shared lookup window,
// and helpers that answer a refusal or read the statement a lookup opened with.
#include "tests/orders/PedidoFormFixture.h"

#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/DatasetError.h"

#include <utility>

namespace orders_test {

inline bool contem(const std::string& s, const std::string& parte) { return s.find(parte) != std::string::npos; }

class Cabecalho : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        cadastroVenda();
        // Agent 63007 (entity code 63070) of region 1; the user sees every region.
        exec(
            "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, ATIVA) VALUES (63070,"
            " 63070, 'Agente Cabeçalho', 'AGENTE CAB', 1)");
        exec(
            "INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, NOME_FANTASIA, VENDA_PADRAO)"
            " VALUES (63007, 63070, 'AGENTE CAB', 'N')");
        exec(
            "INSERT INTO ORVEX_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (1,"
            " 63007)");
        // Customer entity code 63010, client code 63011, of agent 63007 in region 1.
        exec(
            "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CEP, ATIVA) VALUES"
            " (63100, 63010, 'Cliente Cabeçalho', 'CLI CAB', '80000-000', 1)");
        exec(
            "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, NOME_FANTAZIA, RAZAO_SOCIAL, UF, CEP,"
            " SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_SITUACAO_CLIENTE) VALUES (63011, 63100, 'CLI CAB', 'Cliente"
            " Cabeçalho', 'PR', '80000-000', 1, 1)");
        exec(
            "INSERT INTO ORVEX_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (63011,"
            " 63007)");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO,"
            " CODIGO_REPRESENTANTE) VALUES (3, 63007)");
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO,"
            " DESCRICAO) VALUES (63001, 63001, 1, 'UN', 'TABELA AGENTE')");
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO)"
            " VALUES (63007, 63001)");
        exec("UPDATE ORVEX_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 0");
        lista->Q_Parametros->close();
        F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
    }
    void TearDown() override {
        forms::Component::destroy(std::exchange(F_PesquisaGlobal5, nullptr));
        PedidoForm::TearDown();
    }
    // An order of agent 63007 and customer 63010 / 63011, opened for change.
    void abreCabecalho(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& passo,
                       std::map<std::string, std::string> extra = {}) {
        std::map<std::string, std::string> c = {{"CODIGO_REPRESENTANTE", "63007"},
                                                {"CODIGO_CLIENTE", "63011"},
                                                {"CODIGO_ENTIDADE_CLIENTE", "63010"},
                                                {"SEQUENCIAL_REGIAO_VENDA", "1"}};
        for (const auto& [k, v] : extra) c[k] = v;
        pedido(63001, "A", c);
        abrePedido(63001, passo);
    }
    // Runs an exit that must refuse with one message; answers it and returns its text.
    template <class F>
    std::string recusa(F&& f) {
        const std::size_t antes = ui.messages().size();
        ui.answer(forms::mrOk);
        EXPECT_THROW(f(), db::Abort);
        EXPECT_EQ(ui.messages().size(), antes + 1);
        return ui.messages().size() > antes ? ui.messages().back().text : std::string();
    }
    // The statement a lookup opened with, the lookup then cancelled.
    template <class F>
    std::string sqlDaPesquisa(F&& f) {
        std::string sql;
        ui.onModal("F_PesquisaGlobal5", [&](forms::Form& w) {
            sql = static_cast<TF_PesquisaGlobal5&>(w).Query.sql().text();
            w.setModalResult(forms::mrCancel);
        });
        f();
        return sql;
    }
    static void poe(TF_DigitacaoPedidoDetalhe& d, const char* campo, const db::Value& v) {
        if (!d.MainTable->editing()) d.MainTable->edit();
        d.MainTable->fieldByName(campo).setValue(v);
    }
};

}  // namespace orders_test
