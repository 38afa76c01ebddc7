// The order items in the order form: the checks every post passes in their
// order, what a post stores at once, the weight, the chain-store rows, the
// delete, the defaults of a new row and which item buttons each order allows.
#include "tests/orders/PedidoItensFixture.h"

#include "platform/db/Database.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/grid/TableView.h"

namespace {

using orders_test::PedidoItens;

// Each row breaks its own check and, unless it is one of them, also the last
// two (table membership and invoiced order): only its own message shows.
TEST_F(PedidoItens, PostChecksRunInOrderAndTheFirstFailureIsTheOneShown) {
    item(65011, 65001);  // one stored item
    using Banco = std::function<void()>;
    using Form = std::function<void(TF_DigitacaoPedidoDetalhe&)>;
    using Item = std::function<void(db::Dataset&)>;
    struct Caso {
        const char* nome;
        Banco banco;  // before the form opens
        Form form;
        Item preenche;
        bool finais;  // also break the last two checks
        std::string mensagem;
    };
    const Caso casos[] = {
        {"limite de itens",
         {},
         [](TF_DigitacaoPedidoDetalhe& d) { d.limite_itens_pedido = 1; },
         {},
         true,
         "Quantidade de itens maior que a quantidade permitida."},
        {"quantidade",
         {},
         {},
         [](db::Dataset& q) { q.fieldByName("QUANTIDADE").setAsFloat(-1.5); },
         true,
         "Valor inválido para o campo quantidade.\rValor informado: -1,5"},
        {"linha do agente",
         [this] { exec("DELETE FROM ORVEX_VEN.LINHA_REPRESENTANTE"); },
         {},
         {},
         true,
         "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as preferências do "
         "cadastro do agente."},
        {"peso líquido",
         [this] { exec("UPDATE ORVEX_VEN.PRODUTO SET PESO_LIQUIDO = 0"); },
         {},
         {},
         true,
         "Produto sem Peso Líquido Cadastrado!"},
        {"venda liberada",
         [this] { preco.vendaLiberada = 0; },
         {},
         {},
         true,
         "Este produto não está liberado na tabela de preço ! "},
        {"campanha fifo",
         [this] { preco.fifo = 5; },
         {},
         [](db::Dataset& q) { q.fieldByName("ID_CAMPANHA_FIFO").setAsFloat(3); },
         true,
         "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 5,0000 ) !"},
        {"preço mínimo",
         [this] { preco.minimo = 2.00006; },
         {},
         {},
         true,
         "Valor unitário não pode ser menor que 2,0001 !"},
        {"preço máximo", [this] { preco.maximo = 1.5; }, {}, {}, true, "O valor máximo permitido é de R$\u00a01,5000"},
        {"limite de crédito",
         [this] {
             exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
             exec("UPDATE ORVEX_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 1, LIMITE_CREDITO = 5");
         },
         {},
         {},
         true,
         "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !"},
        {"tabela",
         [this] { exec("DELETE FROM ORVEX_VEN.ITEM_PRECO"); },
         {},
         {},
         false,
         "Este produto não pertence à esta tabela! "},
        {"valor zerado",
         [this] { preco.minimo = 0; },
         {},
         [](db::Dataset& q) { q.fieldByName("VALOR_UNITARIO").setAsFloat(0.00004); },
         false,
         "O item está com o valor unitário zerado. Verifique!"},
        {"unidade de faturamento",
         {},
         {},
         [](db::Dataset& q) { q.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setAsString("CX"); },
         false,
         "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
         "cadastro de produto."},
        {"faturado",
         {},
         [](TF_DigitacaoPedidoDetalhe&) {},
         {},
         false,
         "Alteração não permitida! O Pedido já foi faturado!"},
        {"itens por nota",
         [this] { exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = 5860, TOTAL_ITENS_NOTA = 1"); },
         {},
         {},
         false,
         "Este pedido excedeu o total de 1 itens! Por favor, gere um novo pedido! "},
        {"item do pedido do cliente",
         {},
         [](TF_DigitacaoPedidoDetalhe& d) { d.vExigeInfPedidoCompraXML = 1; },
         {},
         false,
         "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE ORVEX_VEN.PRODUTO SET PESO_LIQUIDO = 1");
        exec("DELETE FROM ORVEX_VEN.LINHA_REPRESENTANTE");
        exec("INSERT INTO ORVEX_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (7, 1)");
        exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 0");
        exec("UPDATE ORVEX_FIN.CLIENTE SET BLOQUEIO_LIMITE_CLIENTE = 0, LIMITE_CREDITO = 1000000");
        exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = NULL, TOTAL_ITENS_NOTA = NULL");
        exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'A'");
        exec("DELETE FROM ORVEX_VEN.ITEM_PRECO");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO)"
            " VALUES (65001, 1, 42)");
        preco = {};
        if (c.banco) c.banco();
        if (c.finais) exec("DELETE FROM ORVEX_VEN.ITEM_PRECO");
        abrePedido(65001, [&](TF_DigitacaoPedidoDetalhe& d) {
            if (c.form) c.form(d);
            const bool faturado = c.finais || std::string(c.nome) == "faturado";
            if (faturado) exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'F'");
            ui.answer(forms::mrOk);
            EXPECT_EQ(posta(d, c.preenche), c.mensagem);
            EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO"), 1);
        });
    }
}

}  // namespace
