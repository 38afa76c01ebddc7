// Price tables that negotiate the quantity per order ("Mix de Produtos"): the
// quantity foreseen for the whole order, what remains to place, the minimum
// price of every item for that quantity and the "&Calcular" button that
// brings the items to it; and the item grid's alter button, double click and
// row colours.
#include "dbutil/U_Global_Library.h"
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QColor>
#include <QEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

#include <cmath>
#include <optional>
#include <string>

using orders::validacao::numero;
using orders::validacao::recusa;
using orders::validacao::texto;
using orders::validacao::valor;

namespace {

// Built on the first call and then shared by precoTexto and lido, so the text one writes is read
// back by the other with the same separators: 1234.5 becomes "1.234,5000" and is read again as
// 1234.5.
const QLocale& brasil() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// A price shown with four decimals ("###,##0.0000").
std::string precoTexto(double v) { return brasil().toString(v, 'f', 4).toStdString(); }

// A number as the grid shows it; nothing when the text is not one.
std::optional<double> lido(const std::string& texto) {
    // The Brazilian reading comes first and the one with a decimal point is only the fallback. The
    // order matters: "1.234" is accepted here as 1234, while "1234.56" is refused by the Brazilian
    // locale and so reaches the second reading, which gives 1234.56.
    bool ok = false;
    double v = brasil().toDouble(QString::fromStdString(texto).trimmed(), &ok);
    if (!ok) v = QString::fromStdString(texto).trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// The hint over the column "Nº Itens": shown once per row while the mouse
// moves over its cells, hidden anywhere else and when the mouse leaves.
class DicaUnidadesVendidas : public QObject {
public:
    DicaUnidadesVendidas(grid::TableView& view, QObject* parent) : QObject(parent), view_(view) {}

    // Watches the grid's viewport. linha_ holds the row whose hint was last shown, so moving along
    // the cells of one row does not show it again. Apart from the ToolTip event, each event goes
    // on to the base filter, so the grid still receives its mouse events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The position of the event is relative to the viewport the filter is installed on,
            // which is what indexAt expects; it is mapped to screen coordinates only for showText.
            const QModelIndex index = view_.tableWidget()->indexAt(pos);
            const std::vector<grid::GridColumn*> colunas = view_.visibleColumns();
            // The model's column number is used as an index into the visible columns, so it is
            // checked against their count before the name is read.
            const bool sobre = index.isValid() && index.column() < static_cast<int>(colunas.size()) &&
                               colunas[std::size_t(index.column())]->name() == "cxGridItensDBTVUNIDADES_VENDIDAS";
            if (!sobre) esconde();
            else if (index.row() != linha_) {
                linha_ = index.row();
                QToolTip::showText(view_.tableWidget()->viewport()->mapToGlobal(pos),
                                   "Base de calculo para variação de preços por unidade vendida",
                                   view_.tableWidget()->viewport());
            }
        } else if (event->type() == QEvent::Leave) {
            esconde();
        } else if (event->type() == QEvent::ToolTip) {
            return true;  // only this hint shows here
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void esconde() {
        // With -1 no row counts as shown, so coming back to the same row brings the hint up again.
        linha_ = -1;
        QToolTip::hideText();
    }
    // Held by reference and not owned: the view must outlive this filter.
    grid::TableView& view_;
    int linha_ = -1;
};

}  // namespace

// Runs the price query for one item and leaves the result open in Q_PPL_TABELA_PRECO, where
// btnCalcularClick and CalculaPrecoMinimoItens read it; the next call replaces that result, so it
// must be read before. Nearly all arguments are doubles, so the compiler does not notice two of
// them swapped: keep the order of the signature when calling.
void TF_DigitacaoPedidoDetalhe::AbrePrecoTabelaItem(const db::Value& data, double campanhaFifo, double item,
                                                    double quantidadePrevista, double peso, double secao,
                                                    double especieCobranca, double representante, double regiaoVenda,
                                                    double linha, double condicaoPagamento, double cliente,
                                                    double empresa, double produto, double tabelaPreco) {
    db::Query& q = *Q_PPL_TABELA_PRECO;
    q.close();
    q.paramByName("SEQ_TABELA_PRECO").setAsFloat(tabelaPreco);
    q.paramByName("SEQ_PRODUTO").setAsFloat(produto);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
    q.paramByName("CODIGO_CLIENTE").setAsFloat(cliente);
    q.paramByName("SEQ_CONDICAO_PAGAMENTO").setAsFloat(condicaoPagamento);
    q.paramByName("DATA").setValue(data);
    q.paramByName("SEQUENCIAL_LINHA").setAsFloat(linha);
    q.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(regiaoVenda);
    q.paramByName("CODIGO_REPRESENTANTE").setAsFloat(representante);
    q.paramByName("SEQ_ESPECIE_COBRANCA").setAsFloat(especieCobranca);
    q.paramByName("ID_SECAO_COMERCIAL").setAsFloat(secao);
    q.paramByName("PESO").setAsFloat(peso);
    q.paramByName("QUANTIDADE_PREVISTA").setAsFloat(quantidadePrevista);
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(item);
    q.paramByName("ID_CAMPANHA_FIFO").setAsFloat(campanhaFifo);
    q.open();
}

void TF_DigitacaoPedidoDetalhe::ConfiguraQuantidadeNegociada() {
    // The negotiated quantity is shown only for an order with no origin order and when the list's
    // flag asks for it.
    gbQtdeNegociadaMixProduto->setVisible(campoNulo("SEQUENCIAL_PEDIDO_ORIGEM") &&
                                          lista_.vExibirQtdeNegociadaMixProduto);
    const bool fechado = campoNumero("FECHADO") == 1;
    if (gbQtdeNegociadaMixProduto->visible()) {
        QuantidadePrevista_OK = campoNumero("QUANTIDADE_PREVISTA") > 0;
        // The calculation needs at least one item and an order that is not closed.
        btnCalcular->setEnabled(!fechado && Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty());
        edtQuantidadePrevista->setReadOnly(fechado);
        Ativa_Desativa_Campo(*edtQuantidadePrevista, fechado ? 0 : 1);
    } else {
        // With the group hidden there is no quantity to ask for, so the flag must not hold back
        // code that waits for it.
        QuantidadePrevista_OK = true;
    }
    B_FecharPedido->setCaption(fechado ? "&Reabrir" : "&Fechar");
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit(forms::Component*) {
    if (!lista_.vExibirQtdeNegociadaMixProduto) return;
    db::Query& pedido = *MainTable;
    if (pedido.state() == db::DatasetState::Browse) pedido.edit();
    // The total is read from the current item row and rounded to a whole number. Without items it
    // is 0, so the whole foreseen quantity remains.
    const double total = Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty()
                             ? std::nearbyint(numero(*Q_Item_Pedido, "TOTAL_QUANTIDADE_ITEM"))
                             : 0;
    const double restante = campoNumero("QUANTIDADE_PREVISTA") - total;
    // What remains never goes below zero: 100 foreseen with 70 placed leaves 30, and with 120
    // placed leaves 0.
    pedido.fieldByName("RESTANTE_MIX_PRODUTO").setAsFloat(restante < 0 ? 0 : restante);
    QuantidadePrevista_OK = campoNumero("QUANTIDADE_PREVISTA") > 0;
    // Only a header still being inserted, with all its checks passed, goes straight on to adding
    // the first item; on an existing order leaving this field just recalculates the minimum
    // prices.
    if (pedido.state() == db::DatasetState::Insert && Agente_OK && Cliente_OK && Categoria_OK && DataEntrega_OK &&
        TabelaPreco_OK && CondicaoPagamento_OK && EspeciePagamento_OK && NotaDevolucao_Ok && QuantidadePrevista_OK)
        B_Adiciona->click();
    CalculaPrecoMinimoItens();
}

// Ends the current edit of the header, saving it when alterarPedido() agrees and cancelling it
// otherwise, then puts the header back in edit. Callers write header fields right after this,
// which needs the edit state.
void TF_DigitacaoPedidoDetalhe::GravaOuCancelaCabecalho() {
    if (alterarPedido()) Grava();
    else Cancela();
    if (!MainTable->isEmpty()) MainTable->edit();
}

// Works in three steps: it settles the foreseen quantity with the user, writes the minimum price
// of each item straight to the database, and reopens the items to show the result.
void TF_DigitacaoPedidoDetalhe::btnCalcularClick(forms::Component*) {
    if (!btnCalcular->enabled()) return;
    db::Query& pedido = *MainTable;
    db::Query& itens = *Q_Item_Pedido;
    // A function rather than a stored value, because the total is read again after the header has
    // been saved and the items' pending changes dropped.
    const auto total = [&] { return itens.isEmpty() ? 0.0 : numero(itens, "TOTAL_QUANTIDADE_ITEM"); };
    if (campoNumero("RESTANTE_MIX_PRODUTO") > 0) {
        // Any answer but yes aborts before anything has been changed.
        if (forms::messageDlg("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade"
                              " prevista e prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado com base na"
                              " nova quantidade prevista).",
                              forms::MsgKind::confirmation,
                              {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
            throw db::Abort();
        if (pedido.editing()) {
            modifica_item = true;
            GravaOuCancelaCabecalho();
            // The foreseen quantity comes down to what was really placed: with 100 foreseen and 80
            // placed it becomes 80 and nothing remains. These values are set after the first save
            // or cancel, which would otherwise end the edit holding them; the block below deals
            // with them in a second pass.
            pedido.fieldByName("QUANTIDADE_PREVISTA").setAsFloat(std::nearbyint(total()));
            pedido.fieldByName("RESTANTE_MIX_PRODUTO").setAsFloat(0);
        }
    }
    if (pedido.editing()) {
        modifica_item = false;
        GravaOuCancelaCabecalho();
    }
    // Changes still held in the item grid are dropped before the total is taken, since the prices
    // are written by SQL and not through the grid.
    itens.cancelUpdates();
    // Taken once, before the loop, so that each item is priced for the quantity of the whole order
    // and not for its own.
    const double prevista = total();
    itens.first();
    while (!itens.eof()) {
        const double tabela = numero(pedido, "SEQUENCIAL_TABELA_PRECO");
        AbrePrecoTabelaItem(valor(pedido, "DATA_EMISSAO"), numero(itens, "ID_CAMPANHA_FIFO"),
                            numero(itens, "SEQUENCIAL_ITEM_PEDIDO"), prevista, 0, numero(pedido, "ID_SECAO_COMERCIAL"),
                            numero(pedido, "ID_ESPECIE_COBRANCA"), numero(pedido, "CODIGO_REPRESENTANTE"),
                            numero(pedido, "SEQUENCIAL_REGIAO_VENDA"), sequencial_linha,
                            numero(pedido, "SEQUENCIAL_CONDICAO_PAGAMENTO"), numero(pedido, "CODIGO_CLIENTE"),
                            numero(*lista_.Q_Empresa, "CODIGO_EMPRESA"), numero(itens, "SEQUENCIAL_PRODUTO"), tabela);
        db::Query& preco = *Q_PPL_TABELA_PRECO;
        // An item with no price row, or with a minimum of zero, keeps the prices it has.
        if (!preco.isEmpty() && numero(preco, "PRECO_MINIMO") > 0) {
            db::Query atualiza;
            atualiza.setDatabaseName("Data_Base");
            // PRECO_MINIMO appears twice in the statement, so one bound value becomes both the
            // unit price and its minimum.
            atualiza.sql().setText(
                "UPDATE /*PRG#270*/ ORVEX_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = :PRECO_MINIMO,"
                " PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO, VALOR_UNITARIO_TABELA = :PRECO_MINIMO_TABELA,"
                " VALOR_UNITARIO_MINIMO = :PRECO_MINIMO WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
            for (const char* p : {"PRECO_MINIMO", "PESO_MINIMO_NEGOCIADO", "PRECO_MINIMO_TABELA"}) {
                // The type is declared before the value, so a null field still reaches the
                // database as a typed parameter.
                atualiza.paramByName(p).setDataType(db::DataType::Float);
                atualiza.paramByName(p).setValue(valor(preco, p));
            }
            atualiza.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(numero(itens, "SEQUENCIAL_ITEM_PEDIDO"));
            atualiza.execSQL();
        }
        itens.cancelUpdates();
        itens.next();
    }
    // The open rows still hold the prices from before the updates; only closing and opening the
    // query again shows the new ones.
    itens.close();
    itens.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    itens.open();
}

// Fills the PRECO_MINIMO column of each item by walking the grid's own query, then puts the
// handlers, the pending state and the current row back as they were. The text written here is what
// the row colours compare with the unit price.
void TF_DigitacaoPedidoDetalhe::CalculaPrecoMinimoItens() {
    if (!MainTable || campoNumero("FECHADO") > 0) return;
    // The message is hidden before the recalculation; the cell style shows it again when it paints
    // a price below the minimum.
    if (campoNumero("VARIACAO_UNIDADE_VENDIDA") > 0) pnlMensagemGrid->setVisible(false);
    db::Query& itens = *Q_Item_Pedido;
    // An item being edited is left alone: the walk below moves the cursor and posts rows.
    if (!itens.active() || itens.isEmpty() || itens.editing()) return;
    db::Query& pedido = *MainTable;
    // The minimum price is shown only: the rows are not posted through the
    // item rules, and keep no change to apply.
    const bool pendentes = itens.updatesPending();
    db::Dataset::Event antes = std::move(itens.beforePost), depois = std::move(itens.afterPost),
                       rolagem = std::move(itens.afterScroll);
    // A handler that was moved from has no guaranteed state, so each one is emptied explicitly to
    // stay silent during the loop.
    itens.beforePost = nullptr;
    itens.afterPost = nullptr;
    itens.afterScroll = nullptr;
    const db::Bookmark atual = itens.bookmark();
    // Runs on each way out, also when a price query fails halfway, so the item rules are never
    // left switched off.
    auto volta = core::onScopeExit([&] {
        itens.beforePost = std::move(antes);
        itens.afterPost = std::move(depois);
        itens.afterScroll = std::move(rolagem);
        // The guard may run while another exception is on its way, and a second one escaping from
        // it would end the program.
        try {
            if (itens.editing()) itens.cancel();
            if (!pendentes && itens.updatesPending()) itens.commitUpdates();
            if (itens.bookmarkValid(atual)) itens.gotoBookmark(atual);
        } catch (...) {
            // the grid keeps the row it is on
        }
    });
    const double prevista = campoNumero("QUANTIDADE_PREVISTA");
    itens.first();
    while (!itens.eof()) {
        double q = numero(itens, "QUANTIDADE_ITEM_FATOR");
        if (lista_.vExibirQtdeNegociadaMixProduto) {
            const double total = numero(itens, "TOTAL_QUANTIDADE_ITEM");
            // The larger quantity sets the price: with 100 foreseen, 80 placed is priced as 100
            // and 120 placed as 120.
            q = total > prevista ? total : prevista;
        }
        // The item's own price table comes first; the header's is used only when the item has
        // none.
        const double tabela = orders::validacao::nulo(itens, "SEQUENCIAL_TABELA_PRECO")
                                  ? numero(pedido, "SEQUENCIAL_TABELA_PRECO")
                                  : numero(itens, "SEQUENCIAL_TABELA_PRECO");
        AbrePrecoTabelaItem(valor(pedido, "DATA_EMISSAO"), numero(itens, "ID_CAMPANHA_FIFO"),
                            numero(itens, "SEQUENCIAL_ITEM_PEDIDO"), q, 0, numero(pedido, "ID_SECAO_COMERCIAL"),
                            numero(pedido, "ID_ESPECIE_COBRANCA"), numero(pedido, "CODIGO_REPRESENTANTE"),
                            numero(pedido, "SEQUENCIAL_REGIAO_VENDA"), numero(itens, "SEQUENCIAL_LINHA"),
                            numero(pedido, "SEQUENCIAL_CONDICAO_PAGAMENTO"), numero(pedido, "CODIGO_CLIENTE"),
                            numero(*lista_.Q_Empresa, "CODIGO_EMPRESA"), numero(itens, "SEQUENCIAL_PRODUTO"), tabela);
        // Without a price row the minimum is 0, shown as "0,0000", and no positive unit price
        // falls below it.
        const double minimo = Q_PPL_TABELA_PRECO->isEmpty() ? 0 : numero(*Q_PPL_TABELA_PRECO, "PRECO_MINIMO");
        itens.edit();
        itens.fieldByName("PRECO_MINIMO").setAsString(precoTexto(minimo));
        itens.post();
        itens.next();
    }
}

// Both refusals come before the new row exists, so there is no half-filled item to undo.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeInsert() {
    if (campoTexto("SITUACAO_SINTEGRA") == "B")
        recusa("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz", forms::MsgKind::error);
    if (lista_.vExibirQtdeNegociadaMixProduto && campoNumero("QUANTIDADE_PREVISTA") <= 0)
        recusa(
            "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido (Mix"
            " de Produtos) e não foi informado a Quantidade Prevista!",
            forms::MsgKind::error);
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick(forms::Component*) {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) {
        realiza_consulta = 1;
        return;
    }
    realiza_consulta = 0;
    // The handler is taken off the button while the item form is open, so a second press does not
    // open it again; the guard puts it back even when something throws.
    forms::NotifyEvent clique = std::move(B_Altera->onClick);
    B_Altera->onClick = nullptr;
    auto religa = core::onScopeExit([this, &clique] { B_Altera->onClick = std::move(clique); });
    if (B_Altera->enabled()) {
        // A header being edited is saved or cancelled first, so the item form does not open over
        // unsettled header changes.
        if (MainTable->editing()) {
            modifica_item = true;
            GravaOuCancelaCabecalho();
        }
        modifica_item = true;  // the current item, whether or not the header was being edited
        AbreDigitacaoItem();
        ReabreItens();
    }
    // Reached also when the button is disabled and no item was opened.
    ReabrePeso();
}

// Calls the handler directly and not through the button, so the test of enabled() inside
// B_AlteraClick is what stops a double click on an order that may not be changed.
void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVDblClick(forms::Component* sender) { B_AlteraClick(sender); }

void TF_DigitacaoPedidoDetalhe::ligaDesenhoGradeItens() {
    QWidget* area = cxGridItensDBTV->tableWidget()->viewport();
    // Without tracking, Qt reports mouse moves only while a button is pressed, and the hint would
    // not follow the pointer.
    area->setMouseTracking(true);
    // The viewport is the filter's parent and deletes it.
    area->installEventFilter(new DicaUnidadesVendidas(*cxGridItensDBTV, area));
    // The rules run from weakest to strongest, each overwriting the one before: black, then red
    // for cancelled or green for fully cut, then white on dark blue for focus, and last red for a
    // price under the minimum, which shows even on the focused cell.
    cxGridItensDBTV->onCellStyle = [this](const grid::CellContext& cell, grid::CellStyle& estilo) {
        const std::string rotulo = db::isNull(cell.value("ROTULO")) ? "" : db::toText(cell.value("ROTULO"));
        estilo.textColor = Qt::black;
        if (rotulo == "CANCELADO") estilo.textColor = Qt::red;
        else if (db::toFloatOrZero(cell.value("QUANTIDADE")) == 0 &&
                 db::toFloatOrZero(cell.value("QUANTIDADE_CORTE")) > 0)
            estilo.textColor = Qt::darkGreen;
        if (cell.focused) {
            estilo.textColor = Qt::white;
            estilo.background = QColor(0x0A, 0x24, 0x6A);
        }
        if (vPERMITE_LIBERAR_PRECO_VENDA && !Q_Item_Pedido->editing()) {
            const db::Value minimo = cell.value("PRECO_MINIMO");
            const auto m = db::isNull(minimo) ? std::nullopt : lido(db::toText(minimo));
            const db::Value unitario = cell.value("VALOR_UNITARIO");
            // A null or unreadable minimum gives no comparison. With "10,5000" the minimum is
            // 10.5, so a unit price of 10.49 turns red and 10.5 does not.
            if (m && !db::isNull(unitario) && db::toFloatOrZero(unitario) < *m) {
                estilo.textColor = Qt::red;
                pnlMensagemGrid->setVisible(true);
            }
        }
    };
}
