// The order list's side of building loads: the "&Gerar Romaneio" button and
// the services the add-orders windows call back (freight modalities of a
// load, overdue customers with the supervisor's confirmation).
#include "orders/U_DigitacaoPedido.h"

#include "dbutil/U_Global_Library.h"
#include "orders/ClienteInadimplente.h"
#include "orders/PedidoSql.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DisplayFormat.h"

#include <QString>
#include <QVariant>

#include <cmath>

namespace {

// Joins two kinds of debt: unpaid titles of type CO or CA due before today, and unsettled cheques
// with a type 2 movement and a registered return reason. A title due today is not overdue, while
// cheques have no date test. Both halves require VALIDA_CLIENTE_DEV_ROMANEIO = 1, so a company
// without it gets no rows. ORDER BY 4 sorts by due date.
const char* kSqlInadimplente =
    "SELECT T.CODIGO_CLIENTE, C.RAZAO_SOCIAL, T.NUMERO_TITULO NUMERO, T.DATA_VENCIMENTO VENCIMENTO, T.VALOR\n"
    "  FROM ORVEX_FIN.TITULO_RECEBER T, ORVEX_FIN.ESPECIE_COBRANCA E, ORVEX_FIN.CLIENTE C, ORVEX_VEN.PARAMETROS P\n"
    " WHERE E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA\n"
    "   AND E.TIPO IN ('CO', 'CA')\n"
    "   AND T.DATA_BAIXA IS NULL\n"
    "   AND T.DATA_VENCIMENTO < TRUNC(SYSDATE)\n"
    "   AND T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA\n"
    "   AND T.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND P.VALIDA_CLIENTE_DEV_ROMANEIO = 1\n"
    "UNION ALL\n"
    "SELECT CP.CODIGO_CLIENTE, C.RAZAO_SOCIAL, TO_CHAR(CP.NUMERO_CHEQUE) NUMERO, CP.VENCIMENTO, CP.VALOR\n"
    "  FROM ORVEX_FIN.CHEQUE_PRE CP, ORVEX_FIN.CLIENTE C, ORVEX_VEN.PARAMETROS P\n"
    " WHERE CP.DATA_BAIXA IS NULL\n"
    "   AND EXISTS (SELECT 1 FROM ORVEX_FIN.MOVIMENTO_CHEQUE_PRE M\n"
    "                WHERE M.SEQUENCIAL_CHEQUE_PRE = CP.SEQUENCIAL_CHEQUE_PRE\n"
    "                  AND M.TIPO = 2\n"
    "                  AND M.CODIGO_MOTIVO_DEVOLUCAO IN (SELECT MD.CODIGO_MOTIVO_DEVOLUCAO\n"
    "                                                      FROM ORVEX_FIN.MOTIVO_DEVOLUCAO MD))\n"
    "   AND CP.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA\n"
    "   AND CP.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND C.CODIGO_CLIENTE = CP.CODIGO_CLIENTE\n"
    "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND P.VALIDA_CLIENTE_DEV_ROMANEIO = 1\n"
    " ORDER BY 4";

}  // namespace

// Hands the orders listed in the grid to the load window and reloads the list afterwards. The user
// needs PERMITE_GERAR_ROM_TELA_PEDIDO equal to 1; null or any other value is refused before
// anything is touched.
void TF_DigitacaoPedido::B_CarregamentoClick(forms::Component*) {
    if (!B_Carregamento->enabled()) return;
    const db::Value permite =
        RetornaCampo("ORVEX_RH.FUNCIONARIO", "PERMITE_GERAR_ROM_TELA_PEDIDO", "USERNAME", "", RetornaUsuario());
    if (db::isNull(permite) || db::toFloat(permite, "PERMITE_GERAR_ROM_TELA_PEDIDO") != 1) {
        forms::messageDlg("Atenção! Usuário sem permissão para gerar romaneio! Verifique!", forms::MsgKind::warning,
                          {forms::MsgButton::ok});
        return;
    }
    // List 2 is emptied first, or keys from an earlier run would join this one's.
    LimpaClausulaIn(2);
    bool inseriu = false;
    if (MainTable->active() && !MainTable->isEmpty()) {
        MainTable->disableControls();
        // Rewinds the table and turns its controls back on even if a key fails to convert; without
        // it the screen would stay frozen.
        core::ScopeGuard volta([this] {
            if (MainTable->active() && !MainTable->isEmpty()) MainTable->first();
            MainTable->enableControls();
        });
        // Every row the grid lists, marked or not, in its order.
        for (int row = 0; row < view_Pedido->rowCount(); ++row) {
            const db::Value v = view_Pedido->value(row, "SEQUENCIAL_PEDIDO");
            // Rows with no order key are passed over, so they neither enter the list nor count as
            // inserted.
            if (db::isNull(v) || db::trimmed(db::toText(v)).empty()) continue;
            InsereClausulaIn(2, QVariant(db::toFloat(v, "SEQUENCIAL_PEDIDO")));
            inseriu = true;
        }
    }
    // The filter on list 2 is given only when at least one key went in. With no handler set, this
    // step is skipped and the list is still reloaded.
    if (AbreGeracaoRomaneio) AbreGeracaoRomaneio(inseriu ? orders::kFiltroClausulaIn2 : "");
    ChamadaTelaDetalhe = true;
    core::ScopeGuard fim([this] { ChamadaTelaDetalhe = false; });
    B_LocalizaClick(B_Localiza);
}

// True means the load may stand. That is the answer at once when the check is switched off or the
// parameters are not loaded.
bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio) {
    if (!Q_Parametros->active() || Q_Parametros->isEmpty() ||
        Q_Parametros->fieldByName("VALIDAR_TIPO_FRETE_ROMANEIO").asFloat() == 0)
        return true;
    db::Query q("Q_ValidaFrete");
    q.setDatabaseName("Data_Base");
    // The window count runs after the grouping, so REGISTROS is the number of different
    // modalities, not of orders. Five orders with modalities 1, 1, 1, 2, 2 give two rows, each
    // with REGISTROS 2, and the load is refused. Orders with a null modality form a group of their
    // own.
    q.sql().setText(
        "SELECT COUNT(*) OVER () REGISTROS\n"
        "  FROM ORVEX_VEN.PEDIDO\n"
        " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        " GROUP BY CODIGO_MODALIDADE_FRETE");
    q.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(pSequencialRomaneio);
    q.open();
    // A load with no orders yet has no groups and passes.
    if (q.isEmpty() || q.fieldByName("REGISTROS").asFloat() == 1) return true;
    forms::dialogService().messageBox(
        "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete diferentes. "
        "Verifique!",
        "Atenção", forms::mb::ok | forms::mb::iconWarning);
    return false;
}

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa) {
    db::Query q("Q_ClienteInadimplente");
    q.setDatabaseName("Data_Base");
    q.sql().setText(kSqlInadimplente);
    // Bound once by name, though the text uses it four times, twice in each half.
    q.paramByName("CODIGO_EMPRESA").setAsFloat(codigoEmpresa);
    q.paramByName("CODIGO_CLIENTE").setAsFloat(codigoCliente);
    q.open();
    // The open query goes to the confirmation, whose answer is returned unchanged; it has no rows
    // when the customer owes nothing or the company does not check.
    return orders::ConfirmaClienteInadimplente(this, codigoCliente, q, "VENCIMENTO", usuarioInclusaoRomaneio,
                                               dataInclusaoRomaneio);
}
