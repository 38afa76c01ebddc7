// Re-invoicing the goods of a return report from the order form (the list
// opened with the origin "BO"): the new order is put on the report's own
// released load and the report's products still to be re-invoiced are
// copied into it as items; a composed item can be replaced by its
// components.
#include "dbutil/U_Global_Library.h"
#include "loads/U_RomaneioRefaturamento.h"
#include "orders/JanelaBoletimOcorrencia.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/StoredProc.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Menu.h"

#include <QLocale>

#include <exception>
#include <optional>
#include <string>

namespace {

// A null counts as 0, so an empty flag, price or procedure result behaves below like an explicit
// zero instead of raising an error.
double numero(const db::Value& v) { return db::isNull(v) ? 0 : db::toFloat(v, "valor"); }

double numero(db::Dataset& q, const char* campo) { return numero(q.fieldByName(campo).value()); }

// A null field gives an empty string, so comparisons such as != "P" or == "D" need no separate
// null test.
std::string texto(db::Dataset& q, const char* campo) {
    const db::Field& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : f.asString();
}

// Formats a key for pasting into an SQL condition: the C locale keeps a decimal comma or thousands
// separator out, and 15 significant digits write 1234567 as "1234567" rather than in exponent
// form.
std::string textoNumero(double n) { return QLocale::c().toString(n, 'g', 15).toStdString(); }

const char* const kSituacaoNaoConsultada =
    "Não foi possível consultar o Cliente na Sefaz.\r"
    "Deseja continuar a digitação do pedido?\r"
    "Obs.: Pode ocasionar problema ao enviar a nota para a Sefaz caso o cliente tenha restrição.";

// Inserts one component with quantity and price 0. DECODE turns the unit kind 'UN' into 'U' and
// 'KG' into 'P' and lets other values through unchanged, since the kind may come from a report row
// or from an existing item. The day-production flag is read from the component's own product.
const char* const kIncluiComponente =
    "INSERT /*PRG# 8339*/ INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
    " QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA)"
    " VALUES (:SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, 0, 0,"
    " DECODE(:TIPO_UNIDADE_MEDIDA, 'UN', 'U', 'KG', 'P', :TIPO_UNIDADE_MEDIDA), 'B',"
    " (SELECT PERMITE_CARREGAR_PRODUCAO_DIA FROM ORVEX_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO))";

void erro(const std::string& mensagem) { forms::messageDlg(mensagem, forms::MsgKind::error, {forms::MsgButton::ok}); }

}  // namespace

double TF_DigitacaoPedidoDetalhe::ArredondaCasasValor(unsigned char places, double value) {
    return ArredondaCasasPedido(places, value);
}

// The button and the menu entry of each action share one handler, and the handler tests the
// button's enabled state, so a disabled button also stops its menu entry.
void TF_DigitacaoPedidoDetalhe::ligaEventosRefaturamento() {
    B_AdicionaItens->onClick = [this](forms::Component* s) { B_AdicionaItensClick(s); };
    b_Composicao->onClick = [this](forms::Component* s) { b_ComposicaoClick(s); };
    // Menu entries are reached by position: inserting or moving items in PopupMenu5 before these
    // two would attach the handlers to the wrong entries.
    PopupMenu5->items()[7]->onClick = [this](forms::Component* s) { B_AdicionaItensClick(s); };
    PopupMenu5->items()[8]->onClick = [this](forms::Component* s) { b_ComposicaoClick(s); };
    Q_IncluirItemRefaturamento->beforePost = [this](db::Dataset&) { Q_IncluirItemRefaturamentoBeforePost(); };
}

// Saves the order and hands the saved record to the report window, in that order, then returns
// MainTable to edit mode so that the form can go on changing it. An order that is not being edited
// is left alone.
void TF_DigitacaoPedidoDetalhe::GravaPedidoBoletim() {
    if (!MainTable->editing()) return;
    Grava();
    orders::boletimOcorrencia().recebePedido(*MainTable);
    MainTable->edit();
}

// Decides by the order's registry status whether goods may be copied: "B" is refused, "N" needs a
// confirmation and then an enabling that leaves "F". Refusals leave by db::Abort, which also ends
// the calling click handler.
void TF_DigitacaoPedidoDetalhe::VerificaSituacaoSintegraRefaturamento() {
    const std::string situacao = campoTexto("SITUACAO_SINTEGRA");
    if (situacao == "B") {
        erro("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz.");
        throw db::Abort();
    }
    // Any status other than "B" and "N", an empty one included, goes on without a question.
    if (situacao != "N") return;
    if (forms::dialogService().messageBox(kSituacaoNaoConsultada, "", forms::mb::yesNo | forms::mb::iconQuestion) !=
        forms::mrYes)
        throw db::Abort();
    // The user enables the order with the right, a new login and a reason;
    // without that the order stays "N" and nothing is copied.
    HabilitaPedidoRefaturamento();
    if (campoTexto("SITUACAO_SINTEGRA") != "F") throw db::Abort();
}

// Runs save, status check, load generation and item copy in that order, because the load and the
// items are tied to the key of the saved order. With the button disabled, just the final
// ReabreItensPeso runs.
void TF_DigitacaoPedidoDetalhe::B_AdicionaItensClick(forms::Component*) {
    if (B_AdicionaItens->enabled()) {
        orders::JanelaBoletimOcorrencia& janela = orders::boletimOcorrencia();
        GravaPedidoBoletim();
        // Refused before the load exists: nothing is generated for a
        // customer the registry blocks or an order nobody enabled.
        VerificaSituacaoSintegraRefaturamento();
        const double pedido = campoNumero("SEQUENCIAL_PEDIDO");
        const double boletim = janela.id_boletim_ocorrencia_dev();
        // The save and the status check stay outside this try, so an Abort from them leaves
        // directly, without the undo or the message below.
        try {
            loads::GeraRomaneioRefaturamento(pedido, boletim);
        } catch (const std::exception& e) {
            // A failure of the undo is kept aside so that the user first reads why the load could
            // not be generated; it is thrown again after that message.
            std::exception_ptr falhaDesfaz;
            try {
                loads::DesfazRefaturamento(pedido);
            } catch (...) {
                falhaDesfaz = std::current_exception();
            }
            erro(std::string("Não foi possível incluir o pedido. ") + "\r" + e.what());
            if (falhaDesfaz) std::rethrow_exception(falhaDesfaz);
            return;
        }
        // Reached after the load was generated. Problems while copying are handled inside the
        // method and do not undo the load.
        CopiaItensBoletim(pedido, boletim);
    }
    ReabreItensPeso();
}

// Walks the report's rows for the order's customer, asks the stored procedure how much of each
// product is left to re-invoice and posts one item per product through Q_IncluirItemRefaturamento.
// That dataset's before-post handler checks the customer's limits and adds the item to the order
// total.
void TF_DigitacaoPedidoDetalhe::CopiaItensBoletim(double pedido, double boletim) {
    db::Query& bo = *Q_boletim_ocorrencia_dev_item;
    bo.close();
    bo.paramByName("ID_BOLETIM_OCORRENCIA_DEV").setAsFloat(boletim);
    bo.paramByName("CLIENTE_REFATURAMENTO").setAsFloat(campoNumero("CODIGO_CLIENTE"));
    bo.open();
    // Taken from the first row before the loop moves the cursor. A null flag counts as untraced,
    // while a report without rows gives false and leaves the order unmarked at the end.
    const bool semRastreabilidade = !bo.isEmpty() && numero(bo, "RASTREABILIDADE_REFATURAMENTO") == 0;
    db::StoredProc& sp = *spQuantidadeRefaturar;
    db::Query& inc = *Q_IncluirItemRefaturamento;
    for (bo.first(); !bo.eof(); bo.next()) {
        const db::Value produto = bo.fieldByName("SEQUENCIAL_PRODUTO").value();
        const db::Value permiteCarregar =
            RetornaCampo("ORVEX_VEN.PRODUTO", "PERMITE_CARREGAR_PRODUCAO_DIA", "SEQUENCIAL_PRODUTO", "", produto);
        db::Value existente;
        // Looks for the product within this order; for order 4512 the extra condition reads "
        // SEQUENCIAL_PEDIDO = 4512". A lookup that throws counts as not found.
        try {
            existente = RetornaCampo("ORVEX_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PRODUTO",
                                     " SEQUENCIAL_PEDIDO = " + textoNumero(pedido), produto);
        } catch (const std::exception&) {
            existente = db::Value{};
        }
        // A product found on the order is skipped, so using the button again does not add it a
        // second time.
        if (!db::isNull(existente)) continue;
        sp.paramByName("p_id_boletim_ocorrencia").setAsFloat(boletim);
        sp.paramByName("p_sequencial_produto").setAsFloat(numero(produto));
        sp.paramByName("p_sequencial_pedido_refatura").setAsFloat(0);
        sp.paramByName("p_cliente_destino").setValue(bo.fieldByName("CLIENTE_DESTINO_REFATURAMENTO").value());
        sp.execProc();
        const double quantidade = numero(sp.paramByName("p_quantidade_refaturar").value());
        const double peso = numero(sp.paramByName("p_peso_refaturar").value());
        const double pesoBruto = numero(sp.paramByName("p_qtde_peso_bruto_refatura").value());
        // Both amounts must be positive: 10 units with weight 0 are skipped, as is a null result,
        // which was read as 0.
        if (quantidade <= 0 || peso <= 0) continue;
        try {
            const double chave = RetornaProximoValorSequencia("ORVEX_VEN.SQ_ITEM_PEDIDO");
            // The insert dataset is opened at the first product that has something to copy and is
            // then reused for the following rows.
            if (!inc.active()) {
                inc.paramByName("P_SEQUENCIAL_PEDIDO").setAsFloat(pedido);
                inc.open();
            }
            if (inc.state() != db::DatasetState::Insert) inc.insert();
            inc.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(chave);
            inc.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
            inc.fieldByName("SEQUENCIAL_PRODUTO").setValue(produto);
            const std::string tipo = texto(bo, "TIPO_UNIDADE_MEDIDA");
            // The item's quantity follows its unit kind: with 10 units weighing 182.5, kind "P"
            // stores 182.5 and any other kind, null included, stores 10.
            inc.fieldByName("QUANTIDADE").setAsFloat(tipo != "P" ? quantidade : peso);
            inc.fieldByName("QUANTIDADE_PESO_BRUTO").setAsFloat(pesoBruto);
            inc.fieldByName("VALOR_UNITARIO").setValue(bo.fieldByName("VALOR_UNITARIO").value());
            inc.fieldByName("TIPO_UNIDADE_MEDIDA").setValue(bo.fieldByName("TIPO_UNIDADE_MEDIDA").value());
            inc.fieldByName("VALOR_UNITARIO_TABELA").setValue(bo.fieldByName("VALOR_UNITARIO_TABELA").value());
            inc.fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA").setValue(permiteCarregar);
            // A traced row whose boarding mode is not "B" goes in as "L", locked, with shipped
            // quantity and weight starting at 0. Other rows go in as "B", unlocked, with the
            // computed amounts already entered as shipped.
            const bool lido = numero(bo, "RASTREABILIDADE_REFATURAMENTO") != 0 && texto(bo, "MODO_EMBARQUE") != "B";
            inc.fieldByName("MODO_EMBARQUE").setAsString(lido ? "L" : "B");
            inc.fieldByName("TRAVA_QTDE_ITEM_REFATURADO").setAsFloat(lido ? 1 : 0);
            inc.fieldByName("QUANTIDADE_EXPEDIDO").setAsFloat(lido ? 0 : quantidade);
            inc.fieldByName("QUANTIDADE_PESO").setAsFloat(lido ? 0 : peso);
            for (const char* c :
                 {"UNIDADE_MEDIDA_FATURAMENTO", "VALOR_UNITARIO_FATURAMENTO", "SEQUENCIAL_PRODUTO_FATURAMENTO"})
                inc.fieldByName(c).setValue(bo.fieldByName(c).value());
            // The report row's invoicing quantity just decides between null and a value. The value
            // itself comes from PESO_BO when the report unit is "KG" and from QUANTIDADE_BO
            // otherwise.
            db::Field& faturamento = inc.fieldByName("QUANTIDADE_FATURAMENTO");
            if (bo.fieldByName("QUANTIDADE_FATURAMENTO").isNull()) faturamento.setValue(db::Value{});
            else
                faturamento.setValue(texto(bo, "CODIGO_UNIDADE_MEDIDA_BO") != "KG"
                                         ? bo.fieldByName("QUANTIDADE_BO").value()
                                         : bo.fieldByName("PESO_BO").value());
            // Posting runs Q_IncluirItemRefaturamentoBeforePost, which may cancel the row and
            // throw Abort; the handler below receives that as well as database errors.
            inc.post();
        } catch (const std::exception& e) {
            // The items posted before stay; a row that could not be written is dropped.
            if (inc.editing()) inc.cancel();
            // A limit refusal has already cancelled the row, hence the state tests before each
            // clean-up step. Pending changes are discarded so that the failed row does not linger
            // in the dataset.
            if (inc.active() && inc.updatesPending()) inc.cancelUpdates();
            ReabreItensPeso();
            // A limit refusal has already shown its warning.
            if (!dynamic_cast<const db::Abort*>(&e)) erro(e.what());
            // The first failure ends the copy; the report's remaining products are not tried.
            break;
        }
    }
    // When the first report row was untraced, the order is marked as shipped directly in the
    // table, without going through MainTable.
    if (semRastreabilidade) {
        db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().setText(
            "UPDATE /*PRG #270*/ ORVEX_VEN.PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
        q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
        q.execSQL();
    }
}

// Values the item as quantity times price rounded to 2 places, checks the limits of a new item and
// then adds the value to the order total. An Abort thrown here stops the post.
void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoBeforePost() {
    db::Query& inc = *Q_IncluirItemRefaturamento;
    const double v = ArredondaCasasValor(2, numero(inc, "Quantidade") * numero(inc, "Valor_Unitario"));
    // Limits are checked for new rows with a positive value; an item worth 0 cannot push the
    // customer over a limit.
    if (inc.state() == db::DatasetState::Insert && v > 0) {
        // The customer is read again for every item checked, with the order's own customer and
        // company, so the limit type used below is the one now stored.
        Q_Credito_Cliente->close();
        Q_Cliente->close();
        Q_Cliente->paramByName("CODIGO_ENTIDADE").setAsFloat(campoNumero("CODIGO_ENTIDADE_CLIENTE"));
        Q_Cliente->paramByName("CODIGO_EMPRESA").setAsFloat(campoNumero("CODIGO_EMPRESA"));
        Q_Cliente->open();
        // Warns, drops the row being inserted and throws Abort; CopiaItensBoletim recognises that
        // type and shows no second message.
        auto recusa = [&inc](const char* mensagem) {
            forms::dialogService().messageBox(mensagem, ".:: Advertência ::.", forms::mb::ok | forms::mb::iconWarning);
            inc.cancel();
            throw db::Abort();
        };
        // Type "D" selects the daily limit. Any other type, or a customer not found, falls to the
        // limit per order; the credit limit is tested in both cases, and first.
        const bool porDia = !Q_Cliente->isEmpty() && texto(*Q_Cliente, "TIPO_LIMITE_PEDIDO") == "D";
        if (UltrapassouLimiteCredito(v, true)) recusa("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
        if (!porDia && UltrapassouLimitePedido(v))
            recusa("Valor do Pedido Ultrapassou o limite por Pedido do Cliente !");
        if (porDia && UltrapassouLimiteDia(v)) recusa("Valor do Pedido Ultrapassou o limite por Dia do Cliente !");
    }
    if (MainTable->state() == db::DatasetState::Browse) MainTable->edit();
    // The total grows item by item, a null one starting from 0: 12.5 x 8.40 on a total of 1000
    // gives 1105. A refused item has thrown before this point and adds nothing.
    db::Field& total = MainTable->fieldByName("Valor_Total");
    total.setAsFloat(numero(total.value()) + v);
}

// Replaces the current item by the components of its product. An item still being inserted is left
// out, as it is not yet a stored row that could be replaced.
void TF_DigitacaoPedidoDetalhe::b_ComposicaoClick(forms::Component*) {
    if (!b_Composicao->enabled() || !Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty() ||
        Q_Item_Pedido->state() == db::DatasetState::Insert)
        return;
    // The composition is looked up before anything is saved or deleted.
    const db::Value produto = Q_Item_Pedido->fieldByName("SEQUENCIAL_PRODUTO").value();
    Q_Composicao->close();
    Q_Composicao->paramByName("SEQUENCIAL_PRODUTO").setValue(produto);
    Q_Composicao->open();
    // Without components the Abort leaves here, with the order unsaved and the item untouched.
    if (Q_Composicao->isEmpty()) {
        forms::messageDlg("Este produto não possui composição!", forms::MsgKind::information, {forms::MsgButton::ok});
        throw db::Abort();
    }
    GravaPedidoBoletim();
    // The components take the unit kind of the report row in hand; without
    // report rows loaded, that of the item they replace.
    db::Query& bo = *Q_boletim_ocorrencia_dev_item;
    const db::Value tipo = bo.active() && !bo.isEmpty() ? bo.fieldByName("TIPO_UNIDADE_MEDIDA").value()
                                                        : Q_Item_Pedido->fieldByName("TIPO_UNIDADE_MEDIDA").value();
    const double pedido = campoNumero("SEQUENCIAL_PEDIDO");
    db::Database& base = *db::Database::find("Data_Base");
    // The components are written first and the item deleted after them, in
    // one transaction: whatever fails, the item is not lost.
    std::optional<db::Transaction> transacao;
    // A transaction is started just when none is running. Inside an outer one the variable stays
    // empty, and commit or rollback is left to whoever started it.
    if (!base.inTransaction()) transacao.emplace(base);
    try {
        db::Query inclui;
        inclui.setDatabaseName("Data_Base");
        inclui.sql().setText(kIncluiComponente);
        for (Q_Composicao->first(); !Q_Composicao->eof(); Q_Composicao->next()) {
            // Each component becomes an item of its own, so it takes a new key from the item
            // sequence.
            inclui.paramByName("SEQUENCIAL_ITEM_PEDIDO")
                .setAsFloat(RetornaProximoValorSequencia("ORVEX_VEN.SQ_ITEM_PEDIDO"));
            inclui.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
            inclui.paramByName("SEQUENCIAL_PRODUTO")
                .setValue(Q_Composicao->fieldByName("SEQUENCIAL_PRODUTO_FILHO").value());
            // The type is declared before the value because the value may be null and would then
            // not tell the statement what it holds.
            db::Param& paramTipo = inclui.paramByName("TIPO_UNIDADE_MEDIDA");
            paramTipo.setDataType(db::DataType::String);
            paramTipo.setValue(tipo);
            inclui.execSQL();
        }
        // The item dataset's after-delete event runs the delete statement.
        Q_Item_Pedido->deleteRecord();
        // The dataset forgets its cached deletion after the database has committed. Should the
        // commit fail, the deletion is still pending and the handler below can take it back.
        if (transacao) transacao->commit();
        Q_Item_Pedido->commitUpdates();
    } catch (...) {
        // A rollback is tried for a transaction opened here; its own failure is swallowed so that
        // the final throw passes on the original error.
        if (transacao) {
            try {
                transacao->rollback();
            } catch (...) {
                // the failure that stopped the replacement is the one reported
            }
        }
        // Taking back the pending deletion returns the item to the dataset, matching the row the
        // rollback kept in the table.
        if (Q_Item_Pedido->updatesPending()) Q_Item_Pedido->cancelUpdates();
        ReabreItensPeso();
        throw;
    }
    ReabreItensPeso();
}
