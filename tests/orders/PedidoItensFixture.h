#pragma once
// Fixture of the order items' tests: the order form's fixture with a sale
// registered (agent 7 selling product line 1, product 42 of material 1 in
// price table 1), order 65001 of customer 10 open for items, and the price
// table function answering the row the test sets in `preco`.
#include "tests/orders/PedidoFormFixture.h"

#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/forms/Button.h"

#include "platform/db/Params.h"
#include "platform/forms/DialogService.h"
#include "platform/oracle/Routines.h"

#include <exception>
#include <string>

namespace orders_test {

// The price-list row of the product, as the database's price function gives it.
struct LinhaPreco {
    double vendaLiberada = 1, fifo = 0, tabela = 2, minimo = 1, minimoTabela = 2, liberado = 0, acordo = 0,
           promocao = 0, maximo = 1e9, pesoMinimo = 0, tabelaBase = 0, produtoBase = 0, numeroBase = 0, precoBase = 0;
};

class PedidoItens : public PedidoForm {
protected:
    static constexpr const char* kPpl = "ORVEX_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO";

    void SetUp() override {
        PedidoForm::SetUp();
        original_ = *oracle::findTableRoutine(kPpl);
        oracle::TableRoutine falso = original_;
        falso.rows = [this](oracle::RoutineCall&) {
            const LinhaPreco& p = preco;
            return std::vector<std::vector<db::Value>>{{p.vendaLiberada, p.fifo, p.tabela, p.minimo, p.minimoTabela,
                                                        p.liberado, p.acordo, p.promocao, p.maximo, p.pesoMinimo,
                                                        p.tabelaBase, p.produtoBase, p.numeroBase, p.precoBase}};
        };
        oracle::registerTableRoutine(kPpl, falso);
        cadastroVenda();
        exec("INSERT INTO ORVEX_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, TIPO_MATERIAL) VALUES (1, 'FRANGO', 'P')");
        exec(
            "UPDATE ORVEX_VEN.PRODUTO SET CODIGO_MATERIAL = 1, SEQUENCIAL_LINHA = 1, CODIGO_UNIDADE_PESO = 'KG'"
            " WHERE SEQUENCIAL_PRODUTO = 42");
        exec("INSERT INTO ORVEX_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (7, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
            "PRECO)"
            " VALUES (65001, 1, 42, 2)");
        exec("UPDATE ORVEX.CONFIG_ORVEX SET UTILIZA_TABELA_PRECO = 1");
        exec("UPDATE ORVEX_FIN.CLIENTE SET LIMITE_CREDITO = 1000000 WHERE CODIGO_CLIENTE = 10");
        pedido(65001, "A", venda({{"FECHADO", "0"}}));
    }
    void TearDown() override {
        oracle::registerTableRoutine(kPpl, original_);
        PedidoForm::TearDown();
    }

    // Appends an item of product 42 (10 kg at 2.00 unless `preenche` says
    // otherwise) and posts it; the text of the refusal, "" when it stood.
    std::string posta(TF_DigitacaoPedidoDetalhe& d, const std::function<void(db::Dataset&)>& preenche = {}) {
        db::Query& q = *d.Q_Item_Pedido;
        const std::size_t antes = ui.messages().size();
        try {
            q.append();
            q.fieldByName("CODIGO_PRODUTO").setAsString("42");
            q.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("KG");
            q.fieldByName("QUANTIDADE").setAsFloat(10);
            q.fieldByName("VALOR_UNITARIO").setAsFloat(2);
            q.fieldByName("VALOR_TOTAL").setAsFloat(20);
            // what the item form fills besides
            q.fieldByName("ACRESCIMO_FINANCEIRO").setAsFloat(0);
            q.fieldByName("ID_CAMPANHA_FIFO").setAsFloat(0);
            if (preenche) preenche(q);
            q.post();
            return "";
        } catch (const db::Abort&) {
            if (q.editing()) q.cancel();
            return ui.messages().size() > antes ? ui.messages().back().text : "(sem mensagem)";
        } catch (const std::exception& e) {
            if (q.editing()) q.cancel();
            return e.what();
        }
    }

    // The item form's next run: notes whether it came up on a new item
    // ("novo") or on the current one ("altera"), then leaves with "Sair".
    void saiDoItem() {
        ui.onModal("F_DigitacaoPedidoDetalheProduto", [this](forms::Form& f) {
            auto& item = static_cast<TF_DigitacaoPedidoDetalheProduto&>(f);
            aberturas.push_back(item.MainTable->state() == db::DatasetState::Insert ? "novo" : "altera");
            item.B_Sair->click();
        });
    }

    LinhaPreco preco;
    std::vector<std::string> aberturas;

private:
    oracle::TableRoutine original_;
};

}  // namespace orders_test
