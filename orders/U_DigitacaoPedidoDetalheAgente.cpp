// The order's agent: its lookup by sales region or sales team, the checks on
// leaving its code, and the customer's region and single agent.
#include "framework/U_PesquisaGlobal5.h"
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"

#include <QVariant>

using namespace orders::cabecalho;

namespace {

const char kCR[] = "\r";

// 0, which a null or missing permission also gives, limits the user to the sales regions assigned
// to him.
double visualizarPedidos() {
    return db::toFloatOrZero(
        RetornaCampo("ORVEX_RH.FUNCIONARIO", "VISUALIZAR_PEDIDOS", "USERNAME", "", RetornaUsuario()));
}

// The sales-team members the user may type orders for; `equipe` restricts
// them to one team (bound as :CODIGO_EQUIPE_VENDA).
std::string sqlEquipe(const std::string& colunas, bool equipe) {
    // The text ends inside the WHERE clause, so callers can append further AND conditions.
    // DISTINCT is needed because one representative can belong to several of the user's teams and
    // would otherwise appear once for each.
    std::string s = "SELECT /*PRG#270*/ DISTINCT " + colunas +
                    " FROM orvex_fin.representante r, orvex_ven.entidade e, orvex_ven.equipe_venda_membro m,"
                    " orvex_ven.equipe_venda_usuario u, orvex_ven.equipe_venda ev"
                    " WHERE e.id_entidade = r.id_entidade AND m.codigo_representante = r.codigo_representante"
                    " AND u.id_equipe_venda = m.id_equipe_venda AND ev.id_equipe_venda = m.id_equipe_venda"
                    " AND u.username = USER";
    // When equipe is true the caller must bind :CODIGO_EQUIPE_VENDA before opening the query.
    if (equipe) s += " AND ev.codigo_equipe_venda = :CODIGO_EQUIPE_VENDA";
    return s;
}

void aviso(const std::string& texto) { forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok}); }

}  // namespace

// Builds the agent search for the current filter, writes the chosen code to the header and then
// runs the same checks as typing it would.
void TF_DigitacaoPedidoDetalhe::b_representanteClick(forms::Component* sender) {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    std::string sql;
    // Only "R" searches by sales region; every other filter value, an empty one included, takes
    // the sales team branch.
    if (vFiltro_digitacao_pedido == "R") {
        sql =
            "SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\""
            " FROM ORVEX_FIN.REPRESENTANTE R, ORVEX_VEN.V_ENTIDADE E, ORVEX_FIN.REGIAO_REPRESENTANTE RR,"
            " ORVEX_FIN.REGIAO_USUARIO RU, ORVEX_FIN.REGIAO_VENDA RV"
            " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
            " AND RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA"
            " AND RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA";
        if (visualizarPedidos() == 0) sql += " AND RU.USUARIO = USER";
        const double regiao = campoNumero("SEQUENCIAL_REGIAO_VENDA");
        // Region 0 means none is set yet, so the search is not narrowed. The number goes into the
        // text as a literal, since the search form is given SQL text and no parameters.
        if (regiao != 0) sql += " AND RV.SEQUENCIAL_REGIAO_VENDA = " + inteiro(regiao);
        // Once a customer is chosen, only agents linked to that customer are offered. Links marked
        // with a deletion user or date don't count.
        if (!campoNulo("CODIGO_ENTIDADE_CLIENTE"))
            sql +=
                " AND EXISTS (SELECT 1 FROM ORVEX_FIN.CLIENTE_REPRESENTANTE CR, ORVEX_FIN.CLIENTE C,"
                " ORVEX_VEN.ENTIDADE EC WHERE CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
                " AND CR.USUARIO_EXCLUSAO IS NULL AND CR.DATA_EXCLUSAO IS NULL AND C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE"
                " AND EC.ID_ENTIDADE = C.ID_ENTIDADE AND EC.CODIGO_ENTIDADE = " +
                inteiro(campoNumero("CODIGO_ENTIDADE_CLIENTE")) + ")";
    } else {
        // The team is a number of the header, never the edit's text.
        sql = sqlEquipe(
            "e.codigo_entidade \"Código\", r.nome_fantasia \"Nome Fantasia\", r.razao_social \"Razão Social\"", false);
        const double equipe = campoNumero("CODIGO_EQUIPE_VENDA");
        if (equipe != 0) sql += " AND ev.codigo_equipe_venda = " + inteiro(equipe);
    }
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    // A search closed without a choice leaves the order untouched, and it is not even put into
    // edit mode.
    if (db::isNull(escolhido)) return;
    if (!MainTable->editing()) MainTable->edit();
    // The code must be in the header before DBEdit1Exit is called, since that method reads it from
    // there and not from the edit.
    MainTable->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(escolhido);
    DBEdit1Exit(sender);
    // Under filter "R" the customer's exit step is run only when a customer is already set. An
    // Abort from DBEdit1Exit leaves the method before this line.
    if (vFiltro_digitacao_pedido != "R" || !campoNulo("CODIGO_ENTIDADE_CLIENTE")) DBEdit4Exit(nullptr);
}

// Works in three stages: check that the user may use this agent, find the agent's entity, then
// fill the agent's columns in the header. An Abort in the first stage leaves the columns and
// Agente_OK as they were.
void TF_DigitacaoPedidoDetalhe::DBEdit1Exit(forms::Component*) {
    const double agente = campoNumero("CODIGO_ENTIDADE_REPRESENTANTE");
    // The relation check is skipped for an empty code, for an unchanged order and while sair is
    // set. Filters other than "R" and "E" have no relation check.
    if (agente != 0 && RegistroAlterado(MainTable) && !sair) {
        if (vFiltro_digitacao_pedido == "R") {
            const bool todas = visualizarPedidos() != 0;
            const double regiao = campoNumero("SEQUENCIAL_REGIAO_VENDA");
            db::Query q;
            std::string sql =
                " SELECT /*PRG#270*/ R.CODIGO_REPRESENTANTE "
                " FROM ORVEX_FIN.REPRESENTANTE R, ORVEX_VEN.ENTIDADE E, ORVEX_FIN.REGIAO_REPRESENTANTE RR,"
                " ORVEX_FIN.REGIAO_USUARIO RU"
                " WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
                " AND RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA"
                " AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE";
            if (!todas) sql += "    AND RU.USUARIO = USER ";
            if (regiao != 0) sql += "    AND RU.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA ";
            prepara(q, sql);
            q.paramByName("CODIGO_ENTIDADE_REPRESENTANTE").setAsFloat(agente);
            // The region parameter exists in the SQL only when a region is set, so it is bound
            // under the same condition that added it.
            if (regiao != 0) q.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(regiao);
            q.open();
            if (q.isEmpty()) {
                if (regiao == 0) {
                    aviso(
                        std::string("Este representante não está relacionado com pelo menos uma região de venda ou ") +
                        kCR + "não há permissões nas regiões de venda para o usuário ! ");
                } else {
                    if (DBEdit1->canFocus()) DBEdit1->setFocus();
                    aviso(todas
                              ? std::string("Este representante não está relacionado com a região de venda ou ") + kCR +
                                    "não há permissões na região de venda para o usuário ! "
                              : std::string("Este representante não está relacionado com pelo a região de venda ou ") +
                                    kCR + "não há permissões nas região de venda para o usuário ! ");
                }
                // The message has already been shown, so Abort serves only to stop the caller from
                // going on with this agent.
                throw db::Abort();
            }
        } else if (vFiltro_digitacao_pedido == "E") {
            const double equipe = campoNumero("CODIGO_EQUIPE_VENDA");
            db::Query q;
            // The team parameter is requested and bound under the same test, equipe != 0. With no
            // team set, any of the user's teams may contain the agent.
            prepara(q, sqlEquipe("r.codigo_representante, r.razao_social, r.nome_fantasia", equipe != 0) +
                           " AND e.codigo_entidade = :codigo_entidade_representante");
            q.paramByName("codigo_entidade_representante").setAsFloat(agente);
            if (equipe != 0) q.paramByName("CODIGO_EQUIPE_VENDA").setAsFloat(equipe);
            q.open();
            if (q.isEmpty()) {
                aviso(std::string("Este representante não existe ou não está relacionado") + kCR +
                      "com a Equipe de Venda informada !");
                // A user who is himself a representative doesn't get the focus moved back to the
                // agent edit.
                if (!vRepresentanteDigitando && DBEdit1->canFocus()) DBEdit1->setFocus();
                throw db::Abort();
            }
        }
    }
    // This stays null when the code is 0 or no entity has it, and Agente_OK below depends on that.
    db::Value idEntidade;
    if (agente != 0) {
        Q_Entidade->close();
        Q_Entidade->paramByName("CODIGO_ENTIDADE").setAsFloat(agente);
        Q_Entidade->open();
        if (!Q_Entidade->isEmpty()) idEntidade = Q_Entidade->fieldByName("ID_ENTIDADE").value();
    }
    // Only a changed order takes the agent's columns: leaving the edit of an
    // order as it was stored (as its showing does) rewrites nothing.
    if (agente != 0 && RegistroAlterado(MainTable)) {
        if (!MainTable->editing()) MainTable->edit();
        // The typed code belongs to the entity, so the representative's own code is found through
        // the entity id. The sales form and the team are then looked up by that second code.
        const db::Value representante =
            RetornaCampo("ORVEX_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "ID_ENTIDADE", "", idEntidade);
        MainTable->fieldByName("CODIGO_REPRESENTANTE").setValue(representante);
        MainTable->fieldByName("NOME_FANTASIA_REPRESENTANTE")
            .setAsString(texto(RetornaCampo("ORVEX_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", idEntidade)));
        MainTable->fieldByName("FORMA_PEDIDO")
            .setAsString(texto(
                RetornaCampo("ORVEX_FIN.REPRESENTANTE", "VENDA_PADRAO", "CODIGO_REPRESENTANTE", "", representante)));
        // The team is filled in only when the header has none, so a team the user picked is not
        // replaced by the agent's.
        if (campoNulo("CODIGO_EQUIPE_VENDA") && vFiltro_digitacao_pedido == "E") {
            const std::string equipe = RetornaEquipeVendaRepresentante(db::toFloatOrZero(representante));
            if (!equipe.empty()) MainTable->fieldByName("CODIGO_EQUIPE_VENDA").setAsString(equipe);
            dbEquipeVendaExit(dbEquipeVenda);
        }
    } else if (agente == 0 && MainTable->editing() && RegistroAlterado(MainTable)) {
        for (const char* campo : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"})
            MainTable->fieldByName(campo).clear();
    }
    Visualiza_Descontos();
    Agente_OK = agente != 0 && !db::isNull(idEntidade);
    // The active check covers unchanged orders too, because it stands outside the RegistroAlterado
    // tests above.
    if (Agente_OK && EntidadeAtiva(db::toFloatOrZero(idEntidade)) == 0) {
        forms::messageDlg("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                          forms::MsgKind::error, {forms::MsgButton::ok});
        throw db::Abort();
    }
}

// Fills the header from the customer's code: client code and name first, then the sales region,
// then the agent when there is just one candidate. A customer without a region, or without an
// agent in that region, ends in an Abort.
void TF_DigitacaoPedidoDetalhe::CarregaRegiaoAgenteCliente() {
    const double cliente = campoNumero("CODIGO_ENTIDADE_CLIENTE");
    if (cliente == 0 || !RegistroAlterado(MainTable) || sair) return;
    // Q_Entidade is shared with DBEdit1Exit, which moves it to the agent's entity. After the call
    // at the end of this method it no longer stands on the customer.
    Q_Entidade->close();
    Q_Entidade->paramByName("CODIGO_ENTIDADE").setAsFloat(cliente);
    Q_Entidade->open();
    Q_Cliente->close();
    Q_Cliente->paramByName("CODIGO_ENTIDADE").setAsFloat(cliente);
    Q_Cliente->paramByName("CODIGO_EMPRESA").setAsFloat(campoNumero("CODIGO_EMPRESA"));
    Q_Cliente->open();
    if (!MainTable->editing()) MainTable->edit();
    // A customer not found writes nulls and an empty state, so nothing from the previous customer
    // remains in the order.
    const bool achou = !Q_Cliente->isEmpty();
    MainTable->fieldByName("CODIGO_CLIENTE")
        .setValue(achou ? Q_Cliente->fieldByName("CODIGO_CLIENTE").value() : db::Value());
    MainTable->fieldByName("NOME_CLIENTE").setValue(achou ? Q_Cliente->fieldByName("NOME").value() : db::Value());
    v_UF_Cliente = achou ? Q_Cliente->fieldByName("UF").asString() : std::string();

    const db::Value regiao = RetornaCampo("ORVEX_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                          campoNumero("CODIGO_CLIENTE"));
    if (db::isNull(regiao)) {
        forms::messageDlg(std::string(" Este cliente não tem uma região de venda cadastrada.") + kCR +
                              " Cadastre uma região para o cliente ou informe uma região " + kCR +
                              " na tela de seleção de pedidos.",
                          forms::MsgKind::information, {forms::MsgButton::ok});
        throw db::Abort();
    }
    // The region has to be in the header before the agent is set, because DBEdit1Exit checks the
    // agent against this very field under filter "R".
    MainTable->fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(regiao);
    MainTable->fieldByName("REGIAO_VENDA")
        .setAsString(texto(RetornaCampo("ORVEX_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", regiao)));

    db::Query q;
    // The inner DISTINCT leaves one row per customer and agent, and the window count puts the
    // number of agents on each row. A customer with two agents in the region gives two rows, both
    // with QTDE_AGENTE 2, so reading the first row is enough.
    prepara(q,
            " SELECT /*PRG#270*/  V.*, COUNT(V.CODIGO_ENTIDADE) over(PARTITION BY V.CODIGO_ENTIDADE) qtde_agente "
            " FROM (SELECT DISTINCT EC.CODIGO_ENTIDADE, ER.CODIGO_ENTIDADE ENTIDADE_REPRESENTANTE"
            " FROM ORVEX_FIN.CLIENTE_REPRESENTANTE CR, ORVEX_FIN.CLIENTE C, ORVEX_VEN.ENTIDADE EC,"
            " ORVEX_FIN.REPRESENTANTE R, ORVEX_VEN.ENTIDADE ER, ORVEX_FIN.REGIAO_REPRESENTANTE RR"
            " WHERE C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE AND EC.ID_ENTIDADE = C.ID_ENTIDADE"
            " AND R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE AND ER.ID_ENTIDADE = R.ID_ENTIDADE"
            " AND CR.USUARIO_EXCLUSAO IS NULL AND CR.DATA_EXCLUSAO IS NULL"
            " AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND RR.SEQUENCIAL_REGIAO_VENDA = :regiao_venda"
            " AND EXISTS (SELECT 1 FROM ORVEX_FIN.REGIAO_USUARIO RU"
            " WHERE RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA)"
            " AND EC.CODIGO_ENTIDADE = :codigo_entidade) V");
    q.paramByName("regiao_venda").setAsFloat(db::toFloatOrZero(regiao));
    q.paramByName("codigo_entidade").setAsFloat(cliente);
    q.open();
    if (q.isEmpty()) {
        aviso("Não existe Representante relacionado com este cliente!");
        // The panel takes the focus when the customer edit can't, for example because it is
        // disabled.
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        else if (Panel_AgenteCliente->canFocus()) Panel_AgenteCliente->setFocus();
        throw db::Abort();
    }
    // The customer's only agent goes into an order that has none yet.
    if (campoNumero("CODIGO_ENTIDADE_REPRESENTANTE") == 0 && q.fieldByName("QTDE_AGENTE").asFloat() == 1) {
        MainTable->fieldByName("CODIGO_ENTIDADE_REPRESENTANTE")
            .setValue(q.fieldByName("ENTIDADE_REPRESENTANTE").value());
        // The exit handlers are called by hand so that the assigned agent gets the same checks and
        // derived columns as a typed one, with the agent's step ahead of the customer's.
        DBEdit1Exit(DBEdit1);
        DBEdit4Exit(DBEdit4);
    }
}
