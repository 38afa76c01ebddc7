// The item form's quantities: unit kind and shipping mode, the quantity's
// shipped floor and re-pricing, the average weight or number of units, and
// the commercial and quota stock.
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
#include "platform/forms/Label.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/oracle/Clock.h"

#include <cmath>
#include <stdexcept>

namespace {

// Returns 0 for an empty field and also when the conversion throws, so the handlers below can
// compare and divide without a guard of their own.
double numeroOuZero(const db::Field& f) {
    try {
        return db::toFloatOrZero(f.value());
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// Clears the quantity when the unit kind is clicked, since a number typed in kilos means something
// else in units. Nothing is cleared while tipoPorCodigo_ is set or the item is not in edit.
void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaClick(forms::Component*) {
    db::Query& it = item();
    if (tipoPorCodigo_ || !it.editing()) return;
    it.fieldByName("QUANTIDADE").clear();
}

// Settles what depends on the unit kind: the description, the formatted quantity and the average.
// These are touched only in edit; the product name is looked up in any case but stored only in
// edit.
void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaExit(forms::Component*) {
    db::Query& it = item();
    if (it.editing()) {
        // Only "U" means units here. Any other value, an empty one included, is stored as QUILOS,
        // the same split that DBEdit2Enter makes.
        it.fieldByName("DESC_UNIDADE")
            .setAsString(it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "U" ? "QUILOS" : "UNIDADE");
        escreveQuantidadeFormatada();
        CalculaPesoMedio();
    }
    const db::Value nome =
        RetornaCampo("ORVEX_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", "", db::Value(Codigo_Produto->text()));
    if (it.editing()) it.fieldByName("NOME").setValue(nome);
}

// Prepares the quantity field: takes the unit from the item, sends the focus back to the product
// code while that is empty, and remembers the starting quantity.
void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter(forms::Component*) {
    db::Query& it = item();
    vUnidadeMedida = it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() != "U" ? "KG" : "UN";
    if (Codigo_Produto->text().empty() && Codigo_Produto->canFocus()) Codigo_Produto->setFocus();
    // DBEdit2Exit compares against this value, so leaving the field without a change keeps the
    // price as it is.
    Old_quantidade = numeroOuZero(it.fieldByName("QUANTIDADE"));
}

// Checks the shipped floor first, then reprices. VerificaExpedicao throws on a refused quantity,
// so in that case neither New_quantidade nor the price is touched.
void TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit(forms::Component*) {
    db::Query& it = item();
    // The check is skipped when the form has no active control.
    if (activeControl()) VerificaExpedicao();
    New_quantidade = numeroOuZero(it.fieldByName("QUANTIDADE"));
    // Both numbers come from the same field through the same conversion, so an untouched quantity
    // compares exactly equal.
    if (!it.editing() || Old_quantidade == New_quantidade) return;
    const std::string codigo = Codigo_Produto->text();
    db::Field& preco = it.fieldByName("VALOR_UNITARIO");
    // Three cases decide whether the table price replaces the current one. With
    // vQtdeNegociadaPorItem set it is always replaced. On a new item it needs
    // vExigeInfQtdeAuxiliar at 1 and a price that is not free. On an existing item only an empty
    // price is filled, so changing 10 to 12 keeps a price already there.
    if (lista().vQtdeNegociadaPorItem) {
        preco.setAsFloat(RetornaPrecoTabela(codigo));
    } else if (inserindo()) {
        if (pedido_.vExigeInfQtdeAuxiliar == 1 && !precoLivre()) preco.setAsFloat(RetornaPrecoTabela(codigo));
    } else if (preco.isNull() && !precoLivre()) {
        preco.setAsFloat(RetornaPrecoTabela(codigo));
    }
    // An item with a campaign takes the table price whatever the cases above decided, even when
    // the price is free. It must stay after them to have the last word, and before Valor_Total.
    if (db::toFloatOrZero(it.fieldByName("ID_CAMPANHA_FIFO").value()) > 0) preco.setAsFloat(RetornaPrecoTabela(codigo));
    Valor_Total();
}

// Refuses a quantity below what has already been shipped by throwing, so the caller stops there.
// The shipped amount is read from the database and not from the item dataset.
void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao() {
    db::Query& it = item();
    db::Query q("Q_QuantidadeExpedida");
    q.setDatabaseName("Data_Base");
    // The sum counts units for 'U' and weight for anything else, so it is in the same unit as the
    // quantity typed. The outer NVL turns the sum over no rows, as for an item not yet saved, into
    // 0.
    q.sql().setText(
        "SELECT /*PRG #271*/ NVL(SUM(DECODE(:TIPO, 'U', NVL(QUANTIDADE_EXPEDIDO, 0), NVL(QUANTIDADE_PESO, 0))), 0)"
        " EXPEDIDO FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    q.paramByName("TIPO").setAsString(it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "U" ? "U" : "P");
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO")
        .setAsFloat(db::toFloatOrZero(it.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value()));
    q.open();
    const double expedido = db::toFloatOrZero(q.fieldByName("EXPEDIDO").value());
    // Equal is accepted: with 50 shipped, 49.9 throws and 50 passes. An empty quantity counts as 0
    // and is refused once something was shipped. Orders whose origem is "BO" are exempt.
    if (expedido > 0 && lista().origem != "BO" && numeroOuZero(it.fieldByName("QUANTIDADE")) < expedido)
        throw std::runtime_error("Este Item está Expedido. Somente quantidades maiores do que a expedida (" +
                                 grid::formatNumber(expedido, "###,###,##0.000") + ") serão aceitas.");
}

// Fills xPeso, MediaPeso, MediaQuantidade and the two average labels. An item already shipped is
// measured by its real weight and count, and the method returns early; otherwise the figures are
// estimated from the stock average or the product's net weight.
void TF_DigitacaoPedidoDetalheProduto::CalculaPesoMedio() {
    db::Query& it = item();
    xPeso = 0;
    MediaQuantidade = 0;
    MediaPeso = 0;
    db::Query q("Q_PesoExpedido");
    q.setDatabaseName("Data_Base");
    q.sql().setText(
        "SELECT /*PRG# 271*/ NVL(SUM(NVL(QUANTIDADE_PESO, 0)), 0) PESO, NVL(SUM(NVL(QUANTIDADE_EXPEDIDO, 0)), 0)"
        " EXPEDIDO FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO")
        .setAsFloat(db::toFloatOrZero(it.fieldByName("SEQUENCIAL_ITEM_PEDIDO").value()));
    q.open();
    const double w = db::toFloatOrZero(q.fieldByName("PESO").value());
    const double s = db::toFloatOrZero(q.fieldByName("EXPEDIDO").value());
    xPeso = w;
    MediaPeso = w;
    // Unlike the exit handlers, this asks for "P" or "KG" explicitly, so an empty unit kind is
    // treated as units here.
    const bool quilos = it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "P" ||
                        it.fieldByName("TIPO_UNIDADE_MEDIDA").asString() == "KG";
    const bool unidadeKg = it.fieldByName("CODIGO_UNIDADE_MEDIDA").asString() == "KG";
    const double quantidade = numeroOuZero(it.fieldByName("QUANTIDADE"));

    // Both sums must be non-zero for the shipped figures to be used, which also keeps the division
    // by s below from dividing by zero.
    if (db::toFloatOrZero(it.fieldByName("EXPEDIDO_ITEM").value()) == 1 && w != 0 && s != 0) {
        if (quilos) {
            lbDescMedia->setCaption("Unidade Média :");
            MediaQuantidade = int(ArredondaValor(s));
            lbMedia->setCaption(grid::formatNumber(MediaQuantidade, ",0"));
        } else {
            lbDescMedia->setCaption("Peso Médio :");
            if (!unidadeKg) {
                lbMedia->setCaption("0,000");
            } else {
                // Average weight of one shipped unit: 100 kilos in 40 units give 2.5.
                xPeso = w / s;
                lbMedia->setCaption(grid::formatNumber(xPeso, ",0.000"));
            }
        }
        return;
    }

    const double empresa = numeroCabecalho("CODIGO_EMPRESA");
    const bool reservado = db::toFloatOrZero(RetornaCampo("ORVEX_VEN.PARAMETROS", "UTILIZA_ESTOQUE_RESERVADO",
                                                          "CODIGO_EMPRESA", "", db::Value(empresa))) == 1;
    const db::Value produto = it.fieldByName("SEQUENCIAL_PRODUTO").value();
    const double liquido =
        db::toFloatOrZero(RetornaCampo("ORVEX_VEN.PRODUTO", "PESO_LIQUIDO", "SEQUENCIAL_PRODUTO", "", produto));
    double porUnidade = liquido;
    // Companies that use reserved stock replace the net weight with the average that the database
    // package works out for the warehouse, as of now.
    if (reservado) {
        db::Query m("Q_PesoMedio");
        m.setDatabaseName("Data_Base");
        m.sql().setText(
            "SELECT /*PRG# 271*/ ORVEX_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(:PRODUTO, :EMPRESA, SYSDATE, :ALMOXARIFADO)"
            " PESO_MEDIO FROM DUAL");
        m.paramByName("PRODUTO").setAsFloat(db::toFloatOrZero(produto));
        m.paramByName("EMPRESA").setAsFloat(empresa);
        m.paramByName("ALMOXARIFADO").setAsFloat(Codigo_Almoxarifado);
        m.open();
        porUnidade = db::toFloatOrZero(m.fieldByName("PESO_MEDIO").value());
    }
    if (porUnidade != 0) {
        xPeso = porUnidade;
        MediaPeso = porUnidade;
    } else if (reservado) {
        // Without an average weight in stock the product's net weight stands in.
        xPeso = liquido;
        MediaPeso = liquido * quantidade;
    }
    if (quilos) {
        lbDescMedia->setCaption("Unidade Média :");
        // Guards the division below: without a weight or a quantity the number of units is 0.
        if (xPeso <= 0 || quantidade <= 0) {
            MediaQuantidade = 0;
        } else {
            // Estimated units are quantity over unit weight: 100 kilos at 2.5 each give 40. A
            // positive quantity never shows as zero units, so 1 kilo of a product weighing 10
            // still counts as 1.
            MediaQuantidade = int(ArredondaValor(quantidade / xPeso));
            if (MediaQuantidade == 0) MediaQuantidade = 1;
        }
        lbMedia->setCaption(grid::formatNumber(MediaQuantidade, ",0"));
    } else {
        lbDescMedia->setCaption("Peso Médio :");
        lbMedia->setCaption(unidadeKg ? grid::formatNumber(xPeso, ",0.000") : "0,000");
    }
}

// Reopens the stock query for one product, and only while its group is visible. The parameter
// hides the form's control of the same name, so here Codigo_Produto is a number.
void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(double Codigo_Produto) {
    if (!gbEstoqueVirtual->visible()) return;
    const int versao = int(db::toFloatOrZero(RetornaConfiguracao("VERSAO_ESTOQUE_COMERCIAL")));
    // Version 1 reads the stock with the day's production, version 2 the commercial stock alone.
    const std::string funcao =
        versao == 1 ? "ORVEX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(:CODIGO_EMPRESA, :ALMOXARIFADO,"
                      " PR.CODIGO_MATERIAL, TRUNC(SYSDATE), :DATA_EMBARQUE)"
                    : "orvex_mat.pkg_saldo_estoque.ppl_saldo_comercial_disponivel(:ALMOXARIFADO, PR.CODIGO_MATERIAL,"
                      " TRUNC(SYSDATE), :DATA_EMBARQUE)";
    const std::string quantidade = versao == 1 ? "S.QTDE_DISPONIVEL_PRODUCAO" : "S.QUANTIDADE_DISPONIVEL";
    const std::string peso = versao == 1 ? "S.PESO_DISPONIVEL_PRODUCAO" : "S.PESO_DISPONIVEL";
    // The query is closed before its text changes, because the two versions call different
    // functions with different parameters.
    Q_Estoque_venda->close();
    // PRODUTO must come before TABLE(...) in the FROM list, since the function takes
    // PR.CODIGO_MATERIAL from it.
    Q_Estoque_venda->sql().setText(
        "SELECT /*PRG# 271*/ " + quantidade + " DISPONIVEL_CAIXA, " + peso +
        " DISPONIVEL_PESO, NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) UNIDADE_MEDIDA"
        " FROM ORVEX_VEN.PRODUTO PR, TABLE(" +
        funcao + ") S WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO AND S.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO");
    // Only the version 1 text contains this parameter, so it is set under the same condition that
    // chose the text.
    if (versao == 1) Q_Estoque_venda->paramByName("CODIGO_EMPRESA").setAsFloat(numeroCabecalho("CODIGO_EMPRESA"));
    Q_Estoque_venda->paramByName("ALMOXARIFADO").setAsFloat(Codigo_Almoxarifado);
    Q_Estoque_venda->paramByName("CODIGO_PRODUTO").setAsString(grid::formatNumber(Codigo_Produto, ""));
    // The stock is asked for the shipping date, else the delivery date, else today. The floor
    // drops the time of day from the server clock: 45000.75 becomes 45000.
    db::Value embarque = doCabecalho("DATA_EMBARQUE");
    if (db::isNull(embarque)) embarque = doCabecalho("DATA_ENTREGA");
    if (db::isNull(embarque)) embarque = db::DateTime{std::floor(oracle::serverNow().days)};
    Q_Estoque_venda->paramByName("DATA_EMBARQUE").setDataType(db::DataType::DateTime);
    Q_Estoque_venda->paramByName("DATA_EMBARQUE").setValue(embarque);
    Q_Estoque_venda->open();
}

// Reopens the availability query for the item's product, the order's region and sector, its issue
// date and the item's campaign.
void TF_DigitacaoPedidoDetalheProduto::AbreDisponibilidade() {
    db::Query& it = item();
    Q_Disponibilidade->close();
    Q_Disponibilidade->paramByName("CODIGO_EMPRESA").setAsFloat(numeroCabecalho("CODIGO_EMPRESA"));
    const double produto = db::toFloatOrZero(it.fieldByName("SEQUENCIAL_PRODUTO").value());
    // While the item has no product number yet, the one held by the form is used.
    Q_Disponibilidade->paramByName("SEQUENCIAL_PRODUTO").setAsFloat(produto > 0 ? produto : sequencial_produto);
    Q_Disponibilidade->paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(numeroCabecalho("SEQUENCIAL_REGIAO_VENDA"));
    Q_Disponibilidade->paramByName("SEQUENCIAL_SETOR_VENDA").setAsFloat(numeroCabecalho("SEQUENCIAL_SETOR_VENDA"));
    Q_Disponibilidade->paramByName("DATA").setValue(doCabecalho("DATA_EMISSAO"));
    Q_Disponibilidade->paramByName("ID_CAMPANHA_FIFO")
        .setAsFloat(db::toFloatOrZero(it.fieldByName("ID_CAMPANHA_FIFO").value()));
    Q_Disponibilidade->open();
}

// Shows or hides the auxiliary quantity panel by shipping mode. The first option always hides it;
// another option shows it only when vExigeInfQtdeAuxiliar is 1, and under the simplified manual
// process it just locks the choice.
void TF_DigitacaoPedidoDetalheProduto::dbRgFormaExpedicaoClick(forms::Component*) {
    if (dbRgFormaExpedicao->itemIndex() == 0) {
        pnlItemPedidoQtdeAuxiliar->setVisible(false);
        return;
    }
    if (lista().ProcessoSimplificadoExpedicaoManual != 0) {
        dbRgFormaExpedicao->setEnabled(false);
        return;
    }
    if (pedido_.vExigeInfQtdeAuxiliar == 1) pnlItemPedidoQtdeAuxiliar->setVisible(true);
}

// The simplified manual process wins over every permission, and the queries in
// PermiteAlterarFormaExpedicao are then not run.
void TF_DigitacaoPedidoDetalheProduto::HabilitaFormaExpedicao() {
    if (lista().ProcessoSimplificadoExpedicaoManual != 0) dbRgFormaExpedicao->setEnabled(false);
    else dbRgFormaExpedicao->setEnabled(PermiteAlterarFormaExpedicao());
}

// Two levels of lock. When the company's parameter is 1, only users listed for that company may
// change the mode and the order's own flag is not consulted; otherwise that flag must be 0.
bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarFormaExpedicao() {
    const double empresa = numeroCabecalho("CODIGO_EMPRESA");
    if (BloqueiaFormaExpedicao(empresa) == 1) {
        db::Query q("Q_UsuarioFormaExpedicao");
        q.setDatabaseName("Data_Base");
        // USER is the name of the database session's user, compared without regard to case. One
        // matching row is enough.
        q.sql().setText(
            "SELECT /*PRG# 271*/ 1 FROM ORVEX_VEN.USUARIO_FORMA_EXPEDICAO WHERE CODIGO_EMPRESA = :EMPRESA"
            " AND UPPER(USUARIO) = UPPER(USER)");
        q.paramByName("EMPRESA").setAsFloat(empresa);
        q.open();
        return !q.isEmpty();
    }
    return numeroCabecalho("BLOQUEIA_FORMA_EXPEDICAO") == 0;
}

int TF_DigitacaoPedidoDetalheProduto::BloqueiaFormaExpedicao(double codigoEmpresa) {
    return int(db::toFloatOrZero(RetornaCampo("ORVEX_VEN.PARAMETROS", "BLOQUEIA_FORMA_EXPEDICAO", "CODIGO_EMPRESA", "",
                                              db::Value(codigoEmpresa))));
}
