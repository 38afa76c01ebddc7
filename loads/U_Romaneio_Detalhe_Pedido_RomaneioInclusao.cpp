// Adding orders to the load and removing them: one committed block of the
// sales package per order (or delivery-sector row), the overdue-customer
// check with its supervisor confirmation, the expedition warning and the
// closing of the gap the removed orders leave in the loading order.
#include "dbutil/U_Global_Library.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"

#include "orders/ClienteInadimplente.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/TableView.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Moves orders on and off the load in the same pattern both ways: check the load may change,
// collect the selected rows, then run one PL/SQL block per row and reload the lists and totals.
// Each block ends in its own COMMIT, so an error halfway leaves the earlier rows done. The overdue
// check has to run just before an order's block, because it fills usuarioInclusaoRomaneio and
// dataInclusaoRomaneio, which the block writes as the stamp. Removal collects the loading
// positions under key 99 of CLAUSULA_IN and afterwards renumbers from the lowest one.
const char* const kSelecioneDisponivel =
    "Selecione pelo menos 1 Pedido Disponível para ser adicionado a carga!\rCaso deseje selecionar vários pedidos, "
    "mantenha a tecla \"Ctrl\" pressionada e clique nos pedidos desejados.";
const char* const kSelecioneMontado =
    "Selecione pelo menos 1 Pedido Montado para ser adicionado a carga!\rCaso deseje selecionar vários pedidos, "
    "mantenha a tecla \"Ctrl\" pressionada e clique nos pedidos desejados.";
const char* const kSelecioneSetor =
    "Selecione pelo menos 1 Pedido Disponível!\rCaso deseje selecionar vários pedidos, mantenha a tecla \"Ctrl\" "
    "pressionada e clique nos pedidos desejados.";
const char* const kSelecioneRemover =
    "Selecione pelo menos 1 pedido para ser removido da carga!\rCaso deseje selecionar vários pedidos, mantenha a "
    "tecla \"Ctrl\" pressionada e clique nos pedidos desejados.";

// The assignment and its stamp share one transaction, so an order is not left on the load without
// its user and date. :SEQUENCIAL_PEDIDO occurs twice but is bound once, by name.
const char* const kAtribui =
    "BEGIN /*PRG #4712*/\n"
    "  ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO(:SEQUENCIAL_PEDIDO, :SEQUENCIAL_ROMANEIO);\n"
    "  UPDATE ORVEX_VEN.PEDIDO SET USUARIO_INCLUSAO_ROMANEIO = :USUARIO, DATA_INCLUSAO_ROMANEIO = :DATA\n"
    "   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;\n"
    "  COMMIT;\n"
    "END;";
// Here the stamp goes to the procedure as arguments instead of a separate UPDATE on the order.
const char* const kAtribuiReentrega =
    "BEGIN /*PRG #4712*/\n"
    "  ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO_REENTREGA(:SEQUENCIAL_PEDIDO, :SEQUENCIAL_ROMANEIO,\n"
    "    :ID_BOLETIM_OCORRENCIA_DEV, :USUARIO, :DATA);\n"
    "  COMMIT;\n"
    "END;";
// A sector row names no single orders, so the stamp goes by load: it is written on every order the
// load holds when the block runs.
const char* const kAtribuiSetor =
    "BEGIN /*PRG #4712*/\n"
    "  ORVEX_VEN.PKG_PEDIDO.ATRIBUI_ROMANEIO_SETOR(:CODIGO_EMPRESA, :ID_SETOR_ENTREGA, :ID_CIDADE, "
    ":SEQUENCIAL_ROMANEIO);\n"
    "  UPDATE ORVEX_VEN.PEDIDO SET USUARIO_INCLUSAO_ROMANEIO = :USUARIO, DATA_INCLUSAO_ROMANEIO = :DATA\n"
    "   WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO;\n"
    "  COMMIT;\n"
    "END;";
const char* const kDesfaz =
    "BEGIN /*PRG #4712*/\n"
    "  ORVEX_VEN.PKG_PEDIDO.DESFAZ_ATRIBUI_ROMANEIO(:SEQUENCIAL_PEDIDO);\n"
    "  COMMIT;\n"
    "END;";
const char* const kDesfazReentrega =
    "BEGIN /*PRG #4712*/\n"
    "  ORVEX_VEN.PKG_PEDIDO.DESFAZ_ROMANEIO_REENTREGA(:SEQUENCIAL_PEDIDO, :SEQUENCIAL_ROMANEIO,\n"
    "    :ID_BOLETIM_OCORRENCIA_DEV);\n"
    "  COMMIT;\n"
    "END;";
// :ORDEM is the lowest removed position, and the orders from there on are numbered again in their
// present sequence. With positions 1 to 5 and 2 and 4 removed, :ORDEM is 2 and V_ORDEM starts at
// 1, so 3 becomes 2 and 5 becomes 3, while 1 is not touched. Equal positions go by NUMERO_PEDIDO,
// and only orders in SITUACAO 'A' take part. A null :ORDEM matches no order.
const char* const kReordena =
    "DECLARE /*PRG # 6076*/\n"
    "  V_ORDEM NUMBER;\n"
    "BEGIN\n"
    "  IF NVL(:ORDEM, 1) > 1 THEN\n"
    "    V_ORDEM := :ORDEM - 1;\n"
    "  ELSE\n"
    "    V_ORDEM := NVL(:ORDEM, 1);\n"
    "  END IF;\n"
    "  FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO\n"
    "             WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND SITUACAO = 'A'\n"
    "               AND NVL(ORDEM_CARREGAMENTO, 0) >= :ORDEM\n"
    "             ORDER BY NVL(ORDEM_CARREGAMENTO, 0), NUMERO_PEDIDO) LOOP\n"
    "    V_ORDEM := V_ORDEM + 1;\n"
    "    UPDATE ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = V_ORDEM WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO;\n"
    "    COMMIT;\n"
    "  END LOOP;\n"
    "END;";

// Two kinds of debt count: open receivables due before today, so one due today does not, and open
// cheques with a type 2 movement that carries a return reason. Both halves give nothing unless the
// company's VALIDA_CLIENTE_DEV_ROMANEIO is 1; NVL over MAX makes a company without a parameter row
// count as 0. The cheque number goes through TO_CHAR to fit the title number's column, and the
// first half names the columns, which is why a cheque's VENCIMENTO is read as DATA_VENCIMENTO.
const char* const kInadimplente =
    "SELECT /*PRG #4712*/ X.* FROM (\n"
    "SELECT T.CODIGO_CLIENTE, C.RAZAO_SOCIAL, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR\n"
    "  FROM ORVEX_FIN.TITULO_RECEBER T\n"
    "  JOIN ORVEX_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA\n"
    "  JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    " WHERE T.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND E.TIPO IN ('CO', 'CA')\n"
    "   AND T.DATA_BAIXA IS NULL\n"
    "   AND T.DATA_VENCIMENTO < TRUNC(SYSDATE)\n"
    "   AND T.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA\n"
    "   AND (SELECT NVL(MAX(VALIDA_CLIENTE_DEV_ROMANEIO), 0) FROM ORVEX_VEN.PARAMETROS\n"
    "         WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA) = 1\n"
    "UNION\n"
    "SELECT CH.CODIGO_CLIENTE, C.RAZAO_SOCIAL, TO_CHAR(CH.NUMERO_CHEQUE), CH.VENCIMENTO, CH.VALOR\n"
    "  FROM ORVEX_FIN.CHEQUE_PRE CH\n"
    "  JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CH.CODIGO_CLIENTE\n"
    " WHERE CH.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    "   AND CH.DATA_BAIXA IS NULL\n"
    "   AND CH.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA\n"
    "   AND EXISTS (SELECT 1 FROM ORVEX_FIN.MOVIMENTO_CHEQUE_PRE M\n"
    "                 JOIN ORVEX_FIN.MOTIVO_DEVOLUCAO MD ON MD.CODIGO_MOTIVO_DEVOLUCAO = M.CODIGO_MOTIVO_DEVOLUCAO\n"
    "                WHERE M.SEQUENCIAL_CHEQUE_PRE = CH.SEQUENCIAL_CHEQUE_PRE AND M.TIPO = 2)\n"
    "   AND (SELECT NVL(MAX(VALIDA_CLIENTE_DEV_ROMANEIO), 0) FROM ORVEX_VEN.PARAMETROS\n"
    "         WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA) = 1) X\n"
    " ORDER BY X.DATA_VENCIMENTO";

double numero(const db::Value& v) { return db::toFloatOrZero(v); }

void advertencia(const std::string& texto, const std::string& titulo) {
    forms::application().messageBox(texto, titulo, forms::mb::ok | forms::mb::iconWarning);
}

}  // namespace

// The commit is part of the block's text, not of this method, so a block without one would stay
// uncommitted here. Each name in params must occur in the block. An error from the database goes
// up to the caller and ends its loop.
void TF_Romaneio_Detalhe_Pedido_Romaneio::executaBloco(const std::string& bloco,
                                                       const std::vector<std::pair<std::string, db::Value>>& params) {
    db::Query q("Q_Bloco");
    q.setDatabaseName("Data_Base");
    q.sql().setText(bloco);
    for (const auto& [nome, valor] : params) q.paramByName(nome).setValue(valor);
    q.execSQL();
}

// PermiteAlterarCarga reopens Q_VerificaRoteirizacao, so the router's name in the message is that
// of the current state. The Abort ends the whole button action, which is why both buttons call
// this before anything else.
void TF_Romaneio_Detalhe_Pedido_Romaneio::VerificaCargaIntegrada() {
    if (PermiteAlterarCarga()) return;
    forms::messageDlg("Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no " +
                          Q_VerificaRoteirizacao.fieldByName("ROTEIRIZADOR").asString() + "! Verifique!",
                      forms::MsgKind::warning, {forms::MsgButton::ok});
    throw db::Abort();
}

bool TF_Romaneio_Detalhe_Pedido_Romaneio::validaClienteInadimplenteRomaneio(double codigoCliente,
                                                                            double codigoEmpresa) {
    db::Query titulos("Q_ClienteInadimplente");
    titulos.setDatabaseName("Data_Base");
    titulos.sql().setText(kInadimplente);
    titulos.paramByName("CODIGO_CLIENTE").setAsFloat(codigoCliente);
    titulos.paramByName("CODIGO_EMPRESA").setAsFloat(codigoEmpresa);
    titulos.open();
    // The two stamp fields are handed over for the confirmation to fill, so their values hold for
    // this customer only until the next check. The caller must run the order's block before
    // checking another one.
    return orders::ConfirmaClienteInadimplente(this, codigoCliente, titulos, "DATA_VENCIMENTO", usuarioInclusaoRomaneio,
                                               dataInclusaoRomaneio);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_adicionaClick(forms::Component*) {
    VerificaCargaIntegrada();
    // Key 99 is where b_removeClick gathers removed positions; adding starts with it empty too.
    LimpaClausulaIn(99);

    enum class Origem { disponivel, montado, reentrega, setor } origem;
    grid::TableView* grade;
    forms::TabSheet* aba;
    const char* mensagem;
    // The sector tab is tested first because PageControl2 keeps an active page even while the
    // other side of the dialog is showing.
    if (PageControl1->activePage() == tabSetor) {
        origem = Origem::setor, grade = View_PedidosDisponiveis, aba = tabSetor, mensagem = kSelecioneSetor;
    } else if (PageControl2->activePage() == tabMontados) {
        origem = Origem::montado, grade = View_PedidosMontados, aba = tabMontados, mensagem = kSelecioneMontado;
    } else if (PageControl2->activePage() == tabReentregas) {
        origem = Origem::reentrega, grade = View_Reentregas, aba = tabReentregas, mensagem = kSelecioneMontado;
    } else {
        origem = Origem::disponivel, grade = View_Disponiveis, aba = tabDisponiveis, mensagem = kSelecioneDisponivel;
    }
    // A single-select grid's selection is its current row; so is, for a
    // transshipment load, a grid with nothing selected.
    const bool vazia = !grade->dataset() || grade->dataset()->isEmpty();
    const bool linhaAtual = !grade->multiSelect() || (carga.transbordo && grade->selectedRowCount() == 0);
    // With several rows listed and none selected, a multi-select grid stops here for an ordinary
    // load, while a transshipment load goes on with the current row. When the current row stands
    // for the selection, only a grid without rows or without a dataset counts as nothing selected.
    const bool semSelecao = linhaAtual ? vazia : grade->selectedRowCount() == 0;
    if (semSelecao) {
        advertencia(mensagem, ".:: ATENÇÃO ::.");
        // Brings the user back to the grid the message speaks of; the order grids need both page
        // levels set.
        if (aba == tabSetor) PageControl1->setActivePage(tabSetor);
        else {
            PageControl1->setActivePage(tabAvulso);
            PageControl2->setActivePage(aba);
        }
        if (grade->canFocus()) grade->setFocus();
        throw db::Abort();
    }

    db::Dataset& dados = *grade->dataset();
    // The marks are taken before the loop because going to each one moves the dataset's cursor,
    // and with it the current row.
    std::vector<db::Bookmark> marcas =
        linhaAtual ? std::vector<db::Bookmark>{dados.bookmark()} : grade->selectedBookmarks();
    const db::Value romaneio = carga.SEQUENCIAL_ROMANEIO;
    const double empresa = numero(carga.CODIGO_EMPRESA);
    // Stays on the last order really added: with 101, 102 and 103 selected and the customer of 103
    // refused, it ends as 102. If all are refused it stays null.
    db::Value ultimo;
    for (const db::Bookmark& marca : marcas) {
        dados.gotoBookmark(marca);
        if (origem == Origem::setor) {
            // A sector row stands for the orders of many customers: each one
            // is checked, and the row goes only when all of them pass.
            if (!clientesDoSetorLiberados(dados, empresa)) continue;
            executaBloco(kAtribuiSetor, {{"CODIGO_EMPRESA", carga.CODIGO_EMPRESA},
                                         {"ID_SETOR_ENTREGA", dados.fieldByName("ID_SETOR_ENTREGA").value()},
                                         {"ID_CIDADE", dados.fieldByName("ID_CIDADE").value()},
                                         {"SEQUENCIAL_ROMANEIO", romaneio},
                                         {"USUARIO", usuarioInclusaoRomaneio},
                                         {"DATA", dataInclusaoRomaneio}});
            continue;
        }
        // A refused customer skips only this order, and the loop goes on with the next. When the
        // answer is yes, the stamp fields now hold what the block below writes.
        if (!validaClienteInadimplenteRomaneio(numero(dados.fieldByName("CODIGO_CLIENTE").value()), empresa)) continue;
        const db::Value pedido = dados.fieldByName("SEQUENCIAL_PEDIDO").value();
        if (origem == Origem::reentrega)
            executaBloco(kAtribuiReentrega,
                         {{"SEQUENCIAL_PEDIDO", pedido},
                          {"SEQUENCIAL_ROMANEIO", romaneio},
                          {"ID_BOLETIM_OCORRENCIA_DEV", dados.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").value()},
                          {"USUARIO", usuarioInclusaoRomaneio},
                          {"DATA", dataInclusaoRomaneio}});
        else
            executaBloco(kAtribui, {{"SEQUENCIAL_PEDIDO", pedido},
                                    {"SEQUENCIAL_ROMANEIO", romaneio},
                                    {"USUARIO", usuarioInclusaoRomaneio},
                                    {"DATA", dataInclusaoRomaneio}});
        ultimo = pedido;
    }

    grade->clearSelection();
    // Reloads the list the orders came from. The order lists go through b_executaClick so that the
    // criteria in force are applied again.
    if (origem == Origem::setor) abrePedidoSetor();
    else if (origem == Origem::reentrega) abreReentregas();
    else b_executaClick(b_executa);
    // A sector row stands for several orders, so there is no single one to put the load grid on.
    abreCarga(origem == Origem::setor ? db::Value{} : ultimo);
    atualizaPeso();
}

// Asks for each customer once, however many orders they have in the row's sector and city. Only
// orders on no load count, where a null or 0 load number means none, and a billing preference
// after today leaves an order out. With customers 10, 20 and 30 and 20 refused, it answers False
// without asking about 30.
bool TF_Romaneio_Detalhe_Pedido_Romaneio::clientesDoSetorLiberados(db::Dataset& setor, double empresa) {
    db::Query clientes("Q_ClientesSetor");
    clientes.setDatabaseName("Data_Base");
    clientes.sql().setText(
        "SELECT /*PRG #4712*/ DISTINCT P.CODIGO_CLIENTE FROM ORVEX_VEN.PEDIDO P\n"
        "  JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        "  JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(P.SEQUENCIAL_ROMANEIO, 0) = 0\n"
        "   AND P.SITUACAO IN ('A', 'F')\n"
        "   AND (P.PREFERENCIA_FATURAMENTO IS NULL OR TRUNC(P.PREFERENCIA_FATURAMENTO) <= TRUNC(SYSDATE))\n"
        "   AND C.ID_SETOR_ENTREGA = :ID_SETOR_ENTREGA AND CI.ID_CIDADE = :ID_CIDADE\n"
        " ORDER BY 1");
    clientes.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
    clientes.paramByName("ID_SETOR_ENTREGA").setValue(setor.fieldByName("ID_SETOR_ENTREGA").value());
    clientes.paramByName("ID_CIDADE").setValue(setor.fieldByName("ID_CIDADE").value());
    clientes.open();
    // Without any customer the stamp is the connected user's.
    usuarioInclusaoRomaneio = RetornaUsuario();
    dataInclusaoRomaneio = RetornaDataServidor();
    // Each accepted check overwrites the stamp, so the whole row is stamped with the result of the
    // last customer.
    for (clientes.first(); !clientes.eof(); clientes.next())
        if (!validaClienteInadimplenteRomaneio(numero(clientes.fieldByName("CODIGO_CLIENTE").value()), empresa))
            return false;
    return true;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_removeClick(forms::Component*) {
    VerificaCargaIntegrada();
    // A transshipment load is not renumbered afterwards, so it neither clears nor fills the
    // positions under key 99.
    if (!carga.transbordo) LimpaClausulaIn(99);
    if (View_Carga->selectedRowCount() == 0) {
        advertencia(kSelecioneRemover, ".:: Advertência ::.");
        throw db::Abort();
    }
    // The loading position must be a whole number of 0 or more.
    struct Linha {
        db::Bookmark marca;
        db::Value pedido;
        bool reentrega;
        db::Value boletim;
    };
    std::vector<Linha> linhas;
    const std::vector<db::Bookmark> marcas = View_Carga->selectedBookmarks();
    for (const db::Bookmark& marca : marcas) {
        Q_Carga.gotoBookmark(marca);
        const db::Value ordem = Q_Carga.fieldByName("ORDEM_CARREGAMENTO").value();
        const double posicao = numero(ordem);
        // A position of 2.5 or -1 stops here; 0 passes.
        if (posicao < 0 || posicao != std::floor(posicao)) {
            forms::messageDlg("A ordem de carregamento do pedido " + Q_Carga.fieldByName("NUMERO_PEDIDO").asString() +
                                  " não é um número inteiro válido!",
                              forms::MsgKind::warning, {forms::MsgButton::ok});
            throw db::Abort();
        }
        // Any text other than "Não" makes the row a re-delivery. For a transshipment load the
        // answer is False without looking at that field, so its orders go through
        // DESFAZ_ATRIBUI_ROMANEIO.
        linhas.push_back({marca, Q_Carga.fieldByName("SEQUENCIAL_PEDIDO").value(),
                          !carga.transbordo && Q_Carga.fieldByName("DESCRICAO_REENTREGA").asString() != "Não",
                          Q_Carga.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").value()});
        if (!carga.transbordo) InsereClausulaIn(99, QVariant(posicao));
    }

    // Orders already in expedition (not re-deliveries) ask first.
    std::vector<std::string> expedidos;
    // An order counts as in expedition when at least one of its items has a lot row; ROWNUM = 1
    // ends the search at the first. All such orders are gathered so that the user is asked once,
    // with a list such as "501, 502".
    for (const Linha& l : linhas) {
        Q_Carga.gotoBookmark(l.marca);
        if (numero(Q_Carga.fieldByName("REENTREGA").value()) != 0) continue;
        db::Query lote("Q_PedidoLote");
        lote.setDatabaseName("Data_Base");
        lote.sql().setText(
            "SELECT /*PRG #4712*/ 1 FROM ORVEX_VEN.ITEM_PEDIDO I\n"
            "  JOIN ORVEX_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO\n"
            " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND ROWNUM = 1");
        lote.paramByName("SEQUENCIAL_PEDIDO").setValue(l.pedido);
        lote.open();
        if (!lote.isEmpty()) expedidos.push_back(Q_Carga.fieldByName("NUMERO_PEDIDO").asString());
    }
    if (!expedidos.empty()) {
        std::string lista;
        for (const std::string& n : expedidos) lista += (lista.empty() ? "" : ", ") + n;
        const std::string pergunta =
            "Existem " + std::to_string(expedidos.size()) +
            " pedidos selecionados com situação \"expedido/em expedição\".\rPedidos => " + lista +
            "\rDeseja remover esses pedidoS desse romaneio?\r\rOBSERVAÇÃO: Retirar esses pedidos não anulará a "
            "expedição dos mesmos que já se encontra baixado no estoque.";
        // Any answer but yes leaves the load as it was. The positions already noted under key 99
        // stay there until the next add or remove clears them.
        if (forms::application().messageBox(pergunta, ".:: Advertência ::.",
                                            forms::mb::yesNo | forms::mb::iconWarning) != forms::mrYes)
            return;
    }

    const db::Value romaneio = carga.SEQUENCIAL_ROMANEIO;
    // Each removal is committed by its own block. A re-delivery without an occurrence report is
    // sent with 0 in place of null.
    for (const Linha& l : linhas) {
        if (l.reentrega)
            executaBloco(kDesfazReentrega, {{"SEQUENCIAL_PEDIDO", l.pedido},
                                            {"SEQUENCIAL_ROMANEIO", romaneio},
                                            {"ID_BOLETIM_OCORRENCIA_DEV",
                                             db::isNull(l.boletim) ? db::Value(std::int64_t(0)) : l.boletim}});
        else executaBloco(kDesfaz, {{"SEQUENCIAL_PEDIDO", l.pedido}});
    }

    // A transshipment load keeps the other orders' positions.
    if (!carga.transbordo && static_cast<int>(linhas.size()) < Q_Carga.recordCount()) {
        db::Query faixa("Q_OrdemRemovidos");
        faixa.setDatabaseName("Data_Base");
        faixa.sql().setText(
            "SELECT /*PRG #4712*/ MIN(NVL(NUMERO, 0)) MENOR, MAX(NUMERO) MAIOR FROM ORVEX.CLAUSULA_IN WHERE CHAVE = "
            "99");
        faixa.open();
        // Runs after the removals so that the block finds only the orders still on the load. For
        // removed positions 2 and 4, MENOR is 2.
        executaBloco(kReordena, {{"ORDEM", faixa.fieldByName("MENOR").value()}, {"SEQUENCIAL_ROMANEIO", romaneio}});
    }

    // The selection was not empty, so there is a last entry. It is kept as the place to return to
    // in the reloaded lists.
    const db::Value ultimo = linhas.back().pedido;
    View_Carga->clearSelection();
    b_executaClick(b_executa);
    // With the re-delivery tab in front, b_executaClick reloads that list instead, so this query
    // may be closed and is tested before the search.
    if (Q_Pedido_Disponivel.active()) Q_Pedido_Disponivel.locate("SEQUENCIAL_PEDIDO", {ultimo});
    abrePedidoSetor();
    atualizaPeso();
    // Loads the re-deliveries again, this time to stand on the order just removed, which the
    // reload inside b_executaClick was not given.
    if (PageControl2->activePage() == tabReentregas) abreReentregas(ultimo);
    abreCarga(ultimo);
}
