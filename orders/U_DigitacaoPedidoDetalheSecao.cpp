// Smaller header fields of the order: the customer's commercial section
// (which also names the price table), the sales team, the export port and
// the remittance customer, and the tabs the category and customer show.
#include "framework/U_PesquisaGlobal5.h"
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/PageControl.h"

using namespace orders::cabecalho;

// Offers the sections linked to the order's customer, so the customer code must already be in the
// record. After a choice the code is written and DBEdit9Exit is called directly, because a value
// set by code does not make the field lose the focus that was just put on it. Closing the search
// without a choice leaves the record as it was.
void TF_DigitacaoPedidoDetalhe::b_secaoClick(forms::Component* sender) {
    if (DBEdit9->canFocus()) DBEdit9->setFocus();
    const std::string sql =
        "SELECT /*PRG#270*/ SC.descricao \"Descrição\", SC.id_secao_comercial \"Código\""
        " FROM orvex_ven.secao_comercial SC WHERE EXISTS (SELECT 1 FROM orvex_ven.secao_comercial_cliente SCC"
        " WHERE SCC.id_secao_comercial = SC.id_secao_comercial AND SCC.codigo_cliente = " +
        inteiro(campoNumero("CODIGO_CLIENTE")) + ")";
    if (!F_PesquisaGlobal5) return;
    // The section code is the second column of this statement and 2 is the first number passed;
    // the other searches here list the code first and pass 1. Keep the numbers and the column
    // order in step.
    const db::Value escolhida = F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch);
    if (db::isNull(escolhida)) return;
    // Edit starts after a choice has been made, so a cancelled search does not put a stored order
    // into edit.
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("ID_SECAO_COMERCIAL").setValue(escolhida);
    DBEdit9Exit(sender);
}

// Completes a section code with its name and price table. The table comes from the row that links
// the section to this customer, not from the section itself, so the same section can lead two
// customers to different tables. The inner joins mean that a section not linked to the customer,
// or linked without a price table, returns no row.
void TF_DigitacaoPedidoDetalhe::DBEdit9Exit(forms::Component*) {
    if (campoNulo("ID_SECAO_COMERCIAL") || !RegistroAlterado(MainTable)) return;
    db::Query q;
    prepara(
        q,
        "SELECT /*PRG#270*/ SC.descricao descricao_secao, T.numero_tabela, T.descricao descricao_tabela "
        " FROM orvex_ven.secao_comercial SC, orvex_ven.secao_comercial_cliente SCC, orvex_ven.tabela_preco T"
        " WHERE SCC.id_secao_comercial = SC.id_secao_comercial AND SCC.codigo_cliente = :codigo_cliente"
        " AND T.sequencial_tabela_preco = SCC.sequencial_tabela_preco AND SC.id_secao_comercial = :id_secao_comercial");
    q.paramByName("codigo_cliente").setAsFloat(campoNumero("CODIGO_CLIENTE"));
    q.paramByName("id_secao_comercial").setAsFloat(campoNumero("ID_SECAO_COMERCIAL"));
    q.open();
    // Without a row the method stops before the two flags, so neither the section nor the price
    // table is marked as accepted by this call.
    if (q.isEmpty()) return;
    MainTable->fieldByName("DESCRICAO_SECAO_COMERCIAL").setValue(q.fieldByName("DESCRICAO_SECAO").value());
    MainTable->fieldByName("NUMERO_TABELA").setValue(q.fieldByName("NUMERO_TABELA").value());
    MainTable->fieldByName("DESCRICAO_TABELA_PRECO").setValue(q.fieldByName("DESCRICAO_TABELA").value());
    // Both flags are raised together because the one query confirmed both: the section belongs to
    // the customer, and its link names an existing price table.
    Secao_OK = true;
    TabelaPreco_OK = true;
}

// Lists the teams that the connected database user belongs to, through Oracle's USER. The user can
// be linked to a team by more than one row, and DISTINCT keeps such a team from being listed
// twice.
void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick(forms::Component*) {
    if (dbEquipeVenda->canFocus()) dbEquipeVenda->setFocus();
    const std::string sql =
        "SELECT /*PRG#270*/ DISTINCT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\""
        " FROM ORVEX_VEN.EQUIPE_VENDA EV, ORVEX_VEN.EQUIPE_VENDA_USUARIO EVU"
        " WHERE EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EVU.USERNAME = USER ORDER BY EV.DESCRICAO";
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhida = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch);
    if (db::isNull(escolhida)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("CODIGO_EQUIPE_VENDA").setValue(escolhida);
    dbEquipeVendaExit(dbEquipeVenda);
}

// Turns the team code in the record into the team's description and internal id. It repeats the
// user condition of the search, so a typed code of a team the user does not belong to counts as
// not found.
void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit(forms::Component*) {
    if (!MainTable || campoNulo("CODIGO_EQUIPE_VENDA") || !RegistroAlterado(MainTable)) return;
    db::Query q;
    prepara(q,
            " SELECT DISTINCT /*PRG#270*/ EV.ID_EQUIPE_VENDA, EV.DESCRICAO FROM ORVEX_VEN.EQUIPE_VENDA EV,"
            " ORVEX_VEN.EQUIPE_VENDA_USUARIO EVU WHERE EVU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA"
            " AND EVU.USERNAME = USER AND EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA");
    q.paramByName("CODIGO_EQUIPE_VENDA").setAsFloat(campoNumero("CODIGO_EQUIPE_VENDA"));
    q.open();
    const bool achou = !q.isEmpty();
    // Both fields are written in either case. An unknown code overwrites them with an empty value,
    // so the id and description of the previous team do not stay beside a new code.
    MainTable->fieldByName("DESCRICAO_EQUIPE_VENDA").setValue(achou ? q.fieldByName("DESCRICAO").value() : db::Value());
    MainTable->fieldByName("ID_EQUIPE_VENDA").setValue(achou ? q.fieldByName("ID_EQUIPE_VENDA").value() : db::Value());
}

void TF_DigitacaoPedidoDetalhe::b_portoClick(forms::Component*) {
    if (DBEdit14->canFocus()) DBEdit14->setFocus();
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhido = F_PesquisaGlobal5->Open(
        "SELECT /*PRG#270*/ sequencial_porto \"Código\", descricao \"Descrição\", uf \"UF\" FROM orvex_ven.porto"
        " ORDER BY descricao",
        1, 2, 1, pgWordSearch);
    if (db::isNull(escolhido)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("SEQUENCIAL_PORTO").setValue(escolhido);
    DBEdit14Exit(DBEdit14);
}

// Looks at the text of the control, not at the field, to decide whether there is a port to
// describe. The description is then read by the port number held in the record, so the new number
// must be in the field before this is called, as b_portoClick does.
void TF_DigitacaoPedidoDetalhe::DBEdit14Exit(forms::Component*) {
    if (db::trimmed(DBEdit14->text()).empty()) return;
    MainTable->fieldByName("DESCRICAO_PORTO")
        .setAsString(texto(
            RetornaCampo("ORVEX_VEN.PORTO", "DESCRICAO", "SEQUENCIAL_PORTO", "", campoNumero("SEQUENCIAL_PORTO"))));
}

// Searches for the customer that receives the remittance. The value returned is the entity code,
// not CODIGO_CLIENTE, in spite of the name of the field it is stored in; DBEdit15Exit compares it
// with E.CODIGO_ENTIDADE accordingly.
void TF_DigitacaoPedidoDetalhe::SpeedButton4Click(forms::Component*) {
    if (DBEdit15->canFocus()) DBEdit15->setFocus();
    std::string sql =
        "SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
        " E.CPF_CNPJ \"CNPJ\" FROM ORVEX_VEN.V_ENTIDADE E, ORVEX_FIN.CLIENTE C, ORVEX_FIN.CLIENTE_REPRESENTANTE CR"
        " WHERE C.ID_ENTIDADE = E.ID_ENTIDADE AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE";
    // An order with an agent is limited to the customers whose link to that agent has not been
    // removed. DISTINCT matters most without an agent, when a customer linked to three agents
    // would otherwise appear three times.
    if (!campoNulo("CODIGO_REPRESENTANTE"))
        sql += " AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL AND CR.CODIGO_REPRESENTANTE = " +
               inteiro(campoNumero("CODIGO_REPRESENTANTE"));
    sql += " ORDER BY E.FANTASIA ";
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    if (db::isNull(escolhido)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("CODIGO_CLIENTE_REMESSA").setValue(escolhido);
    DBEdit15Exit(DBEdit15);
}

// Checks the remittance customer against the order's agent and brings in its name. An unknown code
// is reported and then removed with its name, so the order does not keep a code that failed the
// test.
void TF_DigitacaoPedidoDetalhe::DBEdit15Exit(forms::Component*) {
    if (campoNulo("CODIGO_CLIENTE_REMESSA")) return;
    db::Query q;
    prepara(q,
            "SELECT /*PRG#270*/ C.CODIGO_CLIENTE, E.NOME FROM ORVEX_FIN.CLIENTE C, ORVEX_VEN.ENTIDADE E,"
            " ORVEX_FIN.CLIENTE_REPRESENTANTE CR WHERE E.ID_ENTIDADE = C.ID_ENTIDADE"
            " AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL"
            " AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND E.CODIGO_ENTIDADE = :CODIGO_CLIENTE_REMESSA");
    q.paramByName("CODIGO_REPRESENTANTE").setAsFloat(campoNumero("CODIGO_REPRESENTANTE"));
    q.paramByName("CODIGO_CLIENTE_REMESSA").setAsFloat(campoNumero("CODIGO_CLIENTE_REMESSA"));
    q.open();
    if (!q.isEmpty()) {
        // Leaving the edit of a saved order (as the close does) finds the
        // name already there and leaves the order as it is.
        db::Field& razao = MainTable->fieldByName("RAZAO_CLIENTE_REMESSA");
        if (razao.asString() == q.fieldByName("NOME").asString()) return;
        if (!MainTable->editing()) MainTable->edit();
        razao.setValue(q.fieldByName("NOME").value());
        return;
    }
    forms::messageDlg("Cliente não Encontrado", forms::MsgKind::error, {forms::MsgButton::ok});
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("RAZAO_CLIENTE_REMESSA").clear();
    MainTable->fieldByName("CODIGO_CLIENTE_REMESSA").clear();
}

// Shows the export and remittance tabs according to the order's category, and clears the data of a
// tab that gets hidden so that it is not saved unseen.
void TF_DigitacaoPedidoDetalhe::ConfiguraAbasCategoria() {
    if (!MainTable || !MainTable->active()) return;
    Q_Categoria->close();
    Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->open();
    // A field that is already empty returns before edit(), so configuring the tabs of a stored
    // order with nothing to clear does not turn it into a changed one.
    auto limpa = [&](const char* campo) {
        if (campoNulo(campo)) return;
        if (!MainTable->editing()) MainTable->edit();
        MainTable->fieldByName(campo).clear();
    };
    if (Q_Categoria->isEmpty()) {
        Tab_Exp->setTabVisible(false);
        limpa("SEQUENCIAL_PORTO");
        return;
    }
    // Either condition is enough: a customer whose state is EX gets the export tab even when the
    // category's SUB_OPERACAO is not EXP.
    const bool exportacao = Q_Categoria->fieldByName("SUB_OPERACAO").asString() == "EXP" || vUf_Cliente == "EX";
    Tab_Exp->setTabVisible(exportacao);
    if (!exportacao) limpa("SEQUENCIAL_PORTO");
    const bool remessa = db::toFloatOrZero(Q_Categoria->fieldByName("GERAR_NOTA_REMESSA").value()) == 1;
    tabRemessaContaOrdem->setTabVisible(remessa);
    if (!remessa) {
        limpa("CODIGO_CLIENTE_REMESSA");
        // The remittance note lives in the observations dataset, which has its own edit state. It
        // is touched when that dataset is open, has a row and the note holds more than blanks.
        db::Query& obs = *lista_.Q_Observacoes;
        db::Field* nota = obs.active() && !obs.isEmpty() ? obs.findField("OBSERVACAO_NOTA_REMESSA") : nullptr;
        if (nota && !db::trimmed(nota->asString()).empty()) {
            if (!obs.editing()) obs.edit();
            nota->clear();
        }
    }
}

// Applies what the customer query says to the form: the section panel, the lock on the price table
// and the purchase order requirement. In an insert with a section the table is locked; without a
// section it is released if NUMERO_TABELA is 0, while a table number such as 12 leaves the lock as
// it stands.
void TF_DigitacaoPedidoDetalhe::Q_ClienteAfterOpen() {
    const bool temLinha = !Q_Cliente->isEmpty();
    if (MainTable && MainTable->editing()) {
        const bool temSecao = temLinha && Q_Cliente->fieldByName("TEM_SECAO").asFloat() > 0;
        Panel_Secao->setVisible(temSecao);
        // A table the customer exit proposed and locked stays so when the
        // customer is read again (the credit position reads it).
        if (MainTable->state() == db::DatasetState::Insert && (temSecao || campoNumero("NUMERO_TABELA") == 0))
            travaCampo(*DBEdit5, *B_TabelaPreco, temSecao);
    }
    // This is set outside the edit test, so it follows the customer in a record that is merely
    // being viewed too, and goes back to 0 when no customer is found.
    vExigeInfPedidoCompraXML =
        temLinha ? static_cast<int>(db::toFloatOrZero(Q_Cliente->fieldByName("EXIGE_INF_PEDIDO_COMPRA_XML").value()))
                 : 0;
}
