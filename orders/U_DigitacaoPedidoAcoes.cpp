// The order list's actions on its focused order: cancelling it (with the
// routing question) and moving it to another company, and the clean-up of
// routing links, integration rows and whole orders.
#include "orders/U_DigitacaoPedido.h"

#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "orders/U_DigitacaoPedidoMover.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DialogService.h"

#include <QString>

namespace {

// Fifteen significant digits print an order number in full: 1234567 gives "1234567", where the
// default six digits would give "1.23457e+06".
std::string numero(double v) { return QString::number(v, 'g', 15).toStdString(); }

// True only on Yes; answering No or closing the question in another way counts as a refusal.
bool confirma(const std::string& texto) {
    return forms::messageDlg(texto, forms::MsgKind::confirmation, {forms::MsgButton::yes, forms::MsgButton::no}) ==
           forms::mrYes;
}

void avisa(const std::string& texto) { forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok}); }

// Runs "BEGIN <statement> COMMIT; END;" with the parameters set by `binds`.
template <class Binds>
void executaBloco(const std::string& comando, Binds binds) {
    // `comando` must end with its own semicolon, because it is placed as one statement between
    // BEGIN and COMMIT. The COMMIT runs inside the block, so it also makes permanent whatever the
    // same session had pending; do not call this in the middle of a transaction that may still
    // have to roll back.
    db::Query q("Q_Bloco");
    q.setDatabaseName("Data_Base");
    q.sql().add("BEGIN");
    q.sql().add(comando);
    q.sql().add("COMMIT;");
    q.sql().add("END;");
    // The parameters are set once the text is complete, since `binds` looks them up by the names
    // written in `comando`.
    binds(q);
    q.execSQL();
}

}  // namespace

// Prepares the two lookups that B_CancelaClick reopens for each order and connects the buttons.
// B_Cancela and B_MoverPedido must already exist when this runs.
void TF_DigitacaoPedido::ligaAcoesPedido() {
    Q_VerificaBoletimOcorrencia = std::make_unique<db::Query>("Q_VerificaBoletimOcorrencia");
    Q_VerificaBoletimOcorrencia->setDatabaseName("Data_Base");
    Q_VerificaBoletimOcorrencia->sql().setText(
        "SELECT ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO\n"
        "  FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO\n"
        " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    Q_Nota_Saida = std::make_unique<db::Query>("Q_Nota_Saida");
    Q_Nota_Saida->setDatabaseName("Data_Base");
    // NVL makes an invoice with a null SITUACAO count as not cancelled; a plain comparison with
    // null would leave it out and let the order through. COUNT(*) without grouping gives one row
    // even when nothing matches, so the caller reads QUANTIDADE without testing for an empty
    // result.
    Q_Nota_Saida->sql().setText(
        "SELECT COUNT(*) QUANTIDADE\n"
        "  FROM ORVEX_MAT.NOTA_SAIDA\n"
        " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
        "   AND NVL(SITUACAO, 'N') <> 'C'");
    B_Cancela->setHint("Cancelar Pedido");
    B_MoverPedido->setHint("Mover o pedido para outra Empresa");
    // B_PrintClick reaches the printing window through this hook, so ImprimePedidos receives the
    // condition that narrows the order query.
    AbreImpressaoPedidos = [this](const std::string& filtro) { ImprimePedidos(filtro); };
    B_Cancela->onClick = [this](forms::Component* s) { B_CancelaClick(s); };
    B_MoverPedido->onClick = [this](forms::Component* s) { B_MoverPedidoClick(s); };
}

// Checks run from the cheapest to the final dialog: a row must be focused, the user agrees, no
// occurrence report holds the order, and an invoiced order has no live invoice. Each refusal
// returns before anything is changed.
void TF_DigitacaoPedido::B_CancelaClick(forms::Component*) {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    if (!confirma("Deseja cancelar o pedido selecionado ?")) return;
    // The number is taken once from the focused row and used for both lookups, the messages and
    // the cancellation, so they all speak of the same order.
    const double pedido = MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
    Q_VerificaBoletimOcorrencia->close();
    Q_VerificaBoletimOcorrencia->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    Q_VerificaBoletimOcorrencia->open();
    // One linked row is enough to refuse; the message names the report of the first row found.
    if (!Q_VerificaBoletimOcorrencia->isEmpty()) {
        avisa("Não é possivel Cancelar o Pedido " + numero(pedido) + ", ele esta vinculado ao Boletim de Ocorrencia " +
              numero(Q_VerificaBoletimOcorrencia->fieldByName("ID_BOLETIM_OCORRENCIA_DEV").asFloat()));
        return;
    }
    Q_VerificaBoletimOcorrencia->close();
    // Invoices are looked up only for an order whose condition is FATURADO. With two invoices, one
    // 'C' and one 'N', QUANTIDADE is 1 and the order is refused; with both 'C' it is 0 and the
    // user is asked a second time.
    if (MainTable->fieldByName("CONDICAO_PEDIDO").asString() == "FATURADO") {
        Q_Nota_Saida->close();
        Q_Nota_Saida->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
        Q_Nota_Saida->open();
        if (Q_Nota_Saida->fieldByName("QUANTIDADE").asFloat() > 0) {
            avisa("É necessário cancelar a(s) nota(s) referente(s) a este pedido! ");
            return;
        }
        if (!confirma("Confirma o cancelamento do pedido?")) return;
    }
    // True means the dialog was shown, not that the order was cancelled, so the list is also
    // reopened after the user leaves the dialog without confirming.
    if (Cancela_Pedido(pedido)) AtualizaListaPedidos();
}

// The routing lookup reads company and number from the focused row, while the dialog works on
// `pedido`. Callers must pass the focused order, as B_CancelaClick does, or the question would
// concern a different order.
bool TF_DigitacaoPedido::Cancela_Pedido(double pedido) {
    const TRetornoPedido retorno =
        verificaPedidoTemRoteirizador(static_cast<int>(MainTable->fieldByName("CODIGO_EMPRESA").asInteger()),
                                      static_cast<int>(MainTable->fieldByName("SEQUENCIAL_PEDIDO").asInteger()));
    // An idRoteirizador of 0 means no routing return was found, and the question is skipped.
    if (retorno.idRoteirizador > 0 &&
        !confirma("O pedido que está tentando cancelar está vinculado ao roteirizador " +
                  std::to_string(retorno.idRoteirizador) + ", deseja realmente cancelar o pedido?"))
        return false;
    F_DigitacaoPedidoCancelamento = forms::Form::create<TF_DigitacaoPedidoCancelamento>(nullptr);
    // The guard frees the window and clears the global on every way out, including an exception
    // thrown while the dialog is open.
    core::ScopeGuard libera([] {
        delete F_DigitacaoPedidoCancelamento;
        F_DigitacaoPedidoCancelamento = nullptr;
    });
    // Must be set before showModal, because the confirm button reads it while the window is open.
    F_DigitacaoPedidoCancelamento->pedido = pedido;
    F_DigitacaoPedidoCancelamento->showModal();
    return true;
}

// The focused number is saved before the close, as the row is gone afterwards. An empty list gives
// a null value and no search; an order that no longer meets the list's conditions sends the cursor
// to the first row.
void TF_DigitacaoPedido::AtualizaListaPedidos() {
    const db::Value focado = MainTable->isEmpty() ? db::Value{} : MainTable->fieldByName("SEQUENCIAL_PEDIDO").value();
    MainTable->close();
    MainTable->open();
    if (!db::isNull(focado) && !MainTable->locate("SEQUENCIAL_PEDIDO", {focado})) MainTable->first();
}

// Both ids come from the first row found. Without a row the struct keeps its zeros, which
// Cancela_Pedido takes as "not routed".
TRetornoPedido TF_DigitacaoPedido::verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido) {
    TRetornoPedido r;
    db::Query q("Q_Roteirizador");
    q.setDatabaseName("Data_Base");
    q.sql().setText(
        "SELECT ID_RETORNO_ROTEIRIZADOR, ID_RETORNO_ROTEIRIZADOR_PEDIDO\n"
        "  FROM ORVEX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO\n"
        " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
        "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q.paramByName("SEQUENCIAL_PEDIDO").setAsInteger(pedido);
    q.paramByName("CODIGO_EMPRESA").setAsInteger(codigoEmpresa);
    q.open();
    if (!q.isEmpty()) {
        r.idRoteirizador = static_cast<int>(q.fieldByName("ID_RETORNO_ROTEIRIZADOR").asInteger());
        r.idRoteirizadorPedido = static_cast<int>(q.fieldByName("ID_RETORNO_ROTEIRIZADOR_PEDIDO").asInteger());
    }
    return r;
}

// The load is tested first, then cancellation, then whether the order is still open, so an order
// with several obstacles shows only the first message.
void TF_DigitacaoPedido::B_MoverPedidoClick(forms::Component*) {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    const db::Field& romaneio = MainTable->fieldByName("SEQUENCIAL_ROMANEIO");
    // Null and 0 both mean the order is in no load.
    if (!romaneio.isNull() && romaneio.asFloat() > 0) {
        avisa("Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio " +
              numero(romaneio.asFloat()) + "! Por favor verifique.");
        return;
    }
    if (MainTable->fieldByName("CONDICAO_PEDIDO").asString() == "CANCELADO") {
        avisa("Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique.");
        return;
    }
    if (MainTable->fieldByName("FECHADO").asFloat() == 0) {
        avisa("Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique.");
        return;
    }
    F_DigitacaoPedidoMover = forms::Form::create<TF_DigitacaoPedidoMover>(this);
    core::ScopeGuard libera([] {
        delete F_DigitacaoPedidoMover;
        F_DigitacaoPedidoMover = nullptr;
    });
    F_DigitacaoPedidoMover->showModal();
}

// Takes the id of the link row (idRoteirizadorPedido), not that of the routing return
// (idRoteirizador); the two sit side by side in TRetornoPedido. The delete is committed at once.
void TF_DigitacaoPedido::excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido) {
    executaBloco(
        "DELETE FROM ORVEX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE ID_RETORNO_ROTEIRIZADOR_PEDIDO = :ID AND "
        "CODIGO_EMPRESA = :CODIGO_EMPRESA;",
        [&](db::Query& q) {
            q.paramByName("ID").setAsInteger(idRoteirizadorPedido);
            q.paramByName("CODIGO_EMPRESA").setAsInteger(codigoEmpresa);
        });
}

// The three deletes share one transaction, and commit is reached only when none of them threw. It
// does not call excluiIntegracao for the integration rows, because that block commits by itself
// and would make the item delete permanent before the order is gone.
void TF_DigitacaoPedido::excluiPedido(int codigoEmpresa, int sequencialPedido) {
    db::Transaction transacao(db::Database::byName("Data_Base"));
    // `comEmpresa` must agree with the text: pass true only when the statement contains
    // :CODIGO_EMPRESA.
    auto executa = [&](const char* sql, bool comEmpresa) {
        db::Query q("Q_ExcluiPedido");
        q.setDatabaseName("Data_Base");
        q.sql().setText(sql);
        q.paramByName("SEQUENCIAL_PEDIDO").setAsInteger(sequencialPedido);
        if (comEmpresa) q.paramByName("CODIGO_EMPRESA").setAsInteger(codigoEmpresa);
        q.execSQL();
    };
    // Dependent rows go first, so that no item or integration row is left pointing to a deleted
    // order.
    executa("DELETE FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO", false);
    executa("DELETE FROM ORVEX_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO", false);
    executa(
        "DELETE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND CODIGO_EMPRESA = "
        ":CODIGO_EMPRESA",
        true);
    transacao.commit();
}

// Rows are matched by order number alone, and the delete is committed at once.
void TF_DigitacaoPedido::excluiIntegracao(int, int sequencialPedido) {
    executaBloco("DELETE FROM ORVEX_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                 [&](db::Query& q) { q.paramByName("SEQUENCIAL_PEDIDO").setAsInteger(sequencialPedido); });
}

// The window's query, company name and print model are all filled in before showModal, since the
// window works from them once it is open.
void TF_DigitacaoPedido::ImprimePedidos(const std::string& filtro) {
    F_DigitacaoPedidoParametroRelatorio = forms::Form::create<TF_DigitacaoPedidoParametroRelatorio>(this);
    core::ScopeGuard libera([] {
        delete F_DigitacaoPedidoParametroRelatorio;
        F_DigitacaoPedidoParametroRelatorio = nullptr;
    });
    // The condition takes the place of the marker in the query text, so it must be valid SQL at
    // that position.
    SubstituiTextoSQL(F_DigitacaoPedidoParametroRelatorio->Q_Pedidos, "/*FILTRO*/", filtro);
    F_DigitacaoPedidoParametroRelatorio->NomeEmpresa = ComboEmpresa->text();
    // The model comes from the current row of the list, even when the condition selects several
    // orders. If the column is absent or null, the window keeps the model it was created with.
    if (db::Field* modelo = MainTable->findField("MODELO_IMPRESSAO_PEDIDO"); modelo && !modelo->isNull())
        F_DigitacaoPedidoParametroRelatorio->ModeloImpressao = modelo->asString();
    F_DigitacaoPedidoParametroRelatorio->showModal();
}
