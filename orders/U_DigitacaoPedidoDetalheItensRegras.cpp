// The order item's posting rules: every post of Q_Item_Pedido passes this one
// chain of checks in a fixed order, fills the item's derived columns and is
// refused with a message and a silent abort at the first check that fails.
// The order's shown total grows only once every check has passed.
#include "dbutil/U_Global_Library.h"
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoFaturamento.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <stdexcept>
#include <string>

using namespace orders::validacao;

namespace {

// Built once and shared. Leaving out the group separator makes 1234.5 read "1234,5"; numeroTexto
// drops needless zeros, and quatroCasas keeps four places, so 12.5 becomes "12,5000".
const QLocale& brasil() {
    static const QLocale l = [] {
        QLocale x(QLocale::Portuguese, QLocale::Brazil);
        x.setNumberOptions(QLocale::OmitGroupSeparator);
        return x;
    }();
    return l;
}

// A number as the user's settings write it, without needless zeros.
std::string numeroTexto(double v) { return brasil().toString(v, 'g', 15).toStdString(); }

// Fixed with four decimals ("%.4F").
std::string quatroCasas(double v) { return brasil().toString(v, 'f', 4).toStdString(); }

// Currency with four decimals in the user's settings.
std::string moedaQuatroCasas(double v) {
    // Uses a locale of its own because the shared one omits the group separator, which an amount
    // of money should show.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toCurrencyString(v, "R$", 4).toStdString();
}

double r4(double v) { return TF_DigitacaoPedidoDetalhe::ArredondaCasasPedido(4, v); }
double t4(double v) { return TF_DigitacaoPedidoDetalhe::TruncaCasasPedido(4, v); }

// A product was typed: a code above zero, or one that is not a number at all.
bool produtoInformado(const std::string& codigo) {
    // "15" and "A12" count as typed; blank, "0" and "-3" don't.
    const std::string c = db::trimmed(codigo);
    if (c.empty()) return false;
    bool numero = false;
    const double v = QString::fromStdString(c).toDouble(&numero);
    return !numero || v > 0;
}

bool inserindo(db::Dataset& t) { return t.state() == db::DatasetState::Insert; }
bool editandoItem(db::Dataset& t) { return t.state() == db::DatasetState::Edit; }

// The field's value when the post began (null for a new row).
db::Value anterior(db::Dataset& t, const char* campo) {
    db::Field* f = t.findField(campo);
    if (!f || inserindo(t)) return db::Value{};
    return f->oldValue();
}

// On a new row every column that exists counts as changed, while a column missing from the query
// counts as unchanged. Checks meant for changes to a stored item therefore have to test for edit
// state as well.
bool diferente(db::Dataset& t, const char* campo) {
    db::Field* f = t.findField(campo);
    if (!f) return false;
    if (inserindo(t)) return true;
    return !(f->value() == f->oldValue());
}

// Skips a column the query doesn't have. Where fieldByName is used instead, the column is
// required.
void poe(db::Dataset& t, const char* campo, const db::Value& v) {
    if (db::Field* f = t.findField(campo)) f->setValue(v);
}

// A null setting becomes empty text, so comparing it with a code simply fails.
std::string configuracao(const char* coluna) {
    const db::Value v = RetornaConfiguracao(coluna);
    return db::isNull(v) ? std::string() : db::toText(v);
}

// The item form, when one is open on the item.
TF_DigitacaoPedidoDetalheProduto* formItem() { return F_DigitacaoPedidoDetalheProduto; }

// A control of the item form takes the focus when the form is shown and it can.
void focaNoItem(forms::Control* c) {
    TF_DigitacaoPedidoDetalheProduto* f = formItem();
    if (f && c && f->visible() && c->canFocus()) c->setFocus();
}

// "Focus the item": the product code while inserting, the quantity while editing.
void focaItem() {
    if (TF_DigitacaoPedidoDetalheProduto* f = formItem(); f && f->visible()) f->FocaEditAposMensagem();
}

// The refusal of a check: its message, then the focus on the item (or on
// the control given) and the silent abort.
[[noreturn]] void recusaNoItem(const std::string& texto, forms::MsgKind tipo, forms::Control* foco = nullptr) {
    // The message comes first and the focus after it, because the dialog holds the focus while it
    // is open. Callers pass a null control when no item form is open, and then focaItem is used,
    // which does nothing without a form.
    forms::messageDlg(texto, tipo, {forms::MsgButton::ok});
    if (foco) focaNoItem(foco);
    else focaItem();
    throw db::Abort();
}

double parametroLista(TF_DigitacaoPedido& lista, const char* coluna) {
    // The parameters are opened on first use and stay open; without a row the parameter counts as
    // 0.
    db::Query& p = *lista.Q_Parametros;
    if (!p.active()) p.open();
    return p.isEmpty() ? 0 : numero(p, coluna);
}

}  // namespace

// An exception from any step stops the post, and the row stays in edit or insert state. Columns
// filled before the refusal keep their new values there, and the next attempt runs the chain from
// the top. Several steps depend on earlier ones: the product key feeds the price query, and its
// row feeds the floors, the ceiling and the campaign price.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost() {
    db::Query& item = *Q_Item_Pedido;
    db::Query& cabecalho = *MainTable;
    const bool novo = inserindo(item);
    const bool alterando = editandoItem(item);
    const std::string origem = lista_.origem;
    const double pedido = numero(cabecalho, "SEQUENCIAL_PEDIDO");

    // The item's price table; one equal to the order's is left to follow it.
    double tabela = numero(cabecalho, "SEQUENCIAL_TABELA_PRECO");
    if (!nulo(item, "SEQUENCIAL_TABELA_PRECO")) {
        tabela = numero(item, "SEQUENCIAL_TABELA_PRECO");
        // The column is emptied but the local variable keeps the number, so later steps have to
        // use the variable and not the field.
        if (tabela == numero(cabecalho, "SEQUENCIAL_TABELA_PRECO")) item.fieldByName("SEQUENCIAL_TABELA_PRECO").clear();
    }
    TF_DigitacaoPedidoDetalheProduto* form = formItem();
    if (form && !nulo(item, "SEQUENCIAL_TABELA_PRECO")) form->validaTabelaPrecoItem(form);

    // The shown average keeps only its decimal separator.
    if (form) {
        // With a comma as decimal sign the dots are removed, so "1.234,5" becomes "1234,5". The
        // caption is parsed as a number further down for kilogram items.
        std::string media = form->lbMedia->caption();
        const char grupo = brasil().decimalPoint() == QChar(',') ? '.' : ',';
        std::erase(media, grupo);
        form->lbMedia->setCaption(media);
    }

    if (novo || (alterando && diferente(item, "VALOR_TOTAL"))) vExecutouAtualizacaoLimiteCredCliente = false;

    // With a limit of 10, the eleventh item is refused because 10 are already stored. A limit of 0
    // means none, and changing an item of a full order stays possible.
    if (limite_itens_pedido > 0 && novo && limite_itens_pedido <= QuantidadeItensPedido(pedido))
        recusaNoItem("Quantidade de itens maior que a quantidade permitida.", forms::MsgKind::warning);

    // Filled just when it is still 0, so a product remembered earlier is not overwritten by the
    // one now in the row.
    if (old_sequencial_produto == 0) old_sequencial_produto = numero(item, "SEQUENCIAL_PRODUTO");

    // The shipping mode is fixed as soon as one lot row exists for the item. Unlike the other
    // refusals, this one carries its text in the exception and shows no dialog of its own.
    if (alterando && diferente(item, "MODO_EMBARQUE") &&
        existe("SELECT /*PRG#270*/ 1 EXPEDIDO FROM ORVEX_VEN.ITEM_PEDIDO_LOTE"
               " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO",
               {{"SEQUENCIAL_ITEM_PEDIDO", valor(item, "SEQUENCIAL_ITEM_PEDIDO")}})) {
        focaItem();
        throw std::runtime_error(
            "Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de Expedição\"!");
    }

    // Taken once at the start; the checks below work with this number.
    const double quantidade = numero(item, "QUANTIDADE");
    if (quantidade <= 0)
        recusaNoItem("Valor inválido para o campo quantidade.\rValor informado: " + numeroTexto(quantidade),
                     forms::MsgKind::warning);

    // The representative comes from the row of the order list, not from the header being edited. A
    // product without a line finds no match in the join and is refused as well.
    if (!existe(" select /*PRG#270*/ l.* from orvex_ven.produto p, orvex_ven.linha_representante l"
                " where l.sequencial_linha = p.sequencial_linha and l.codigo_representante = :codigo_representante"
                " and p.codigo_produto = :codigo_produto",
                {{"codigo_representante", valor(*lista_.MainTable, "CODIGO_REPRESENTANTE")},
                 {"codigo_produto", db::Value(texto(item, "CODIGO_PRODUTO"))}}))
        recusaNoItem(
            "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as preferências do"
            " cadastro do agente.",
            forms::MsgKind::warning);

    // Units and weight of the item; the item form's averages count 0 without it.
    const bool porUnidade = texto(item, "TIPO_UNIDADE_MEDIDA") == "U" || texto(item, "TIPO_UNIDADE_MEDIDA") == "UN";
    // One figure is typed and the other comes from the form: a unit item of 10 gives 10 units and
    // the form's average weight, while a kilogram item of 250 gives a weight of 250 and the form's
    // average count. Both are stored at the very end.
    const double unidades = porUnidade ? quantidade : (form ? form->MediaQuantidade : 0);
    const double peso = porUnidade ? (form ? form->MediaPeso : 0) : quantidade;

    // The product by its typed code, bound as a parameter.
    {
        auto produto = abre(
            "SELECT /*PRG#270*/ P.sequencial_produto SEQUENCIAL, P.PESO_LIQUIDO , M.TIPO_MATERIAL"
            " FROM ORVEX_VEN.Produto P LEFT JOIN ORVEX_MAT.MATERIAL M ON M.codigo_material = P.codigo_material"
            " WHERE P.Codigo_Produto = :CODIGO_PRODUTO",
            {{"CODIGO_PRODUTO", db::Value(texto(item, "CODIGO_PRODUTO"))}});
        // The key is looked up again on every post, so it follows the typed code. An unknown code
        // gives 0 and is refused by the next test.
        item.fieldByName("SEQUENCIAL_PRODUTO").setAsFloat(produto->isEmpty() ? 0 : numero(*produto, "SEQUENCIAL"));
        // A product without net weight passes just when its material type is "S"; an unknown
        // product fails in either case.
        if ((produto->isEmpty() || numero(*produto, "PESO_LIQUIDO") <= 0) &&
            (produto->isEmpty() || texto(*produto, "TIPO_MATERIAL") != "S"))
            recusaNoItem("Produto sem Peso Líquido Cadastrado!", forms::MsgKind::warning);
    }

    // The quantity the price list reckons with.
    double q = 0;
    // The larger of the two quantities decides the price: with 500 planned, an item of 80 is
    // priced as 500, and one of 600 as 600.
    if (lista_.vExibirQtdeNegociadaMixProduto) {
        const double prevista = numero(cabecalho, "QUANTIDADE_PREVISTA");
        q = quantidade > prevista ? quantidade : prevista;
    } else if (novo || diferente(item, "QUANTIDADE")) {
        // Needs the product key set above. An edited item whose quantity didn't change skips this
        // query and uses the factor stored in the row.
        Q_CALCULA_FATOR->close();
        Q_CALCULA_FATOR->paramByName("SEQUENCIAL_TABELA_PRECO").setAsFloat(tabela);
        Q_CALCULA_FATOR->paramByName("SEQUENCIAL_PRODUTO").setAsFloat(numero(item, "SEQUENCIAL_PRODUTO"));
        // Kilogram items count by the average the item form shows.
        const std::string tipoUnidade = texto(item, "TIPO_UNIDADE_MEDIDA");
        double base = quantidade;
        // A membership test by substring that accepts "P" and "KG". Empty text is ruled out first
        // because find would report it as present.
        if (form && !tipoUnidade.empty() && std::string("KG,P").find(tipoUnidade) != std::string::npos)
            base = brasil().toDouble(QString::fromStdString(form->lbMedia->caption()).trimmed());
        Q_CALCULA_FATOR->paramByName("QUANTIDADE").setAsFloat(base);
        Q_CALCULA_FATOR->open();
        q = numero(*Q_CALCULA_FATOR, "QUANTIDADE_FATOR");
    } else {
        q = numero(item, "QUANTIDADE_ITEM_FATOR");
    }

    // Leaves its result in Q_PPL_TABELA_PRECO, which the price checks below read as preco. The
    // table number passed is the local one, since the item's column may just have been emptied.
    AbrePrecoTabelaItem(valor(cabecalho, "DATA_EMISSAO"), numero(item, "ID_CAMPANHA_FIFO"),
                        numero(item, "SEQUENCIAL_ITEM_PEDIDO"), q, 0, numero(cabecalho, "ID_SECAO_COMERCIAL"),
                        numero(cabecalho, "ID_ESPECIE_COBRANCA"), numero(cabecalho, "CODIGO_REPRESENTANTE"),
                        numero(cabecalho, "SEQUENCIAL_REGIAO_VENDA"), sequencial_linha,
                        numero(cabecalho, "SEQUENCIAL_CONDICAO_PAGAMENTO"), numero(cabecalho, "CODIGO_CLIENTE"),
                        numero(*lista_.Q_Empresa, "CODIGO_EMPRESA"), numero(item, "SEQUENCIAL_PRODUTO"), tabela);
    db::Query& preco = *Q_PPL_TABELA_PRECO;
    // No price row and a row not released for sale are treated alike.
    if (preco.isEmpty() || numero(preco, "VENDA_LIBERADA") != 1) {
        focaItem();
        recusa("Este produto não está liberado na tabela de preço ! ", forms::MsgKind::warning);
    }

    // The FIFO campaign's floor.
    const bool campanha = numero(item, "ID_CAMPANHA_FIFO") > 0;
    // Stays 0 for an item without a campaign, which switches off both this floor and the raise of
    // the price further down.
    double fifo = 0;
    if (produtoInformado(texto(item, "CODIGO_PRODUTO")) && campanha) fifo = numero(preco, "PRECO_FIFO");
    if (fifo > 0 && r4(fifo) > r4(numero(item, "VALOR_UNITARIO"))) {
        // Quantity and price are both emptied, so the user has to enter the pair again.
        item.fieldByName("QUANTIDADE").clear();
        item.fieldByName("VALOR_UNITARIO").clear();
        recusaNoItem("Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ " +
                         quatroCasas(fifo) + " ) !",
                     forms::MsgKind::warning);
    }

    // The price floors.
    const bool semCampanha = numero(item, "ID_CAMPANHA_FIFO") == 0;
    const double unitario = numero(item, "VALOR_UNITARIO");
    // Doesn't return, because recusaNoItem throws. Whatever follows a call to it runs just for
    // prices that reached the floor.
    auto abaixo = [&](double piso) {
        recusaNoItem("Valor unitário não pode ser menor que " + quatroCasas(piso) + " !", forms::MsgKind::warning,
                     form ? form->DBEdit3 : nullptr);
    };
    auto pesoNegociado = [&] { poe(item, "PESO_MINIMO_NEGOCIADO", valor(preco, "PESO_MINIMO_NEGOCIADO")); };
    // A nonzero parameter allows prices below the table: the table price is noted for reference
    // and neither floor nor ceiling is tested.
    if (parametroLista(lista_, "ITEM_PEDIDO_ABAIXO_TABELA") != 0) {
        poe(item, "VALOR_UNITARIO_TABELA", valor(preco, "PRECO_MINIMO_TABELA"));
    } else if (db::toFloatOrZero(valor(cabecalho, "CONDICAO_DESCONTO_ACRESCER")) == 1) {
        // The released price is the floor when it is above zero, otherwise the agreed one. With no
        // released price and 8.50 agreed, 8.49999 is cut to 8.4999 and refused.
        double piso = 0;
        if (numero(preco, "PRECO_LIBERADO") <= 0) {
            piso = r4(numero(preco, "PRECO_ACORDO"));
        } else {
            pesoNegociado();
            piso = r4(numero(preco, "PRECO_LIBERADO"));
        }
        if (piso > r4(t4(unitario)) && semCampanha) abaixo(piso);
    } else if (ValidaTabelaPreco()) {
        if (numero(preco, "TABELA_PRECO_BASE") != 0) {
            // A product missing from the base table has no base price to compare with, so the item
            // is refused before the comparison.
            if (nulo(preco, "SEQUENCIAL_PRODUTO_BASE") || numero(preco, "SEQUENCIAL_PRODUTO_BASE") == 0)
                recusaNoItem("O Produto " + texto(item, "CODIGO_PRODUTO") + " não está informado na Tabela Base " +
                                 texto(preco, "NUMERO_TABELA_BASE") + " .Verifique!",
                             forms::MsgKind::warning, form ? form->Codigo_Produto : nullptr);
            // A price at or above the base price needs no further floor. Below it, with no
            // released price, the promotion is tested before the table price: base 10, promotion
            // 9.50 and table 9 refuse 9.20, while without a promotion 9.20 passes.
            if (r4(numero(preco, "PRECO_BASE")) > r4(t4(unitario))) {
                if (numero(preco, "PRECO_LIBERADO") <= 0) {
                    const double promocao = numero(preco, "PRECO_PROMOCAO");
                    if (promocao > 0 && r4(promocao) > r4(unitario) && semCampanha) abaixo(r4(promocao));
                    const double tabelaPreco = r4(numero(preco, "PRECO_TABELA"));
                    if (tabelaPreco > r4(t4(unitario)) && semCampanha) abaixo(tabelaPreco);
                } else {
                    pesoNegociado();
                    // Once a released price exists it is the sole floor below the base price; the
                    // promotion and table prices are not consulted.
                    const double liberado = r4(t4(numero(preco, "PRECO_LIBERADO")));
                    if (liberado > r4(t4(unitario)) && semCampanha) abaixo(liberado);
                }
            }
        } else {
            const double minimo = r4(numero(preco, "PRECO_MINIMO"));
            if (minimo > r4(unitario) && semCampanha) abaixo(minimo);
        }
        // Reached after the floors have passed, so a refused price leaves these reference columns
        // alone.
        pesoNegociado();
        poe(item, "VALOR_UNITARIO_TABELA", valor(preco, "PRECO_MINIMO_TABELA"));
        poe(item, "VALOR_UNITARIO_MINIMO", valor(preco, "PRECO_MINIMO"));
        ValidaPrecoMaximo(r4(unitario), r4(numero(preco, "PRECO_TABELA")), r4(numero(preco, "PRECO_LIBERADO")),
                          r4(numero(preco, "PRECO_MAXIMO")));
    }

    // The table price an agent of commission by composition sees.
    {
        // Runs after all three ways of testing the floor and may replace the table price one of
        // them stored.
        Q_TipoComissao->close();
        Q_TipoComissao->paramByName("codigo_representante").setAsFloat(numero(cabecalho, "CODIGO_REPRESENTANTE"));
        Q_TipoComissao->open();
        if (!Q_TipoComissao->isEmpty() && texto(*Q_TipoComissao, "COMPOSICAO") == "O") {
            // Every setting but "T", a missing one included, takes the table price already read.
            // With "T" the database function works it out from the table, product, line, payment
            // condition, customer and region.
            if (configuracao("valor_unitario_tabela_preco") != "T") {
                poe(item, "VALOR_UNITARIO_TABELA", valor(preco, "PRECO_MINIMO_TABELA"));
            } else {
                auto v = abre(
                    "SELECT /*PRG#270*/ ORVEX_VEN.PKG_TABELA_PRECO.valor_unitario_tabela(:tabela, :produto, :linha,"
                    " :condicao, :cliente, :regiao) valor_tabela FROM DUAL",
                    {{"tabela", db::Value(tabela)},
                     {"produto", valor(item, "SEQUENCIAL_PRODUTO")},
                     {"linha", db::Value(sequencial_linha)},
                     {"condicao", valor(cabecalho, "SEQUENCIAL_CONDICAO_PAGAMENTO")},
                     {"cliente", valor(cabecalho, "CODIGO_CLIENTE")},
                     {"regiao", valor(cabecalho, "SEQUENCIAL_REGIAO_VENDA")}});
                poe(item, "VALOR_UNITARIO_TABELA", valor(*v, "VALOR_TABELA"));
            }
        }
    }

    // The value this post adds to the order.
    const double acrescimo = ArredondaCasasPedido(
        2, novo ? numero(item, "VALOR_TOTAL") : numero(item, "VALOR_TOTAL") - numero(anterior(item, "VALOR_TOTAL")));

    // A change that lowers the total or leaves it equal skips the limits, so an order already
    // above its limit can still be reduced.
    if (novo || (alterando && acrescimo > 0)) {
        Q_Credito_Cliente->close();
        Q_Cliente->close();
        // The customer is read for the header's entity and company, because the kind of limit
        // tested below comes from this row.
        Q_Cliente->paramByName("CODIGO_ENTIDADE").setAsFloat(numero(cabecalho, "CODIGO_ENTIDADE_CLIENTE"));
        Q_Cliente->paramByName("CODIGO_EMPRESA").setAsFloat(numero(cabecalho, "CODIGO_EMPRESA"));
        Q_Cliente->open();
        auto advertencia = [](const char* texto) {
            forms::dialogService().messageBox(texto, ".:: Advertência ::.", forms::mb::ok | forms::mb::iconWarning);
            throw db::Abort();
        };
        // The credit limit is tested for every customer. After it comes one of two further limits:
        // per day when the type is "D", per order for any other type.
        if (UltrapassouLimiteCredito(acrescimo, true))
            advertencia("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
        if (texto(*Q_Cliente, "TIPO_LIMITE_PEDIDO") != "D") {
            if (UltrapassouLimitePedido(acrescimo))
                advertencia("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
        } else if (UltrapassouLimiteDia(acrescimo)) {
            advertencia("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
        }
    }

    // Checks the local table number, as the item's own column is empty when it follows the order's
    // table.
    if (!existe(" select /*PRG#270*/ * from orvex_ven.item_preco where sequencial_produto = :sequencial_produto"
                " and sequencial_tabela_preco = :sequencial_tabela_preco",
                {{"sequencial_produto", valor(item, "SEQUENCIAL_PRODUTO")},
                 {"sequencial_tabela_preco", db::Value(tabela)}}))
        recusaNoItem("Este produto não pertence à esta tabela! ", forms::MsgKind::warning);

    // What the stored item has shipped.
    if (origem != "BO") {
        // Read from the database and not from the row on screen, so shipments made since the item
        // was opened are seen. The outer join returns an item without lots with a count of 0, and
        // a new item has no row at all; both get zeros.
        auto expedido = abre(
            "SELECT /*PRG#270*/ IT.EXPEDIDO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_PESO,"
            " COUNT(L.SEQUENCIAL_ITEM_PEDIDO) TEM_ITEM_LOTE FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.ITEM_PEDIDO_LOTE L"
            " WHERE IT.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"
            " AND L.SEQUENCIAL_ITEM_PEDIDO (+) = IT.SEQUENCIAL_ITEM_PEDIDO"
            " GROUP BY IT.EXPEDIDO, IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE_PESO",
            {{"SEQUENCIAL_ITEM_PEDIDO", valor(item, "SEQUENCIAL_ITEM_PEDIDO")}});
        const bool temLote = !expedido->isEmpty() && numero(*expedido, "TEM_ITEM_LOTE") > 0;
        poe(item, "QUANTIDADE_EXPEDIDO", temLote ? valor(*expedido, "QUANTIDADE_EXPEDIDO") : db::Value(0.0));
        poe(item, "QUANTIDADE_PESO", temLote ? valor(*expedido, "QUANTIDADE_PESO") : db::Value(0.0));
        poe(item, "EXPEDIDO_ITEM", temLote ? valor(*expedido, "EXPEDIDO") : db::Value(0.0));
    }
    // More than the item form opened with: the item is no longer shipped.
    if (form && quantidade > form->Quantidade) poe(item, "EXPEDIDO_ITEM", 0.0);

    // Must follow the reading above, since "L" is judged by the shipped quantities just set. "B"
    // is marked as shipped even if the step before reset the mark; "L" with something shipped
    // keeps the mark it has.
    if (!lista_.ProcessoSimplificadoExpedicaoManual) {
        const std::string modo = texto(item, "MODO_EMBARQUE");
        if (modo == "B") poe(item, "EXPEDIDO_ITEM", 1.0);
        else if (modo == "L" && numero(item, "QUANTIDADE_EXPEDIDO") == 0 && numero(item, "QUANTIDADE_PESO") == 0)
            poe(item, "EXPEDIDO_ITEM", 0.0);
    }

    // The unit price: raised to the campaign's, else cut at four places.
    if (numero(item, "VALOR_UNITARIO") < fifo && campanha) {
        item.fieldByName("VALOR_UNITARIO").setAsFloat(fifo);
    } else {
        Q_Valor->close();
        Q_Valor->paramByName("valor").setDataType(db::DataType::Float);
        Q_Valor->paramByName("valor").setValue(valor(item, "VALOR_UNITARIO"));
        Q_Valor->open();
        item.fieldByName("VALOR_UNITARIO").setValue(valor(*Q_Valor, "VALOR"));
    }
    // Tested after the cut to four places, so a price such as 0.00004, which has become 0, is
    // caught too.
    if (numero(item, "VALOR_UNITARIO") == 0)
        recusaNoItem("O item está com o valor unitário zerado. Verifique!", forms::MsgKind::error,
                     form ? form->DBEdit3 : nullptr);

    // The billing product and unit.
    if (db::trimmed(texto(item, "CODIGO_PRODUTO_FATURAMENTO")).empty()) {
        // An emptied billing code also clears its key, so the row doesn't keep pointing to the
        // former billing product.
        poe(item, "SEQUENCIAL_PRODUTO_FATURAMENTO", db::Value{});
    } else {
        poe(item, "SEQUENCIAL_PRODUTO_FATURAMENTO",
            RetornaCampo("orvex_ven.produto", "sequencial_produto", "codigo_produto", "",
                         texto(item, "CODIGO_PRODUTO_FATURAMENTO")));
    }
    const std::string unidade = db::trimmed(texto(item, "UNIDADE_MEDIDA_FATURAMENTO"));
    if (!unidade.empty()) {
        std::string codigo = db::trimmed(texto(item, "CODIGO_PRODUTO_FATURAMENTO"));
        // Without a billing product, the unit is looked up among the conversions of the item's own
        // product.
        if (codigo.empty()) codigo = db::trimmed(texto(item, "CODIGO_PRODUTO"));
        if (!existe(" SELECT /*PRG #271 */ U.DESCRICAO FROM ORVEX_MAT.UNIDADE_MEDIDA U, ORVEX_MAT.CONVERSAO_UNIDADE C,"
                    " ORVEX_VEN.PRODUTO P WHERE U.UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO"
                    " AND C.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND C.UNIDADE_MEDIDA_CONVERSAO = :UNIDADE"
                    " AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO",
                    {{"UNIDADE", db::Value(unidade)}, {"CODIGO_PRODUTO", db::Value(codigo)}}))
            recusaNoItem(
                "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de"
                " unidade do cadastro de produto.",
                forms::MsgKind::warning);
    }

    // The item form's own checks: the billing unit differs from the item's,
    // the quantity is not below what was shipped, the commission is allowed.
    if (form) {
        if (form->vVisualizaCriterioFat == 1 && texto(item, "UNIDADE_MEDIDA_FATURAMENTO") == form->vUnidadeMedida)
            recusaNoItem(
                "A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida informada"
                " no folder geral opção \"Tipo de Medida\".",
                forms::MsgKind::error, form->faturamento ? form->faturamento->DBEdit6 : nullptr);
        form->VerificaExpedicao();
        // Shows no message of its own before the abort. New items and orders opened from "BO" are
        // not asked for this permission.
        if (alterando && origem != "BO" && !form->ValidaPermissaoUsuario(numero(item, "COMISSAO"))) throw db::Abort();
    }

    // Orders grouped for invoicing keep their items.
    const bool mudouFaturamento =
        diferente(item, "SEQUENCIAL_PRODUTO_FATURAMENTO") || diferente(item, "UNIDADE_MEDIDA_FATURAMENTO") ||
        diferente(item, "QUANTIDADE_FATURAMENTO") || diferente(item, "VALOR_UNITARIO_FATURAMENTO") ||
        diferente(item, "SEQUENCIAL_PRODUTO") || diferente(item, "QUANTIDADE") ||
        (form && form->vVisualizaCriterioFat == 1 && diferente(item, "VALOR_UNITARIO"));
    if (alterando && mudouFaturamento && configuracao("utiliza_pedido_plataforma") == "1") {
        // An order marked for the platform is a source of a grouping: it is locked once it has
        // been grouped and the resulting order has an invoice that is not cancelled. Any other
        // order is locked if it is itself the result of a grouping. In the query an invoice with
        // no situation counts as "X", and so as not cancelled.
        if (numero(cabecalho, "PEDIDO_PLATAFORMA") == 1) {
            if (existe(
                    "SELECT /*PRG #270*/ V.* FROM ( SELECT (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_DISTRIBUICAO_PEDIDO I,"
                    " ORVEX_VEN.DISTRIBUICAO_PEDIDO D WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
                    " AND D.ID_DISTRIBUICAO_PEDIDO = I.ID_DISTRIBUICAO_PEDIDO) TEM_DISTRIBUICAO,"
                    " (SELECT CASE WHEN COUNT(*) > 0 THEN 1 ELSE 0 END FROM ORVEX_VEN.ITEM_DISTRIBUICAO_PEDIDO I,"
                    " ORVEX_VEN.DISTRIBUICAO_PEDIDO D, ORVEX_MAT.NOTA_SAIDA N"
                    " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
                    " AND D.ID_DISTRIBUICAO_PEDIDO = I.ID_DISTRIBUICAO_PEDIDO"
                    " AND N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO AND NVL(N.SITUACAO,'X') <> 'C') TEM_NOTA"
                    " FROM DUAL) V WHERE V.TEM_DISTRIBUICAO <> 0 AND V.TEM_NOTA = 1",
                    {{"SEQUENCIAL_PEDIDO", db::Value(pedido)}}))
                recusa("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!",
                       forms::MsgKind::error);
        } else if (existe("SELECT /*PRG #270*/ D.SEQUENCIAL_PEDIDO FROM ORVEX_VEN.DISTRIBUICAO_PEDIDO D"
                          " WHERE D.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                          {{"SEQUENCIAL_PEDIDO", db::Value(pedido)}})) {
            recusa(
                "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário Desfazer"
                " o Agrupamento para efetuar a alteração!",
                forms::MsgKind::error);
        }
    }

    {
        // Asked of the database again, because the order may have been invoiced since this form
        // read its header.
        auto situacao = abre("SELECT P.SITUACAO FROM ORVEX_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                             {{"SEQUENCIAL_PEDIDO", db::Value(pedido)}});
        if (!situacao->isEmpty() && texto(*situacao, "SITUACAO") == "F")
            recusa("Alteração não permitida! O Pedido já foi faturado!", forms::MsgKind::error);
    }

    // Re-invoicing a return report: the weights follow the quantity.
    if (origem == "BO" && diferente(item, "QUANTIDADE")) {
        auto produto = abre(
            "SELECT /*PRG#270*/ CODIGO_UNIDADE_MEDIDA, NVL(QUANTIDADE_EMBALAGEM, 0) QUANTIDADE_EMBALAGEM"
            " FROM ORVEX_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
            {{"SEQUENCIAL_PRODUTO", valor(item, "SEQUENCIAL_PRODUTO")}});
        const double pesoBruto = numero(item, "PESO_BRUTO");
        if (texto(item, "TIPO_UNIDADE_MEDIDA") == "P" || texto(item, "TIPO_UNIDADE_MEDIDA") == "KG") {
            poe(item, "QUANTIDADE_PESO", quantidade);
            // For a weight item the count is derived: 100 with a gross weight of 25 gives 4,
            // rounded to a whole number. A gross weight of 0 gives 0 and avoids the division.
            poe(item, "QUANTIDADE_EXPEDIDO", pesoBruto != 0 ? std::nearbyint(quantidade / pesoBruto) : 0.0);
        } else {
            poe(item, "QUANTIDADE_EXPEDIDO", quantidade);
            const double embalagem = numero(*produto, "QUANTIDADE_EMBALAGEM");
            // When the product's own unit is "P", the weight is the quantity times the gross
            // weight. Otherwise it is divided by the pack size: 10 times 2 over 5 gives 4, and a
            // pack size of 0 gives 0.
            poe(item, "QUANTIDADE_PESO",
                texto(*produto, "CODIGO_UNIDADE_MEDIDA") == "P"
                    ? quantidade * pesoBruto
                    : (embalagem != 0 ? quantidade * pesoBruto / embalagem : 0.0));
        }
        // Uses the shipped quantity written just above, so it can't move ahead of that step. A
        // result of 0 or less leaves the gross weight already in the row.
        auto bruto = abre(
            " SELECT orvex_ven.peso_bruto_produto(:p_sequencial_produto,:p_peso_refaturar,0,:p_quantidade_refaturar)"
            " qtde_peso_bruto FROM DUAL",
            {{"p_sequencial_produto", valor(item, "SEQUENCIAL_PRODUTO")},
             {"p_peso_refaturar", db::Value(quantidade)},
             {"p_quantidade_refaturar", valor(item, "QUANTIDADE_EXPEDIDO")}});
        if (numero(*bruto, "QTDE_PESO_BRUTO") > 0) poe(item, "QUANTIDADE_PESO_BRUTO", valor(*bruto, "QTDE_PESO_BRUTO"));
    }

    // Items per invoice.
    const double totalItensNota = numero(v_total_itens_nota);
    if (numero(v_codigo_pais_empresa) == 5860 && totalItensNota > 0) {
        // Counts the other stored items and adds one for this item, whether it is new or changed.
        // With a limit of 5, four others give 5 and pass, while five others give 6 and are
        // refused.
        auto n = abre(
            " select count(1) + 1 quantidade_itens from orvex_ven.item_pedido where sequencial_pedido = "
            ":sequencial_pedido"
            " and sequencial_item_pedido <> :sequencial_item_pedido",
            {{"sequencial_pedido", db::Value(pedido)},
             {"sequencial_item_pedido", db::Value(numero(item, "SEQUENCIAL_ITEM_PEDIDO"))}});
        if (numero(*n, "QUANTIDADE_ITENS") > totalItensNota)
            recusaNoItem("Este pedido excedeu o total de " + numeroTexto(totalItensNota) +
                             " itens! Por favor, gere um novo pedido! ",
                         forms::MsgKind::error);
    }

    // When the setting asks for it, both the customer's item number, which must be above zero, and
    // the customer's product code are required.
    if (vExigeInfPedidoCompraXML == 1) {
        if (db::toFloatOrZero(valor(item, "CODIGO_ITEM_PEDIDO_CLIENTE")) <= 0)
            recusaNoItem("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!",
                         forms::MsgKind::warning, form ? form->edtItemPedidoCliente : nullptr);
        if (db::trimmed(texto(item, "CODIGO_PRODUTO_CLIENTE")).empty())
            recusaNoItem("ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!",
                         forms::MsgKind::warning, form ? form->edtCodigoProdutoCliente : nullptr);
    }
    // Required just for items with shipping mode "B"; with any other mode the auxiliary quantity
    // may stay empty.
    if (vExigeInfQtdeAuxiliar == 1 && texto(item, "MODO_EMBARQUE") == "B" && numero(item, "QUANTIDADE_AUXILIAR") <= 0)
        recusaNoItem("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!",
                     forms::MsgKind::warning, form ? form->DBEdit10 : nullptr);

    // A kilogram item keeps the average weight the item form worked with.
    if (form && (texto(item, "TIPO_UNIDADE_MEDIDA") == "P" || texto(item, "TIPO_UNIDADE_MEDIDA") == "KG"))
        poe(item, "PESO_MEDIO_ESTOQUE", form->xPeso);

    // Every check passed: the counts, the stored unit codes and the order's shown total.
    if (porUnidade || unidades != 0) poe(item, "QUANTIDADE_ITEM", unidades);
    // Written for a unit item just when the form supplied an average, and the same goes for the
    // count of a kilogram item above. Without the form the averages are 0, and storing them would
    // wipe the figures already in the row.
    if (!porUnidade || peso != 0) poe(item, "PESO_ITEM", peso);
    const std::string tipo = texto(item, "TIPO_UNIDADE_MEDIDA");
    // The codes are unified after the checks, which accept both spellings: "KG" is stored as "P"
    // and "UN" as "U".
    if (tipo == "KG") item.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("P");
    else if (tipo == "UN") item.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("U");
    db::Query& listaPedido = *lista_.MainTable;
    if (db::Field* total = listaPedido.findField("VALOR_TOTAL")) {
        // The counterpart of the subtraction in B_ExcluiClick. A negative difference lowers the
        // total: 500 and -20 give 480.
        const double atual = numero(total->value());
        if (listaPedido.state() == db::DatasetState::Browse) listaPedido.edit();
        total->setAsFloat(atual + acrescimo);
    }
}

void TF_DigitacaoPedidoDetalhe::ValidaPrecoMaximo(double unitario, double tabela, double liberado, double maximo) {
    (void)tabela;  // the ceiling is measured against the released and maximum prices only
    Q_Categoria->close();
    Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->open();
    // Set before the early returns below, so the flag follows the order's category even when the
    // price needs no ceiling.
    necessitaAprovacao = !Q_Categoria->isEmpty() && texto(*Q_Categoria, "NECESSITA_APROVACAO") == "S";
    // A zero price, a price not above the maximum and an item in a campaign all pass without a
    // ceiling.
    if (unitario == 0 || !(r4(maximo) < r4(unitario)) || numero(*Q_Item_Pedido, "ID_CAMPANHA_FIFO") != 0) return;
    double limite = maximo;
    // A released price takes the place of the maximum. With a maximum of 10 and 12 released, 11
    // passes, while 13 is stopped and the message names 12.
    if (liberado > 0) {
        if (!(liberado < unitario)) return;
        limite = liberado;
    }
    // With this method and a category that needs approval, the user is warned and the post goes
    // on. In every other case the price is refused below.
    if (necessitaAprovacao && configuracao("CALCULO_FATURAMENTO") == "METODO_O") {
        forms::messageDlg(
            "O valor máximo permitido é de " + moedaQuatroCasas(limite) + ". O Pedido será enviado para Aprovação!",
            forms::MsgKind::warning, {forms::MsgButton::ok});
        return;
    }
    recusa("O valor máximo permitido é de " + moedaQuatroCasas(limite), forms::MsgKind::warning);
}
