#pragma once
// Fixture of the order item's detail tabs: the order form opened on an
// order, one of its items in edit state under a stand-in item form (a plain
// record editor whose MainTable is the order form's item dataset, with a
// panel standing for the tab), and the tab under test built on that panel.
#include "tests/orders/PedidoFormFixture.h"

#include "framework/C_DetailGrid5.h"
#include "framework/U_PesquisaGlobal5.h"
#include "orders/ItemPedidoDetalhes.h"
#include "platform/core/ScopeGuard.h"
#include "platform/forms/Containers.h"

#include <utility>

namespace orders_test {

struct ItemAberto {
    TF_DigitacaoPedidoDetalhe& pedido;
    TF_DetailGrid5& itemForm;
    forms::Panel* aba;
    orders::ItemPedidoContexto contexto;
    db::Query& item() const { return *pedido.Q_Item_Pedido; }
};

class ItemPedido : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
        // Items are saved through the order's item checks: agent 7 sells
        // line 66000, and every product of the test is in it and priced in table 1.
        cadastroVenda();
        exec("INSERT INTO ORVEX_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (7, 66000)");
    }
    void TearDown() override {
        forms::Component::destroy(std::exchange(F_PesquisaGlobal5, nullptr));
        PedidoForm::TearDown();
    }

    // An order of agent 7 that the item checks accept (see `venda`).
    void pedido(int seq, const char* situacao, const std::map<std::string, std::string>& extra = {}) {
        PedidoForm::pedido(seq, situacao, venda(extra));
    }
    // A product of the test's band; `colunas`/`valores` add "COLUMN" / value pairs.
    void produto(int seq, const std::string& colunas = "", const std::string& valores = "") {
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO,"
            " SEQUENCIAL_LINHA" +
            colunas + ") VALUES (" + std::to_string(seq) + ", '" + std::to_string(seq) + "', 'PRODUTO " +
            std::to_string(seq) + "', 2.5, 66000" + valores + ")");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO,"
            " PRECO) VALUES (" +
            std::to_string(seq) + ", 1, " + std::to_string(seq) + ", 2)");
    }
    // An item of `quantidade` in unit kind `tipo` ("U" or "P") of the product.
    void itemDe(int seq, int pedidoSeq, int produtoSeq, const char* tipo, double quantidade,
                const std::string& colunas = "", const std::string& valores = "") {
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO" +
            colunas + ") VALUES (" + std::to_string(seq) + ", " + std::to_string(pedidoSeq) + ", " +
            std::to_string(produtoSeq) + ", '" + tipo + "', " + std::to_string(quantidade) + ", 2" + valores + ")");
    }

    // Opens order `pedidoSeq`, puts item `itemSeq` in edit and runs `passo`
    // with the stand-in item form; the item's changes are dropped afterwards.
    void comItem(int pedidoSeq, int itemSeq, const std::function<void(ItemAberto&)>& passo) {
        abrePedido(pedidoSeq, [&](TF_DigitacaoPedidoDetalhe& d) {
            db::Query& item = *d.Q_Item_Pedido;
            ASSERT_TRUE(item.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(double(itemSeq))})) << itemSeq;
            auto* itemForm = forms::Form::create<TF_DetailGrid5>(&d, "F_DigitacaoPedidoDetalheProduto");
            itemForm->MainTable = &item;
            auto* aba = new forms::Panel(itemForm, itemForm, "TabSheet2");
            aba->setAlign(forms::Align::client);
            auto libera = core::onScopeExit([&] {
                if (item.editing()) item.cancel();
                forms::Component::destroy(itemForm);
            });
            item.edit();
            ItemAberto aberto{d, *itemForm, aba, orders::ItemPedidoContexto{*itemForm, d}};
            passo(aberto);
        });
    }
};

}  // namespace orders_test
