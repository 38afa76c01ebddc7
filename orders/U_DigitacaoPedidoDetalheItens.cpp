// The order form's items: what the item grid does when it opens, the defaults
// of a new item, the add and delete buttons, what follows a post or a delete
// (items are written at once) and which item buttons each item allows.
#include "dbutil/U_Global_Library.h"
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Menu.h"
#include "platform/grid/TableView.h"
#include "platform/i18n/Translator.h"

#include <cmath>
#include <string>

using orders::validacao::numero;
using orders::validacao::texto;

namespace {

// A column the query doesn't return is skipped, so one list of formats serves whatever columns are
// present.
void formato(db::Dataset& q, const char* campo, const char* f) {
    if (db::Field* c = q.findField(campo)) c->setDisplayFormat(f);
}

void bloqueia(forms::DBEdit& e, bool bloqueado) {
    e.setEnabled(!bloqueado);
    Ativa_Desativa_Campo(e, bloqueado ? 0 : 1);
}

// The statement that gives a posted item of a chain-distribution order its
// stores: its own row stays; a new one copies the stores of another item of
// the order, or none.
std::string sqlDistribuicaoItem() {
    // Builds one PL/SQL block for both cases. The UPDATE sets the key to itself: it changes
    // nothing and serves to set SQL%NOTFOUND, which tells whether the item already has a row. The
    // INSERT reads its stores through SUM without GROUP BY, which yields exactly one row even when
    // the order has no other item. A store 7 summed with the NULL row stays 7, and a column with
    // nothing but nulls stays NULL.
    std::string colunas, somas, nulos, origem;
    for (int i = 1; i <= 50; ++i) {
        const std::string n = std::to_string(i);
        // This list continues the INSERT's column list, so it starts with a comma, while the other
        // three start bare: for 1 they get "SUM(C1)", "NULL" and "CODIGO_CLIENTE_1 C1", for 2 ",
        // SUM(C2)" and so on. V.* is matched by position, so all four must run through the stores
        // in the same order.
        colunas += ", CODIGO_CLIENTE_" + n;
        somas += std::string(i > 1 ? ", " : "") + "SUM(C" + n + ")";
        nulos += std::string(i > 1 ? ", " : "") + "NULL";
        origem += std::string(i > 1 ? ", " : "") + "CODIGO_CLIENTE_" + n + " C" + n;
    }
    return "BEGIN /*PRG#270*/\n"
           "  UPDATE ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET SEQUENCIAL_ITEM_PEDIDO = SEQUENCIAL_ITEM_PEDIDO"
           " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;\n"
           "  IF SQL%NOTFOUND THEN\n"
           "    INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_PEDIDO,"
           " SEQUENCIAL_ITEM_PEDIDO" +
           colunas +
           ")\n"
           "    SELECT ORVEX_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_ITEM_PEDIDO, V.*"
           " FROM (SELECT " +
           somas + " FROM (SELECT * FROM (SELECT " + origem +
           " FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
           " AND SEQUENCIAL_ITEM_PEDIDO <> :SEQUENCIAL_ITEM_PEDIDO AND ROWNUM = 1) UNION ALL SELECT " +
           nulos +
           " FROM DUAL)) V;\n"
           "  END IF;\n"
           "END;";
}

void executa(const std::string& sql, std::initializer_list<std::pair<const char*, db::Value>> parametros) {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
    for (const auto& [nome, v] : parametros) {
        db::Param& p = q.paramByName(nome);
        // The type is set before the value, so a null key is still bound as a number.
        p.setDataType(db::DataType::Float);
        p.setValue(v);
    }
    q.execSQL();
}

}  // namespace

// Connects the datasets, buttons and menu to this form's methods. The handlers capture the form
// itself, so they must not fire after it is gone; desligaEventosItens takes the dataset ones off
// again.
void TF_DigitacaoPedidoDetalhe::ligaEventosItens() {
    Q_Item_Pedido->afterOpen = [this](db::Dataset&) { Q_Item_PedidoAfterOpen(); };
    Q_Item_Pedido->beforeInsert = [this](db::Dataset&) { Q_Item_PedidoBeforeInsert(); };
    Q_Item_Pedido->afterInsert = [this](db::Dataset&) { Q_Item_PedidoAfterInsert(); };
    Q_Item_Pedido->beforePost = [this](db::Dataset&) { Q_Item_PedidoBeforePost(); };
    Q_Item_Pedido->afterPost = [this](db::Dataset&) { Q_Item_PedidoAfterPost(); };
    Q_Item_Pedido->beforeDelete = [this](db::Dataset&) { Q_Item_PedidoBeforeDelete(); };
    Q_Item_Pedido->afterDelete = [this](db::Dataset&) { Q_Item_PedidoAfterDelete(); };
    Q_Peso->afterOpen = [this](db::Dataset&) { Q_PesoAfterOpen(); };
    B_Adiciona->onClick = [this](forms::Component* s) { B_AdicionaClick(s); };
    B_Altera->onClick = [this](forms::Component* s) { B_AlteraClick(s); };
    B_Exclui->onClick = [this](forms::Component* s) { B_ExcluiClick(s); };
    // Menu entries are found by position: 0 to 2 repeat the buttons and 4 and 5 the cut commands,
    // while entry 3 gets no handler here. Moving an entry in the menu would attach these handlers
    // to the wrong command.
    PopupMenu5->items()[0]->onClick = [this](forms::Component* s) { B_AdicionaClick(s); };
    PopupMenu5->items()[1]->onClick = [this](forms::Component* s) { B_AlteraClick(s); };
    PopupMenu5->items()[2]->onClick = [this](forms::Component* s) { B_ExcluiClick(s); };
    PopupMenu5->items()[4]->onClick = [this](forms::Component* s) { btnListaCortesProdutosClick(s); };
    PopupMenu5->items()[5]->onClick = [this](forms::Component* s) { btnCortarProdutoPedidoClick(s); };
    btnListaCortesProdutos->onClick = [this](forms::Component* s) { btnListaCortesProdutosClick(s); };
    btnCortarProdutoPedido->onClick = [this](forms::Component* s) { btnCortarProdutoPedidoClick(s); };
    btnCalcular->onClick = [this](forms::Component* s) { btnCalcularClick(s); };
    edtQuantidadePrevista->onExit = [this](forms::Component* s) { edtQuantidadePrevistaExit(s); };
    cxGridItensDBTV->onDblClick = [this](forms::Component* s) { cxGridItensDBTVDblClick(s); };
    ligaDesenhoGradeItens();
}

// Clears the dataset events and leaves the buttons and the menu connected. From here on a post of
// Q_Item_Pedido no longer passes the checks of Q_Item_PedidoBeforePost, and a delete no longer
// removes the dependent rows.
void TF_DigitacaoPedidoDetalhe::desligaEventosItens() {
    for (db::Dataset::Event* e : {&Q_Item_Pedido->afterOpen, &Q_Item_Pedido->beforeInsert, &Q_Item_Pedido->afterInsert,
                                  &Q_Item_Pedido->beforePost, &Q_Item_Pedido->afterPost, &Q_Item_Pedido->beforeDelete,
                                  &Q_Item_Pedido->afterDelete, &Q_Peso->afterOpen})
        *e = nullptr;
}

// ---- The grid opens

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterOpen() {
    db::Query& q = *Q_Item_Pedido;
    formato(q, "DESCONTO", "#,###,###,##0.00");
    for (const char* c : {"VALOR_UNITARIO", "VALOR_UNITARIO_FATURAMENTO"}) formato(q, c, "###,##0.0000");
    for (const char* c : {"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"})
        formato(q, c, "###,##0.00");
    for (const char* c : {"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"})
        formato(q, c, "###,###0.000");
    formato(q, "QUANTIDADE_ITEM", "###,##0.#");
    // Both settings must match for the totals to show three decimals; if either differs they show
    // two.
    const bool tresCasas = numero(RetornaConfiguracao("CODIGO_PAIS_EMPRESA")) == 5860 &&
                           numero(RetornaConfiguracao("MOEDA_ESTRANGEIRA1")) == digitacao_pedido::vIndiceDolar;
    formato(q, "VALOR_TOTAL", tresCasas ? "###,###0.000" : "#,###,###,##0.00");
    formato(q, "VALOR_TOTAL_GERAL_PEDIDO", tresCasas ? "###,##0.000" : "###,##0.00");

    // Opening the grid doesn't put the header into edit state by itself; the remaining quantity is
    // written just when the header is already being edited.
    if (lista_.vExibirQtdeNegociadaMixProduto && MainTable && MainTable->editing()) {
        // The total comes from the current row of the freshly opened query and is rounded to a
        // whole number. With 100 planned and 60.4 entered, 40 remain; with 120 entered the result
        // would be -20 and is stored as 0.
        const double total = q.isEmpty() ? 0 : std::nearbyint(numero(q, "TOTAL_QUANTIDADE_ITEM"));
        const double restante = campoNumero("QUANTIDADE_PREVISTA") - total;
        MainTable->fieldByName("RESTANTE_MIX_PRODUTO").setAsFloat(restante < 0 ? 0 : restante);
    }
    CalculaPrecoMinimoItens();
}

void TF_DigitacaoPedidoDetalhe::Q_PesoAfterOpen() {
    if (db::Field* f = Q_Peso->findField("PESO_BRUTO")) f->setDisplayFormat("#,###,###,##0.000");
}

// ---- A new item row

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterInsert() {
    db::Query& q = *Q_Item_Pedido;
    // The key is drawn when the row is inserted, not when it is posted, so the checks and the
    // store distribution can already use it. A cancelled insert leaves a gap in the numbers.
    q.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(RetornaProximoValorSequencia("orvex_ven.SQ_ITEM_PEDIDO"));
    q.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    q.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("U");
    q.fieldByName("DESCONTO").setAsFloat(0);
    const bool manual = lista_.ProcessoSimplificadoExpedicaoManual || pnlNotaDevolucao->visible();
    // The mode chosen here matters again at posting: unless the simplified manual process is on,
    // "B" marks the item as shipped at once, while "L" leaves that to the shipped quantities.
    q.fieldByName("MODO_EMBARQUE").setAsString(manual ? "B" : "L");
    q.fieldByName("PRECO_CUSTO").setAsFloat(0);
    q.fieldByName("DESATIVAR_CONTRATO").setAsFloat(0);
    const db::Value calculo = RetornaConfiguracao("CALCULO_FATURAMENTO");
    q.fieldByName("PERMITE_CARREGAR_PRODUCAO_DIA")
        .setAsFloat(!db::isNull(calculo) && db::toText(calculo) == "METODO_J" ? 1 : 0);
    // Skipped while the credit query has no statement, since there would be nothing to open. It is
    // closed first because opening an active query would not read the data again.
    if (!Q_Credito_Cliente->sql().text().empty()) {
        Q_Credito_Cliente->close();
        Q_Credito_Cliente->open();
    }
}

// ---- Add and delete

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick(forms::Component*) {
    // Comes before any other step, so a refusal leaves the click handler, the header and the grid
    // as they were.
    if (lista_.vExibirQtdeNegociadaMixProduto) {
        const std::string prevista = db::trimmed(edtQuantidadePrevista->text());
        if (prevista == "0" || prevista.empty()) {
            forms::messageDlg("Por favor Informe a Quantidade Prevista, não pode ser 0", forms::MsgKind::information,
                              {forms::MsgButton::ok});
            throw db::Abort();
        }
    }
    Visualiza_Descontos();
    // Taking the handler off keeps a second click from entering while the item form is open. It is
    // set to null explicitly because a moved-from handler need not be empty.
    forms::NotifyEvent clique = std::move(B_Adiciona->onClick);
    B_Adiciona->onClick = nullptr;
    // Whatever happens: the handler back and the grid read again.
    auto depois = [this, &clique] {
        // The handler goes back before the grid is reopened, so the button works again even if the
        // reading fails.
        B_Adiciona->onClick = std::move(clique);
        ReabreItens();
    };
    try {
        // The popup menu calls this method too, so the state of the button has to be tested here.
        // When it is disabled, the weights and the grid are still read again.
        if (B_Adiciona->enabled()) {
            if (MainTable->editing()) {
                modifica_item = false;
                // The header is saved before the item form opens, so the new item belongs to an
                // order that is already stored; the header then returns to edit state.
                Grava();
                MainTable->edit();
            }
            // Drops item changes still waiting in the cache, so they are not applied together with
            // the new item.
            Q_Item_Pedido->cancelUpdates();
            modifica_item = false;  // a new item, whether or not the header was being edited
            AbreDigitacaoItem();
        }
        ReabrePeso();
    } catch (...) {
        try {
            depois();
        } catch (...) {
            // the first failure is the one reported
        }
        throw;
    }
    // Stays outside the try block on purpose. Inside it, a failing reread would run the helper a
    // second time from the catch, and the second move would replace the restored handler with an
    // emptied one.
    depois();
    // Once the order has items, the two fields and the customer button are locked, and so is the
    // representative button.
    const bool temItens = !Q_Item_Pedido->isEmpty();
    bloqueia(*DBEdit1, temItens);
    bloqueia(*DBEdit4, temItens);
    B_Cliente->setEnabled(!temItens);
    if (temItens) b_representante->setEnabled(false);
    else
        b_representante->setEnabled(!(vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando) ||
                                    vTipoRepresentante == "S" || vTipoRepresentante == "G");
}

// Saves the header, asks, deletes the item in a transaction and corrects the total shown in the
// order list. The handler is off for the whole run, and the guard puts it back on a return as well
// as on an exception.
void TF_DigitacaoPedidoDetalhe::B_ExcluiClick(forms::Component*) {
    if (!Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    forms::NotifyEvent clique = std::move(B_Exclui->onClick);
    B_Exclui->onClick = nullptr;
    auto religa = core::onScopeExit([this, &clique] { B_Exclui->onClick = std::move(clique); });
    if (B_Exclui->enabled()) {
        // Must happen before the transaction opens: Q_Item_PedidoBeforeDelete skips its own Grava
        // when it finds one running.
        if (MainTable->editing()) {
            Grava();
            MainTable->edit();
        }
        if (forms::messageDlg(texts_->getTextOrDefault("IDS_0"), forms::MsgKind::confirmation,
                              {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrYes) {
            // Read before the delete, because afterwards the current row is another item or none.
            const double valorItem = numero(*Q_Item_Pedido, "VALOR_TOTAL");
            // The item, its export links and its chain row go together or not at all.
            db::Database& base = *Q_Item_Pedido->database();
            {
                db::Transaction t(base);
                try {
                    // This one call also fires Q_Item_PedidoBeforeDelete, which removes the
                    // dependent rows, and Q_Item_PedidoAfterDelete, which applies the cached
                    // delete, so their statements run inside the transaction.
                    Q_Item_Pedido->deleteRecord();
                } catch (...) {
                    // Brings the row back into the cached dataset, so the grid doesn't lose an
                    // item whose delete failed.
                    Q_Item_Pedido->cancelUpdates();
                    throw;
                }
                t.commit();
            }
            // The cache is settled after the database commit; done earlier, a failing commit would
            // leave nothing for the grid to go back to.
            Q_Item_Pedido->commitUpdates();
            db::Query& lista = *lista_.MainTable;
            if (db::Field* total = lista.findField("VALOR_TOTAL")) {
                // The item's value is taken off the figure in the list: 500 less an item of 120
                // leaves 380. A list already in edit or insert state goes on in that state.
                const double atual = numero(total->value());
                if (lista.state() == db::DatasetState::Browse) lista.edit();
                total->setAsFloat(atual - valorItem);
            }
            ReabreItens();
        }
    }
    // Reached after a "no" and with a disabled button too, but not when the delete throws.
    ReabrePeso();
}

// The query is closed so that the new parameter takes effect. Reopening fires
// Q_Item_PedidoAfterOpen, which sets the formats again and recalculates the remaining mix
// quantity.
void TF_DigitacaoPedidoDetalhe::ReabreItens() {
    Q_Item_Pedido->close();
    Q_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    Q_Item_Pedido->open();
}

void TF_DigitacaoPedidoDetalhe::ReabrePeso() {
    Q_Peso->close();
    Q_Peso->paramByName("sequencial_pedido").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    Q_Peso->open();
}

void TF_DigitacaoPedidoDetalhe::ReabreItensPeso() {
    ReabreItens();
    ReabrePeso();
}

// ---- After a post or a delete

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterPost() {
    db::Query& item = *Q_Item_Pedido;
    // The item is written to the database first, so the weight and credit queries that follow
    // already find it there.
    if (item.updatesPending()) {
        item.applyUpdates();
        item.commitUpdates();
    }
    ReabrePeso();
    vExecutouAtualizacaoLimiteCredCliente = false;
    HabilitaCondicaoPagamento();
    AtualizaCreditoCliente();
    AvisaEstoqueInsuficiente();
    // Comes last, when the item row is stored and its key can be used for the row with its stores.
    if (campoNumero("DISTRIBUICAO_REDE") == 1)
        executa(sqlDistribuicaoItem(),
                {{"SEQUENCIAL_ITEM_PEDIDO", orders::validacao::valor(item, "SEQUENCIAL_ITEM_PEDIDO")},
                 {"SEQUENCIAL_PEDIDO", db::Value(campoNumero("SEQUENCIAL_PEDIDO"))}});
}

// Shows a message and nothing else: the item has already been posted and is not changed here.
void TF_DigitacaoPedidoDetalhe::AvisaEstoqueInsuficiente() {
    // Typed in the item form, shipped by the reader, with automatic cuts: the
    // part the commercial stock cannot cover goes to the cut list.
    TF_DigitacaoPedidoDetalheProduto* form = F_DigitacaoPedidoDetalheProduto;
    db::Query& item = *Q_Item_Pedido;
    if (!form || db::toFloatOrZero(lista_.valorParametro("CORTE_AUTOMATICO_PEDIDO")) != 1 ||
        orders::validacao::texto(item, "MODO_EMBARQUE") != "L")
        return;
    const std::string tipo = orders::validacao::texto(item, "TIPO_UNIDADE_MEDIDA");
    db::Query& estoque = *form->Q_Estoque_venda;
    // A stock query that is closed or empty counts as nothing available, so any quantity above
    // zero brings the message.
    double disponivel = 0;
    if (estoque.active() && !estoque.isEmpty())
        disponivel = db::toFloatOrZero(
            estoque.fieldByName(tipo == "U" || tipo == "UN" ? "DISPONIVEL_CAIXA" : "DISPONIVEL_PESO").value());
    // The quantity the form opened with is counted as available again when an item is changed.
    // With 10 free and 30 in the item before, 40 can be covered: 35 passes quietly and 45 brings
    // the message.
    if (modifica_item) disponivel += form->Quantidade;
    if (numero(item, "QUANTIDADE") > disponivel)
        forms::messageDlg(
            "Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!",
            forms::MsgKind::information, {forms::MsgButton::ok});
}

// Runs before every delete of the dataset while the events are connected, not just the one behind
// the button. The dependent rows go first, while the item row still exists and its key can be
// read.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeDelete() {
    db::Query& item = *Q_Item_Pedido;
    old_sequencial_produto = numero(item, "SEQUENCIAL_PRODUTO");
    // A header being edited is saved first, unless the delete already runs
    // in a transaction (its caller saved the header before opening it).
    db::Database* base = item.database();
    // Saving the header here as well would put its save inside the transaction that is meant for
    // the item.
    if (MainTable->editing() && !(base && base->inTransaction())) {
        Grava();
        MainTable->edit();
    }
    const db::Value chave = orders::validacao::valor(item, "SEQUENCIAL_ITEM_PEDIDO");
    executa(
        "delete /*PRG#270*/ from orvex_ven.item_pedido_exportacao where sequencial_item_pedido ="
        " :sequencial_item_pedido",
        {{"sequencial_item_pedido", chave}});
    executa(
        "begin /*PRG#270*/ DELETE FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE"
        " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO; end;",
        {{"SEQUENCIAL_ITEM_PEDIDO", chave}});
}

// Applies the delete but leaves commitUpdates to the caller, so B_ExcluiClick can still cancel the
// cached delete if something here throws.
void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterDelete() {
    if (Q_Item_Pedido->updatesPending()) Q_Item_Pedido->applyUpdates();
    HabilitaCondicaoPagamento();
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaCreditoCliente();
}

// ---- Which item buttons the current item allows

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterScroll() {
    auto cortes = [this](bool on) {
        btnListaCortesProdutos->setEnabled(on);
        btnCortarProdutoPedido->setEnabled(on);
    };
    auto grade = [this](bool on) { HabilitaControles(*cxGridItens, on); };
    const bool expedido =
        Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() && numero(*Q_Item_Pedido, "EXPEDIDO") > 0;
    // An item without shipment gets the whole button panel and the grid. A shipped one can be
    // changed but neither deleted nor cut, and the argument true leaves the grid as it stands; it
    // doesn't switch it on.
    auto porExpedicao = [&](bool gradeNoExpedido) {
        if (!expedido) {
            HabilitaControles(*pnlBotoesItens, true);
            grade(true);
        } else {
            B_Altera->setEnabled(true);
            B_Exclui->setEnabled(false);
            if (!gradeNoExpedido) grade(false);
            cortes(false);
        }
    };
    // A closed order, or one that comes from another order, leaves just the change button enabled,
    // whatever the item's shipment.
    if (campoNumero("FECHADO") == 1 || !campoNulo("SEQUENCIAL_PEDIDO_ORIGEM")) {
        B_Adiciona->setEnabled(false);
        B_Exclui->setEnabled(false);
        B_Altera->setEnabled(true);
        cortes(false);
        grade(false);
        return;
    }
    // With this method the buttons stay as they were, and the calculate button at the end is not
    // reached either.
    if (db::toText(RetornaConfiguracao("CALCULO_FATURAMENTO")) == "METODO_C") return;
    const std::string origem = lista_.origem;
    const std::string situacao = campoTexto("SITUACAO_PED");
    const bool refaturado = campoNumero("PEDIDO_REFATURADO") == 1;
    auto boletim = [&] {
        B_Adiciona->setEnabled(false);
        B_Altera->setEnabled(true);
        B_Exclui->setEnabled(true);
        cortes(false);
        grade(true);
    };
    if (db::toText(RetornaConfiguracao("forma_faturamento")) != "R") {
        // The invoiced text in the header blocks the items whatever the origin, while a
        // re-invoiced order is blocked here unless it was opened from "BO".
        if (campoTexto("CONDICAO_PEDIDO") == "FATURADO" || (refaturado && origem != "BO")) {
            B_Adiciona->setEnabled(false);
            B_Exclui->setEnabled(false);
            cortes(false);
            grade(false);
        } else if (origem != "BO") {
            porExpedicao(true);
        } else {
            boletim();
        }
    } else if ((campoNulo("NUMERO_LACRE") && origem == "CA") ||
               (campoNumero("MODO_EMBARQUE") > 0 && situacao != "Faturado" && !refaturado)) {
        B_Adiciona->setEnabled(true);
        porExpedicao(false);
    } else if (origem == "BO" && situacao != "Faturado") {
        boletim();
    } else {
        B_Altera->setEnabled(true);
        cortes(true);
    }
    if (lista_.vExibirQtdeNegociadaMixProduto)
        btnCalcular->setEnabled(Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty());
}
