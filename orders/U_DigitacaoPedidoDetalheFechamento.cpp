// Closing and reopening an order from its form. Closing saves the order,
// checks the remittance customer, the items and the negotiated quantity,
// lets the database validate it, marks it closed and, for a chain order,
// has the database generate the store orders. Reopening needs the user's
// right and is refused for a card pre-authorisation, a transfer order or a
// sealed load.
#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/TableView.h"

#include <cmath>

namespace {

// Moves an order between open and closed with a single button whose caption holds the state:
// B_FecharPedidoClick closes when it reads "&Fechar" and reopens otherwise. FecharPedido saves
// first because its database block works on stored rows, then brings the block's changes back into
// MainTable. ReabrirPedido makes all its checks before it changes the database. Refusals go
// through recusa, whose exception skips the remaining steps, and the other code of the form relies
// on the caption, FECHADO and exibeMensagem being left in agreement.
bool editando(const db::Dataset& d) {
    return d.state() == db::DatasetState::Edit || d.state() == db::DatasetState::Insert;
}

// A statement on the shared connection with the order as :SEQUENCIAL_PEDIDO.
void executa(const std::string& sql, double pedido) {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    q.execSQL();
}

// Only the existence of a row matters, not its content. With a null parametro the statement is
// taken to have no parameter and valor is ignored.
bool encontra(const std::string& sql, const char* parametro = nullptr, double valor = 0) {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
    if (parametro) q.paramByName(parametro).setAsFloat(valor);
    q.open();
    return !q.isEmpty();
}

// Never returns: the callers have no else branch and count on the throw to keep the statements
// after a refusal from running.
[[noreturn]] void recusa(const std::string& texto, forms::MsgKind tipo) {
    forms::messageDlg(texto, tipo, {forms::MsgButton::ok});
    throw db::Abort();
}

}  // namespace

void TF_DigitacaoPedidoDetalhe::B_FecharPedidoClick(forms::Component* sender) {
    if (B_FecharPedido->caption() != "&Fechar") {
        ReabrirPedido();
        btnCalcular->setEnabled(false);
        B_FecharPedido->setCaption("&Fechar");
        // FormClose calls the inherited closing only while this is true; FecharPedido sets it to
        // false, so reopening has to restore it.
        exibeMensagem = true;
    } else {
        const bool rede = campoNumero("DISTRIBUICAO_REDE") == 1;
        // Stores the row still being typed in the chain grid, so that the validations and the
        // generation of store orders see its quantities.
        if (rede && editando(*Q_ItemDistribuicaoRede)) Q_ItemDistribuicaoRede->post();
        FechandoPedido = true;
        {
            // The guard resets the flag even when a validation or a refusal throws. The inner
            // block ends before the payment link and close(), so both run with the flag already
            // false.
            auto termina = core::onScopeExit([this] { FechandoPedido = false; });
            ValidaPedidoMinimoEspecie();
            FecharPedido();
        }
        // The payment link is asked for an order the database closed.
        if (campoNumero("FECHADO") == 1) GeraSuperLinkCartao();
        // Only a click on the button itself goes on to the messages and close().
        // ValidaFecharAutomatico passes the form as sender and so skips this block.
        if (campoNumero("FECHADO") == 1 && sender == B_FecharPedido) {
            if (rede) {
                Q_BuscaSituacao->close();
                Q_BuscaSituacao->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
                Q_BuscaSituacao->open();
                // The status is read again from the database, since closing may have changed it.
                // "Pendente" and "Cancelado" bring a message; other values, or no row, close the
                // form without one.
                const std::string situacao =
                    Q_BuscaSituacao->isEmpty() ? "" : Q_BuscaSituacao->fieldByName("SITUACAO_PED").asString();
                if (situacao == "Pendente")
                    forms::messageDlg(
                        "Atenção! Para gerar a Distribuição o pedido precisa primeiro ser Aprovado,"
                        " sendo que no momento da aprovação a distribuição será gerada"
                        " automativamente!",
                        forms::MsgKind::warning, {forms::MsgButton::ok});
                else if (situacao == "Cancelado")
                    forms::messageDlg(
                        "Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.",
                        forms::MsgKind::information, {forms::MsgButton::ok});
            }
            close();
        }
        // Marks one bulletin at most, the one with the highest id linked to this order, and only
        // if the order has an item with MODO_EMBARQUE 'B'; otherwise the update touches no row.
        if (gbAdicionaItensBO->visible())
            executa(
                "UPDATE /*PRG#270*/ ORVEX_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1"
                " WHERE ID_BOLETIM_OCORRENCIA_DEV = (SELECT MAX(B.ID_BOLETIM_OCORRENCIA_DEV) FROM"
                " ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO B WHERE B.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)"
                " AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
                " AND I.MODO_EMBARQUE = 'B')",
                campoNumero("SEQUENCIAL_PEDIDO"));
    }
    ConfiguraQuantidadeNegociada();
    Q_Item_PedidoAfterScroll();
    // Evaluated after the close or reopen above, so the caption already shows the new state. An
    // order generated from another never gets this button.
    btnLiberarPrecoVenda->setEnabled(B_FecharPedido->caption() == "&Fechar" && campoNulo("SEQUENCIAL_PEDIDO_ORIGEM"));
    atualizaSituacao();
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    if (FEdicaoDoRomaneio) B_Novo->setEnabled(false);
}

// The validation, the FECHADO update and the generation of store orders share one PL/SQL block
// that commits at its end; a validation error is raised before the update, so nothing is marked
// closed. OfereceFechamento calls this method directly, without the button's handler, which is why
// a chain row in edit is posted here as well.
void TF_DigitacaoPedidoDetalhe::FecharPedido() {
    if (Q_ItemDistribuicaoRede->state() == db::DatasetState::Edit) Q_ItemDistribuicaoRede->post();
    // Outside edit and insert nothing is saved, checked or closed, and only the minimum prices are
    // recalculated. ValidaFecharAutomatico therefore calls edit before it starts a closing.
    if (editando(*MainTable)) {
        // With the check box off the order has no delivery date, so the field is cleared before
        // Grava stores it.
        if (!CheckBox1->checked()) MainTable->fieldByName("DATA_ENTREGA").clear();
        Grava();
        // Grava is followed by edit here and again further down, because more fields of the record
        // are written after each save.
        MainTable->edit();
        // The remittance customer is required only while its tab is visible; zero or less counts
        // as not informed.
        if (tabRemessaContaOrdem->tabVisible() && campoNumero("CODIGO_CLIENTE_REMESSA") <= 0)
            recusa("Atenção! É necessário informar o Cliente na aba Remessa por Conta e Ordem. Por favor verifique.",
                   forms::MsgKind::warning);
        // The items are read again from the database.
        ReabreItens();
        if (Q_Item_Pedido->isEmpty())
            recusa("Atenção! É Necessário informar os itens do pedido.", forms::MsgKind::warning);
        const bool mix = lista_.vExibirQtdeNegociadaMixProduto;
        // The remainder and the minimum prices follow the forecast first.
        if (mix) edtQuantidadePrevistaExit(edtQuantidadePrevista);
        // The total comes with the item rows, so it can be read only after the empty case has been
        // refused. A forecast of 100 against items adding up to 90 is refused; against 120 it
        // passes, and the forecast is raised to 120 before the second save.
        const double totalItens = Q_Item_Pedido->fieldByName("TOTAL_QUANTIDADE_ITEM").asFloat();
        if (mix && campoNumero("QUANTIDADE_PREVISTA") > totalItens)
            recusa(
                "Atenção! O Total de itens do Pedido não atingiu a quantidade Prevista! Ajuste a Quantidade Prevista"
                " para realizar o Fechamento do Pedido!",
                forms::MsgKind::error);
        // A refusal of the database arrives as application error -20001
        // with its text; the order stays saved and open.
        executa(
            "DECLARE\n"
            "  V_ERRO VARCHAR2(250);\n"
            "BEGIN\n"
            "  V_ERRO := ORVEX_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO);\n"
            "  IF V_ERRO IS NOT NULL THEN\n"
            "    RAISE_APPLICATION_ERROR(-20001, V_ERRO);\n"
            "  END IF;\n"
            "  UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 0"
            " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
            "  ORVEX_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO);\n"
            "  COMMIT;\n"
            "END;",
            campoNumero("SEQUENCIAL_PEDIDO"));
        // What the database changed on the order is not written back over:
        // a generated distribution cancels it.
        {
            db::Query q;
            q.setDatabaseName("Data_Base");
            q.sql().setText(
                "SELECT SITUACAO, DATA_CANCELAMENTO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = "
                ":SEQUENCIAL_PEDIDO");
            q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
            q.open();
            if (!q.isEmpty())
                for (const char* campo : {"SITUACAO", "DATA_CANCELAMENTO"})
                    if (db::Field* f = MainTable->findField(campo)) f->setValue(q.fieldByName(campo).value());
        }
        // With the default rounding mode nearbyint takes halves to the even number: 120.5 becomes
        // 120 and 121.5 becomes 122.
        if (mix) MainTable->fieldByName("QUANTIDADE_PREVISTA").setAsFloat(std::nearbyint(totalItens));
        Grava();
        MainTable->edit();
        // The database already holds 1 from the block above. Setting it in the record lets
        // B_FecharPedidoClick see that the closing succeeded and FormCloseQuery treat the order as
        // closed.
        MainTable->fieldByName("FECHADO").setAsFloat(1);
        btnCalcular->setEnabled(false);
        // OfereceFechamento and ValidaFecharAutomatico compare the caption with "&Fechar" to
        // recognise an open order, so its text cannot change in one place alone.
        B_FecharPedido->setCaption("&Reabrir");
    }
    CalculaPrecoMinimoItens();
    exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::ReabrirPedido() {
    const double pedido = campoNumero("SEQUENCIAL_PEDIDO");
    // The order is put into edit first, so that every check below runs.
    if (!editando(*MainTable)) MainTable->edit();
    // USER is the name of the Oracle session, so the right belongs to the database login and not
    // to a user chosen in the form.
    if (!encontra("SELECT 1 FROM ORVEX_RH.FUNCIONARIO WHERE USERNAME = USER AND PERMITE_REABRIR_PEDIDO = 1"))
        recusa("Atenção! Usuário sem permissão para Reabrir pedido. Verifique!", forms::MsgKind::warning);
    Q_EspecieCobranca->close();
    Q_EspecieCobranca->paramByName("ID_ESPECIE_COBRANCA").setAsFloat(campoNumero("ID_ESPECIE_COBRANCA"));
    Q_EspecieCobranca->open();
    // Both conditions are needed: a card order whose CARTAO_SITUACAO is still null can be
    // reopened.
    if (!Q_EspecieCobranca->isEmpty() && Q_EspecieCobranca->fieldByName("TIPO").asString() == "CT" &&
        !campoNulo("CARTAO_SITUACAO"))
        recusa(
            "Operação não permitida! Não é permitido Reabrir e/ou Alterar um Pedido que possui Pagamento por meio de"
            " Cartão de Crédito, porque já foi enviado Requisição de Pré-Autorização para a Operadora do Cartão!",
            forms::MsgKind::error);
    if (encontra("SELECT 1 FROM orvex_pcp.ordem_transferencia WHERE transf_sequencial_pedido = :SEQUENCIAL_PEDIDO",
                 "SEQUENCIAL_PEDIDO", pedido))
        recusa("Operação não permitida! O Pedido " + campoTexto("NUMERO_PEDIDO") +
                   " é proveniente de uma transferência e não pode ser alterado nesta tela.",
               forms::MsgKind::error);
    // A load blocks reopening only once it has both a plate and a seal number; with a plate alone
    // the order can still be reopened. The check is skipped while gbAdicionaItensBO is visible.
    if (!gbAdicionaItensBO->visible() &&
        encontra("SELECT 1 FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"
                 " AND PLACA_VEICULO IS NOT NULL AND NUMERO_LACRE IS NOT NULL",
                 "SEQUENCIAL_ROMANEIO", campoNumero("SEQUENCIAL_ROMANEIO")))
        recusa("Operação não permitida! O Pedido " + campoTexto("NUMERO_PEDIDO") +
                   " já teve seu romaneio encerrado ao receber o lacre.",
               forms::MsgKind::error);
    // Generated store orders are undone in the same block that reopens the order and lifts its
    // cancellation, so a failure in the undoing comes before the commit. This path returns at its
    // end; enabling the controls and the revalidation mark belong to the ordinary reopening below.
    if (PossuiPedidosDistribuidos()) {
        executa(
            "BEGIN\n"
            "  UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO SET SITUACAO = 'A', DATA_CANCELAMENTO = NULL,"
            " SEQUENCIAL_MOTIVO_CANCELAMENTO = NULL, FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
            "  ORVEX_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE(:SEQUENCIAL_PEDIDO);\n"
            "  COMMIT;\n"
            "END;",
            pedido);
        // The record follows the database, so that a later save keeps it.
        MainTable->fieldByName("SITUACAO").setAsString("A");
        MainTable->fieldByName("DATA_CANCELAMENTO").clear();
        MainTable->fieldByName("FECHADO").setAsFloat(0);
        return;
    }
    executa(
        "BEGIN UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;"
        " COMMIT; END;",
        pedido);
    MainTable->fieldByName("FECHADO").setAsFloat(0);
    // An order generated from another gets back only its delivery date panel; its items and other
    // controls are not enabled here.
    if (campoNulo("SEQUENCIAL_PEDIDO_ORIGEM")) {
        HabilitaControles(*this, true);
        cxGridItensDBTV->setEnabled(true);
        pnlBotoesItens->setEnabled(true);
    } else {
        pnlDataEntrega->setEnabled(true);
    }
    // Marks the reopened order for validation; the block in FecharPedido sets the mark back to 0
    // once the order passes.
    executa("UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO SET REVALIDAR_PEDIDO = 1 WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
            pedido);
    if (!editando(*MainTable)) MainTable->edit();
}
