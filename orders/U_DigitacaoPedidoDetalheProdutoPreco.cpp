// The item form's price, total and commission: the proposed price from the
// order's price function, the item total, and who may change the commission.
#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/DisplayFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// A column the dataset lacks reads as 0 instead of raising an error, so the callers can test
// optional prices and flags with plain comparisons.
double numero(const db::Dataset& d, const char* campo) {
    const db::Field* f = const_cast<db::Dataset&>(d).findField(campo);
    return f ? db::toFloatOrZero(f->value()) : 0;
}

}  // namespace

double TF_DigitacaoPedidoDetalheProduto::ArredondaPreco(unsigned char places, double value) {
    // Only 2 and 4 places exist here: a request for 2 gives 2, and any other number, such as 3,
    // gives 4.
    return TF_DigitacaoPedidoDetalhe::ArredondaCasasPedido(places == 2 ? 2 : 4, value);
}

// The argument is ignored. The product comes from sequencial_produto, the table from
// vSequencialTabelaPreco and the line from pedido_.sequencial_linha, so all three must be up to
// date before the call; Codigo_ProdutoExit sets the product and the line just before it asks for
// the price.
double TF_DigitacaoPedidoDetalheProduto::RetornaPrecoTabela(const std::string&) {
    db::Query& it = item();
    // Cleared first, because the caption is set again only when a special price wins; otherwise
    // the text of the previous product would stay.
    lb_descricao_preco->setCaption("");
    // The average factor: the average weight shown for a unit item weighed
    // in kilograms (to the 3 places shown), else 1.
    if (xPeso <= 0) CalculaPesoMedio();
    const double mostrado =
        it.fieldByName("CODIGO_UNIDADE_MEDIDA").asString() == "KG" ? std::round(xPeso * 1000) / 1000 : 0;
    // A weight of 12.3456 gives a factor of 12.346, while 0.0004 rounds to 0 and falls back to 1,
    // so that the quantity is not multiplied away.
    const double fator = mostrado > 0 ? mostrado : 1;

    // The query is shared through the order form and may still be open from an earlier price, so
    // it is closed before its parameters change and opened again once all are set.
    db::Query& precos = *pedido_.Q_PPL_TABELA_PRECO;
    precos.close();
    precos.paramByName("SEQ_TABELA_PRECO").setAsFloat(vSequencialTabelaPreco);
    precos.paramByName("SEQ_PRODUTO").setAsFloat(sequencial_produto);
    precos.paramByName("CODIGO_EMPRESA").setAsFloat(codigoEmpresa());
    precos.paramByName("CODIGO_CLIENTE").setAsFloat(numeroCabecalho("CODIGO_CLIENTE"));
    precos.paramByName("SEQ_CONDICAO_PAGAMENTO").setAsFloat(numeroCabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    precos.paramByName("DATA").setValue(doCabecalho("DATA_EMISSAO"));
    precos.paramByName("SEQUENCIAL_LINHA").setAsFloat(pedido_.sequencial_linha);
    precos.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(numeroCabecalho("SEQUENCIAL_REGIAO_VENDA"));
    precos.paramByName("CODIGO_REPRESENTANTE").setAsFloat(numeroCabecalho("CODIGO_REPRESENTANTE"));
    precos.paramByName("SEQ_ESPECIE_COBRANCA").setAsFloat(numeroCabecalho("ID_ESPECIE_COBRANCA"));
    precos.paramByName("ID_SECAO_COMERCIAL").setAsFloat(numeroCabecalho("ID_SECAO_COMERCIAL"));
    precos.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(numero(it, "SEQUENCIAL_ITEM_PEDIDO"));
    precos.paramByName("ID_CAMPANHA_FIFO").setAsFloat(numero(it, "ID_CAMPANHA_FIFO"));
    const double quantidade = numero(it, "QUANTIDADE");
    // The price function gets either a forecast quantity or a weight, and the other one goes as 0.
    // In the mix mode the larger of the item's total and the order's forecast counts: 80 and 100
    // send 100.
    if (lista().vExibirQtdeNegociadaMixProduto) {
        precos.paramByName("PESO").setAsFloat(0);
        precos.paramByName("QUANTIDADE_PREVISTA")
            .setAsFloat(std::max(numero(it, "TOTAL_QUANTIDADE_ITEM"), numeroCabecalho("QUANTIDADE_PREVISTA")));
    } else {
        // Ten units with a factor of 12.346 send 123.46; an item of type "P" sends its quantity
        // unchanged.
        precos.paramByName("PESO").setAsFloat(
            it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "P" ? quantidade * fator : quantidade);
        precos.paramByName("QUANTIDADE_PREVISTA").setAsFloat(0);
    }
    precos.open();

    auto preco = [&](const char* coluna) { return ArredondaPreco(4, numero(precos, coluna)); };
    const double minimo = preco("PRECO_MINIMO");
    // A positive minimum price takes the place of the table price: with a minimum of 10.50 and a
    // table price of 12.00, v_preco_tabela becomes 10.50, and that is also the value shown in the
    // caption.
    v_preco_tabela = minimo > 0 ? minimo : preco("PRECO_TABELA");
    const std::string tabela = " - Valor Tabela: " + grid::formatNumber(v_preco_tabela, "###,###,##0.0000");
    const struct {
        const char* coluna;
        const char* origem;
    } especiais[] = {{"PRECO_LIBERADO", "(*Preço Liberado*)"},
                     {"PRECO_ACORDO", "(*Acordo Comercial sobre Preço Tabela*)"},
                     {"PRECO_PROMOCAO", "(*Preço Promocional*)"}};
    // The order of the list is the priority, not the amount. With no released price, an agreement
    // of 9.80 wins over a promotion of 9.50. The caption still shows the table value beside the
    // reason.
    for (const auto& e : especiais) {
        const double p = preco(e.coluna);
        if (p > 0) {
            lb_descricao_preco->setCaption(e.origem + tabela);
            return p;
        }
    }
    return v_preco_tabela;
}

void TF_DigitacaoPedidoDetalheProduto::Valor_Total() {
    // Refreshes xPeso, which the total below multiplies by.
    CalculaPesoMedio();
    db::Query& it = item();
    double bruto = numero(it, "VALOR_UNITARIO") * numero(it, "QUANTIDADE");
    if (it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "P" &&
        it.fieldByName("CODIGO_UNIDADE_MEDIDA").asString() == "KG")
        bruto *= xPeso;
    // The discount is a percentage of the gross value. A price of 5.00 for 10 units of 12.5 kg
    // gives 625.00, and a DESCONTO of 4 leaves 600.00.
    const double total = bruto - numero(it, "DESCONTO") / 100 * bruto;
    editaItem();
    // Both conditions must hold for the total to keep all its decimals; every other order gets it
    // rounded to 2 places.
    const bool moedaEstrangeira =
        db::toFloatOrZero(RetornaConfiguracao("CODIGO_PAIS_EMPRESA")) == 5860 &&
        db::toFloatOrZero(RetornaConfiguracao("MOEDA_ESTRANGEIRA1")) == digitacao_pedido::vIndiceDolar;
    it.fieldByName("VALOR_TOTAL").setAsFloat(moedaEstrangeira ? total : ArredondaPreco(2, total));
}

bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarPreco(double tabelaPreco) {
    db::Query q("Q_PermiteAlterarPreco");
    q.setDatabaseName("Data_Base");
    q.sql().setText(
        "SELECT /*PRG# 271*/ NVL(T.PERMITIR_ALTERAR_PRECO, 1) PERMITIR_ALTERAR_PRECO FROM ORVEX_VEN.TABELA_PRECO TP"
        " LEFT JOIN ORVEX_VEN.TIPO_TABELA T ON T.ID_TIPO_TABELA = TP.ID_TIPO_TABELA"
        " WHERE TP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    q.paramByName("SEQUENCIAL_TABELA_PRECO").setAsFloat(tabelaPreco);
    q.open();
    // A table that is not found allows the change, and so does a flag that is null or a table
    // without a type, since NVL turns both into 1.
    return q.isEmpty() || db::toFloatOrZero(q.fieldByName("PERMITIR_ALTERAR_PRECO").value()) == 1;
}

// Compares the new percentage with OldComissao, which PropoeComissao sets to the calculated
// commission, not to what the item held before.
bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value) {
    if (!Q_Parametro_Funcionario->active()) leParametrosFuncionario();
    if (Q_Parametro_Funcionario->isEmpty() || numero(*Q_Parametro_Funcionario, "PERMITE_VISUALIZAR_COMISSAO") != 1)
        return true;
    const db::Field& modo = Q_Parametro_Funcionario->fieldByName("MODO_ALTERACAO_COMISSAO");
    if (modo.isNull()) return true;
    // Mode 1 refuses a raise and mode 0 a reduction, while an equal value passes in both. With
    // OldComissao at 3, mode 1 refuses 3.5 and accepts 2.5. A null mode has already passed above.
    if (modo.asFloat() == 1 && Value > OldComissao) {
        forms::messageDlg("Usuário não possui permissão para aumentar o percentual de comissão!",
                          forms::MsgKind::information, {forms::MsgButton::ok});
        return false;
    }
    if (modo.asFloat() == 0 && Value < OldComissao) {
        forms::messageDlg("Usuário não possui permissão para reduzir o percentual de comissão!",
                          forms::MsgKind::information, {forms::MsgButton::ok});
        return false;
    }
    return true;
}

void TF_DigitacaoPedidoDetalheProduto::PropoeComissao() {
    db::Query& it = item();
    Q_Comissao->close();
    Q_Comissao->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(numeroCabecalho("SEQUENCIAL_PEDIDO"));
    Q_Comissao->paramByName("CODIGO_REPRESENTANTE").setAsFloat(numeroCabecalho("CODIGO_REPRESENTANTE"));
    Q_Comissao->paramByName("CODIGO_EMPRESA").setAsFloat(numeroCabecalho("CODIGO_EMPRESA"));
    Q_Comissao->open();
    // The employee's parameters are read on first need and reused while the query stays open.
    if (!Q_Parametro_Funcionario->active()) leParametrosFuncionario();
    if (Q_Comissao->isEmpty() || numero(*Q_Comissao, "ALTERA_COMISSAO_ITEM_PEDIDO") != 1 ||
        Q_Parametro_Funcionario->isEmpty() || numero(*Q_Parametro_Funcionario, "PERMITE_VISUALIZAR_COMISSAO") != 1)
        return;
    db::Query c("Q_ComissaoItem");
    c.setDatabaseName("Data_Base");
    c.sql().setText(
        "SELECT /*PRG# 271*/ ORVEX_VEN.PKG_PEDIDO.COMISSAO(:PEDIDO, (SELECT P.SEQUENCIAL_PRODUTO FROM"
        " ORVEX_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO), :TABELA) COMISSAO FROM DUAL");
    c.paramByName("PEDIDO").setAsFloat(numeroCabecalho("SEQUENCIAL_PEDIDO"));
    c.paramByName("CODIGO_PRODUTO").setAsString(Codigo_Produto->text());
    c.paramByName("TABELA").setAsFloat(numero(it, "SEQUENCIAL_TABELA_PRECO"));
    c.open();
    // Kept as a value rather than a number, so that a missing commission can be told from a
    // commission of 0 in the check below.
    const db::Value proposta = c.fieldByName("COMISSAO").value();
    const bool porPedido = numero(*Q_Comissao, "UTILIZA_COMISSAO_PEDIDO") == 0;
    const bool tipoComComposicao = !Q_Comissao->fieldByName("ID_TIPO_COMISSAO").isNull() &&
                                   Q_Comissao->fieldByName("COMPOSICAO").asString() != "R";
    if (db::isNull(proposta) && porPedido && tipoComComposicao)
        recusa("Verifique a configuração do Tipo de Comissão do Agente: !", Codigo_Produto);
    const double comissao = db::toFloatOrZero(proposta);
    editaItem();
    db::Field& campo = it.fieldByName("COMISSAO");
    // On an existing item a commission already stored is kept; the proposal fills it only when it
    // is null.
    if (inserindo() || campo.isNull()) campo.setAsFloat(comissao);
    // Takes the calculated value even when the item kept its own, as this is the base
    // ValidaPermissaoUsuario measures from.
    OldComissao = comissao;
    for (forms::Control* ctl : std::initializer_list<forms::Control*>{DBEdit1, lbComissao, lbComissaoPercentual})
        ctl->setVisible(true);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit3Exit(forms::Component*) {
    Valor_Total();
    // With the commission field visible the item is not finished yet, and DBEdit1Exit moves on
    // instead.
    if (lista().origem == "BO" || DBEdit1->visible()) return;
    db::Query& it = item();
    if (numero(it, "VALOR_UNITARIO") <= 0 || numero(it, "QUANTIDADE") <= 0 || TabSheetExport->tabVisible()) return;
    // The product field follows its search button here, so it stays locked when the button is
    // locked.
    if (!Codigo_Produto->enabled()) Codigo_Produto->setEnabled(B_Produto->enabled());
    if (editando()) B_Grava->click();
    else if (inserindo()) AvancaProximoItem(true);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit1Exit(forms::Component*) {
    Valor_Total();
    Codigo_Produto->setEnabled(true);
    AvancaProximoItem(true);
}
