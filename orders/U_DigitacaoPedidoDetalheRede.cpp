// An order's retail-chain distribution on its form: the switch, the rows
// that hold each item's quantities per store, the grid with one column per
// chosen store, the check of the quantities typed and the store dialog.
#include "orders/DistribuicaoRedeSql.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/GridColumn.h"

#include <QString>

namespace {

const char* kAcimaDoPedido =
    "Operação não permitida! A quantidade total distribuída não pode ultrapassar a quantidade do pedido. Por favor"
    " verifique.";

// Columns are numbered from 1. The dataset fields and the grid columns share these names, which is
// how a store's number leads to both.
std::string coluna(int i) { return "QUANTIDADE_" + std::to_string(i); }

// Adds every store column of the current row, including those the grid hides; empty ones count as
// 0.
double somaQuantidades(db::Dataset& d) {
    double total = 0;
    for (int i = 1; i <= orders::kColunasRede; ++i) total += db::toFloatOrZero(d.fieldByName(coluna(i)).value());
    return total;
}

}  // namespace

// Ignores clicks while the switch is disabled. The tab and its query follow the switch in any
// state, but the order's field is written only while the order is being edited.
void TF_DigitacaoPedidoDetalhe::ckbDistribuicaoRedeClick(forms::Component*) {
    if (!ckbDistribuicaoRede->enabled()) return;
    const bool marcado = ckbDistribuicaoRede->checked();
    // Writes only on a real difference, so a click event that merely mirrors the stored value does
    // not modify the order.
    if (MainTable->editing() && campoNumero("DISTRIBUICAO_REDE") != (marcado ? 1 : 0))
        MainTable->fieldByName("DISTRIBUICAO_REDE").setAsFloat(marcado ? 1 : 0);
    if (marcado) {
        tabDistribuicaoRede->setTabVisible(true);
        Q_ItemDistribuicaoRede->close();
        Q_ItemDistribuicaoRede->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
        Q_ItemDistribuicaoRede->open();
    } else {
        Q_ItemDistribuicaoRede->close();
        tabDistribuicaoRede->setTabVisible(false);
    }
}

// Makes sure the order's rows exist, then copies each column's store to all of them. The rows must
// come first, since the updates below change only rows that are already there.
void TF_DigitacaoPedidoDetalhe::GeraLinhasDistribuicaoRede() {
    const double pedido = campoNumero("SEQUENCIAL_PEDIDO");
    {
        db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().setText(orders::SqlCriaLinhasRede());
        q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
        q.execSQL();
    }
    Q_LocalizaColuna->close();
    Q_LocalizaColuna->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    Q_LocalizaColuna->open();
    // Closes the column query on every way out: the early return, the end of the loop or an
    // exception.
    const auto fecha = core::onScopeExit([this] { Q_LocalizaColuna->close(); });
    // In this state the rows are still created, but their stores are left as they are.
    if (campoTexto("SITUACAO") == "C") return;
    // Every row of the order carries the stores of every column.
    for (Q_LocalizaColuna->first(); !Q_LocalizaColuna->eof(); Q_LocalizaColuna->next()) {
        const int n = static_cast<int>(Q_LocalizaColuna->fieldByName("COLUNA").asInteger());
        db::Query q;
        q.setDatabaseName("Data_Base");
        // A column name cannot be a bound parameter, so it is built from the number, while the
        // values are bound. Each block commits by itself: if column 3 fails, columns 1 and 2 stay
        // written.
        q.sql().setText("BEGIN UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET " +
                        orders::ColunaClienteRede(n) +
                        " = :CODIGO_CLIENTE WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT IT.SEQUENCIAL_ITEM_PEDIDO FROM"
                        " ORVEX_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO); COMMIT; END;");
        q.paramByName("CODIGO_CLIENTE").setValue(Q_LocalizaColuna->fieldByName("CODIGO_CLIENTE").value());
        q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
        q.execSQL();
    }
}

// The order of the two calls matters: the grid reads the rows and stores that the first call has
// just written.
void TF_DigitacaoPedidoDetalhe::MontaGradeDistribuicaoRede() {
    GeraLinhasDistribuicaoRede();
    MontaColunasDistribuicaoRede();
}

// Shows one grid column per store found in the first row. It needs no search through the other
// rows because GeraLinhasDistribuicaoRede gives every row the same stores.
void TF_DigitacaoPedidoDetalhe::MontaColunasDistribuicaoRede() {
    db::Query& q = *Q_ItemDistribuicaoRede;
    q.close();
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    q.open();
    grid::BandedTableView& v = *cxGridDistribuicaoRede;
    v.beginUpdate();
    // Ends the grid update on the early returns below too; otherwise the grid would be left in its
    // update state.
    const auto fim = core::onScopeExit([&v] { v.endUpdate(); });
    // Hides everything first, so a store removed since the last call does not keep its column.
    for (int i = 1; i <= orders::kColunasRede; ++i) v.columnByFieldName(coluna(i))->setVisible(false);
    grid::GridBand& produto = *v.bands().at(0);
    grid::GridBand& lojas = *v.bands().at(1);
    produto.setWidth(531);
    lojas.setVisible(false);
    if (q.isEmpty()) return;
    q.first();
    int visiveis = 0;
    for (int i = 1; i <= orders::kColunasRede; ++i) {
        const db::Field& loja = q.fieldByName("CODIGO_CLIENTE_" + std::to_string(i));
        // Store numbers may have gaps: with only columns 1 and 3 filled, column 2 stays hidden and
        // visiveis ends at 2.
        if (loja.isNull()) continue;
        // The cut to 11 is made on a QString because in UTF-8 an accented letter takes more than
        // one byte and could be split in half.
        const QString fantasia =
            QString::fromStdString(q.fieldByName("NOME_FANTASIA_" + std::to_string(i)).asString()).left(11);
        grid::GridColumn& c = *v.columnByFieldName(coluna(i));
        c.setCaption(loja.asString() + "\r" + fantasia.toStdString());
        c.setVisible(true);
        ++visiveis;
    }
    if (visiveis == 0) return;
    lojas.setVisible(true);
    // 80 for each visible store: three stores give a band of 240.
    lojas.setWidth(80 * visiveis);
}

// Totals the current row as if the value being typed were already stored in its column. With 10
// and 5 stored and 8 typed over the 5, the result is 18. Blank text counts as 0, and without an
// open row the total is 0.
double TF_DigitacaoPedidoDetalhe::calculaTotalDistribuido(const std::string& novoValor, int colunaDigitada) {
    db::Query& q = *Q_ItemDistribuicaoRede;
    if (!q.active() || q.isEmpty()) return 0;
    const std::string texto = db::trimmed(novoValor);
    const double digitado = texto.empty() ? 0 : db::toFloatOrZero(db::Value(texto));
    double total = 0;
    for (int i = 1; i <= orders::kColunasRede; ++i)
        total += i == colunaDigitada ? digitado : db::toFloatOrZero(q.fieldByName(coluna(i)).value());
    return total;
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterOpen() {
    db::Query& q = *Q_ItemDistribuicaoRede;
    q.fieldByName("TOTAL_DISTRIBUIDO").setDisplayFormat("###,###0.000");
    q.fieldByName("PESO_ITEM").setDisplayFormat("###,###0.000");
    q.fieldByName("QUANTIDADE_ITEM").setDisplayFormat("###,##0.#");
}

// Last check before a row is written. The sum may equal the item's quantity but not exceed it: for
// 100, a sum of 100 passes and 100.5 is refused.
void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeBeforePost() {
    db::Query& q = *Q_ItemDistribuicaoRede;
    const double soma = somaQuantidades(q);
    // Written as a negated comparison so that a value that is not a number is refused as well.
    if (!(q.fieldByName("QUANTIDADE").asFloat() >= soma)) {
        forms::messageDlg(kAcimaDoPedido, forms::MsgKind::error, {forms::MsgButton::ok});
        const int linha = cxGridDistribuicaoRede->focusedRow();
        if (linha > 0) cxGridDistribuicaoRede->setFocusedRow(linha - 1);
        // Throwing here stops the post, so the refused row never reaches AfterPost and is not
        // written.
        throw db::Abort();
    }
    // Set before the post goes on, so the total is saved together with the quantities it sums.
    q.fieldByName("TOTAL_DISTRIBUIDO").setAsFloat(soma);
}

void TF_DigitacaoPedidoDetalhe::Q_ItemDistribuicaoRedeAfterPost() {
    // Each row is written as it is posted; a failure leaves it pending.
    Q_ItemDistribuicaoRede->applyUpdates();
    Q_ItemDistribuicaoRede->commitUpdates();
}

// Posts the row still being edited when the focus leaves the grid, which runs the check and the
// write above. Only Edit is handled.
void TF_DigitacaoPedidoDetalhe::cxGridDistribuicaoRedeExit(forms::Component*) {
    if (Q_ItemDistribuicaoRede->state() == db::DatasetState::Edit) Q_ItemDistribuicaoRede->post();
}

void TF_DigitacaoPedidoDetalhe::btnDestinosClick(forms::Component*) {
    // Saves the order first, because the distribution rows are built by SQL from the items in the
    // database. The order then returns to edit so the user can go on. If saving throws, the dialog
    // is not opened.
    if (MainTable->editing()) {
        Grava();
        MainTable->edit();
    }
    auto* lojas = forms::Form::create<TF_DigitacaoPedidoDetalhesRedeLojas>(this);
    try {
        // The guard sits inside the try block, so the dialog is already destroyed when the grid is
        // rebuilt, whether it closed normally or failed.
        const auto libera = core::onScopeExit([lojas] { forms::Component::destroy(lojas); });
        lojas->SetSequencialPedido(campoNumero("SEQUENCIAL_PEDIDO"));
        lojas->showModal();
    } catch (...) {
        // The grid is rebuilt also when the dialog failed.
        try {
            MontaGradeDistribuicaoRede();
        } catch (...) {
            // the dialog's own failure is the one reported
        }
        // Rethrows the dialog's exception; one raised by the rebuild has already been dropped by
        // the inner handler.
        throw;
    }
    MontaGradeDistribuicaoRede();
}
