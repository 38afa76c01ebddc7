// The order header's save checks, first half: category, freight type, ICMS
// groups, the customer's addresses, sales region, reserved number, the user's
// region and team, blocked customer and table, price table, payment
// condition and payment kind. Each check passes (possibly filling derived
// fields of the row) or shows one message and abandons the post.
#include "dbutil/U_Global_Library.h"
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/PageControl.h"

using namespace orders::validacao;

namespace {

// Reads one permission column as a number. A closed query, an empty one or an unknown column gives
// 0, which the callers treat as the permission not being granted.
double direito(db::Query& permissao, const char* coluna) {
    if (!permissao.active() || permissao.isEmpty()) return 0;
    db::Field* f = permissao.findField(coluna);
    return f ? numero(f->value()) : 0;
}

// Postal code, city and IBGE code of an address; `cep` is the query's first
// column, then ID_CIDADE, DESCRICAO, CODIGO_MUNICIPIO_IBGE.
void verificaEndereco(db::Query& q, const std::string& semCep, const std::string& semCidade) {
    // An empty result passes without a message: the check judges an address that was found, not
    // whether the customer exists.
    if (q.isEmpty()) return;
    // If the joins return several rows, only the last one is judged.
    q.last();
    const std::string cep = q.fieldByName("CEP").asString();
    // The order of the three tests matters. City and IBGE code come through left joins on the
    // postal code, so a missing CEP leaves them null too; testing the CEP first makes the message
    // name the field that really has to be filled in.
    if (q.fieldByName("CEP").isNull()) recusa(semCep, forms::MsgKind::warning);
    if (q.fieldByName("ID_CIDADE").isNull())
        recusa("Verifique o cadastro de CEP!\r" + semCidade + "\rCEP: " + cep, forms::MsgKind::warning);
    if (q.fieldByName("CODIGO_MUNICIPIO_IBGE").isNull())
        recusa("Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: " +
                   q.fieldByName("ID_CIDADE").asString() + " - " + q.fieldByName("DESCRICAO").asString(),
               forms::MsgKind::warning);
}

}  // namespace

// Runs both halves of the checks before the row is written. The first half must come first: it
// fills the sales region and the payment condition's key, which the second half reads for the
// sales sector and the commercial agreement. While vSelecao is set, no check runs.
void TF_DigitacaoPedido::MainTableBeforePost() {
    if (vSelecao) return;
    ValidaCabecalhoPartes();
    ValidaCabecalhoComercial();
}

// Goes through the checks in a fixed order, since several of them fill a field that a later one
// reads. The first refusal leaves the method by an exception, so fields already filled stay
// changed in the row being edited. The detail form may be absent; checks that need its controls
// are then skipped, and the others run without moving the focus.
void TF_DigitacaoPedido::ValidaCabecalhoPartes() {
    db::Query& t = *MainTable;
    TF_DigitacaoPedidoDetalhe* form = F_DigitacaoPedidoDetalhe;
    const bool inserindo = t.state() == db::DatasetState::Insert;
    const bool editando = t.state() == db::DatasetState::Edit;
    const double categoria = numero(t, "SEQUENCIAL_CATEGORIA_PEDIDO");

    // Order category active.
    if (inserindo || mudou(t, "SEQUENCIAL_CATEGORIA_PEDIDO")) {
        // Tested only for a new order or a changed category, so an old order whose category was
        // switched off later can still be saved.
        if (!CategoriaPedidoAtiva(categoria)) {
            if (form) foca({form->DBEdit3});
            throw db::Abort();
        }
    }

    // Freight type.
    const double modalidade = numero(t, "CODIGO_MODALIDADE_FRETE");
    // Derived on each save from the freight modality: 1, 2 and 4 give "F", and everything else, 0
    // and 3 included, gives "C". A value typed into TIPO_FRETE is therefore overwritten.
    t.fieldByName("TIPO_FRETE").setAsString(modalidade == 1 || modalidade == 2 || modalidade == 4 ? "F" : "C");

    // ICMS groups of the items for the new category.
    if (editando && !nulo(t, "SEQUENCIAL_CATEGORIA_PEDIDO") && mudou(t, "SEQUENCIAL_CATEGORIA_PEDIDO")) {
        // TEM_GRUPO counts the ICMS group rows that match the item's product, the order's
        // destination and the new category. A product with no group at all also counts 0, because
        // its null key matches nothing, so it is listed as well.
        auto q = abre(
            "SELECT /*PRG# 0263*/ P.CODIGO_PRODUTO, SUBSTR(P.DESCRICAO, 1, 20) DESCRICAO, G.CODIGO_GRUPO_ICMS,"
            " (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_GRUPO_ICMS IG WHERE IG.SEQUENCIAL_GRUPO_ICMS = "
            "P.SEQUENCIAL_GRUPO_ICMS"
            " AND IG.DESTINO = :DESTINO AND IG.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA) TEM_GRUPO"
            " FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"
            " LEFT JOIN ORVEX_VEN.GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = P.SEQUENCIAL_GRUPO_ICMS"
            " WHERE IT.SEQUENCIAL_PEDIDO = :PEDIDO ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO",
            {{"DESTINO", valor(t, "CODIGO_REGIAO_UF")},
             {"CATEGORIA", categoria},
             {"PEDIDO", valor(t, "SEQUENCIAL_PEDIDO")}});
        std::string linhas, grupo;
        for (q->first(); !q->eof(); q->next()) {
            grupo = q->fieldByName("CODIGO_GRUPO_ICMS").asString();
            // An item with at least one matching row is in order and stays out of the message.
            // With counts of 1, 0 and 2, only the second item is listed.
            if (numero(q->fieldByName("TEM_GRUPO").value()) > 0) continue;
            if (!linhas.empty()) linhas += "\r";
            linhas += q->fieldByName("CODIGO_PRODUTO").asString() + " " + q->fieldByName("DESCRICAO").asString();
        }
        // The offending items are collected first and shown together, so the user sees the whole
        // list in one message and not one item per attempt.
        if (!linhas.empty()) {
            forms::dialogService().messageBox(
                "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a categoria " +
                    db::toText(categoria) + " e destino " + texto(t, "CODIGO_REGIAO_UF") + "\rGrupo ICMS: " + grupo +
                    "\rProdutos: \r" + linhas,
                caption(), forms::mb::ok | forms::mb::iconWarning);
            throw db::Abort();
        }
    }

    // Addresses of the customer's entity and of the customer.
    if (!nulo(t, "CODIGO_CLIENTE")) {
        // The left joins keep the row even when the postal code or its city is not registered.
        // That lets verificaEndereco tell "no CEP" from "CEP without a city"; with inner joins the
        // row would vanish and the check would pass.
        auto entidade = abre(
            "SELECT /*PRG# 0263*/ E.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE"
            " FROM ORVEX_VEN.ENTIDADE E JOIN ORVEX_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE"
            " LEFT JOIN ORVEX_FIN.CEP CP ON CP.CEP = E.CEP LEFT JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = "
            "CP.CODIGO_CIDADE"
            " WHERE E.CODIGO_ENTIDADE = :CLIENTE",
            {{"CLIENTE", valor(t, "CODIGO_CLIENTE")}});
        verificaEndereco(*entidade, "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!",
                         "Cidade não informada para o CEP da entidade do cliente!");
        // The customer row has a CEP of its own, apart from the one of its entity, so the same
        // three tests run a second time with messages that point to the other screen.
        auto cliente = abre(
            "SELECT /*PRG# 0263*/ C.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE FROM ORVEX_FIN.CLIENTE C"
            " LEFT JOIN ORVEX_FIN.CEP CP ON CP.CEP = C.CEP LEFT JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = "
            "CP.CODIGO_CIDADE"
            " WHERE C.CODIGO_CLIENTE = :CLIENTE",
            {{"CLIENTE", valor(t, "CODIGO_CLIENTE")}});
        verificaEndereco(*cliente,
                         "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!",
                         "Cidade não informada para o CEP do cliente!");
    }

    // Sales region.
    if (numero(t, "SEQUENCIAL_REGIAO_VENDA") == 0) {
        // An order without a region takes the one registered for its customer; a region already
        // chosen on the order is kept.
        const db::Value regiao = RetornaCampo("ORVEX_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                              valor(t, "CODIGO_CLIENTE"));
        if (db::isNull(regiao))
            recusa(
                " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou "
                "informe uma região \r na tela de seleção de pedidos.",
                forms::MsgKind::information);
        t.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(regiao);
    }
    // Read only after the step above may have filled it in, because the region, payment kind and
    // agent checks further down all compare against this value.
    const db::Value regiao = valor(t, "SEQUENCIAL_REGIAO_VENDA");

    // Reserved invoice number.
    if (form && form->pnlNumeroReservado->visible()) {
        // A number needs its series, since a reservation is looked up and stored by both. The test
        // comes before geraRegistroNumeroReservado so that no row is written with a blank series.
        if (numero(t, "NUMERO_RESERVADO_NOTA") > 0 && db::trimmed(texto(t, "SERIE_RESERVADO_NOTA")).empty())
            recusa(
                "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por Favor "
                "Verifique!",
                forms::MsgKind::warning);
        // Called on each save while the panel is visible, also with no number, because the method
        // then removes a reservation the order no longer uses.
        geraRegistroNumeroReservado();
    }

    // The permissions are loaded once and reused while the query stays open; direito would answer
    // 0 for a closed query.
    if (!Q_VerificaPermissao->active()) BuscaPermissaoUsuario();
    const bool todasRegioes = direito(*Q_VerificaPermissao, "VISUALIZAR_PEDIDOS") != 0;

    // Region allowed to the user.
    if (vFiltro_digitacao_pedido == "R") {
        // A user who may see all orders only needs the region to exist, while anyone else must
        // also be linked to it in REGIAO_USUARIO under the database login.
        const bool permitida =
            todasRegioes
                ? existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.REGIAO_VENDA WHERE SEQUENCIAL_REGIAO_VENDA = :R",
                         {{"R", regiao}})
                : existe(
                      "SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.REGIAO_VENDA V JOIN ORVEX_FIN.REGIAO_USUARIO U"
                      " ON U.SEQUENCIAL_REGIAO_VENDA = V.SEQUENCIAL_REGIAO_VENDA"
                      " WHERE V.SEQUENCIAL_REGIAO_VENDA = :R AND U.USUARIO = USER",
                      {{"R", regiao}});
        if (!permitida) recusa("Região de Venda não permitida para o usuário! ", forms::MsgKind::error);
    }

    // Sales team.
    if (vFiltro_digitacao_pedido != "E") {
        // The sales team belongs only to the "E" mode, so in the other modes a team key left in
        // the row is removed.
        t.fieldByName("ID_EQUIPE_VENDA").clear();
    } else {
        const std::string codigo = db::trimmed(texto(t, "CODIGO_EQUIPE_VENDA"));
        if (codigo.empty())
            recusa("Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.",
                   forms::MsgKind::information);
        // Finds the team by its code and by the database user in one query. An empty result
        // therefore means either an unknown code or a user outside the team, and the message names
        // both.
        auto equipe = abre(
            "SELECT /*PRG# 0263*/ E.ID_EQUIPE_VENDA, E.DESCRICAO FROM ORVEX_VEN.EQUIPE_VENDA E"
            " JOIN ORVEX_VEN.EQUIPE_VENDA_USUARIO U ON U.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA"
            " WHERE E.CODIGO_EQUIPE_VENDA = :CODIGO AND U.USERNAME = USER",
            {{"CODIGO", db::Value(codigo)}});
        if (equipe->isEmpty()) {
            forms::messageDlg("O usuário \"" + RetornaUsuario() +
                                  "\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a "
                                  "equipe de venda não existe.\r\rInforme uma Equipe de Venda válida!",
                              forms::MsgKind::information, {forms::MsgButton::ok});
            if (form) foca({form->dbEquipeVenda});
            throw db::Abort();
        }
        // The key and the description are taken from the row found, so they agree with the code
        // the user typed.
        t.fieldByName("ID_EQUIPE_VENDA").setValue(equipe->fieldByName("ID_EQUIPE_VENDA").value());
        t.fieldByName("DESCRICAO_EQUIPE_VENDA").setValue(equipe->fieldByName("DESCRICAO").value());
        // The user being in the team is not enough: the order's representative, matched through
        // the entity code, must be a member of the same team.
        const bool membro = existe(
            "SELECT /*PRG# 0263*/ 1 FROM ORVEX_VEN.EQUIPE_VENDA_MEMBRO M"
            " JOIN ORVEX_VEN.EQUIPE_VENDA_USUARIO U ON U.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA"
            " JOIN ORVEX_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = M.CODIGO_REPRESENTANTE"
            " JOIN ORVEX_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE"
            " WHERE M.ID_EQUIPE_VENDA = :EQUIPE AND U.USERNAME = USER AND ER.CODIGO_ENTIDADE = :REPRESENTANTE",
            {{"EQUIPE", equipe->fieldByName("ID_EQUIPE_VENDA").value()},
             {"REPRESENTANTE", valor(t, "CODIGO_ENTIDADE_REPRESENTANTE")}});
        if (!membro) {
            forms::messageDlg(
                "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                forms::MsgKind::warning, {forms::MsgButton::ok});
            // Focus candidates are passed in order, the representative's field first and the page
            // control after it.
            if (form) foca({form->DBEdit1, form->PageControl1});
            throw db::Abort();
        }
    }

    // Keeps the representative of the row being saved in the form's own field, where it outlives
    // this method.
    codigo_agente = numero(t, "CODIGO_REPRESENTANTE");
    const db::Value cliente = valor(t, "CODIGO_CLIENTE");
    const db::Value representante = valor(t, "CODIGO_REPRESENTANTE");

    // Blocked customer: its latest block history row (latest date, then highest id).
    if (texto(t, "TIPO_ESPECIE_COBRANCA") != "CT") {
        // Only the first row counts. If a 'B' row is followed by a newer row of another type, the
        // customer is free again; two rows with the same date are decided by the higher id. Orders
        // whose payment kind is of type "CT" skip this check.
        auto bloqueio = abre(
            "SELECT /*PRG# 0263*/ H.TIPO FROM ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE H.CODIGO_CLIENTE = :CLIENTE"
            " ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO DESC",
            {{"CLIENTE", cliente}});
        if (!bloqueio->isEmpty() && bloqueio->fieldByName("TIPO").asString() == "B")
            recusa("Não é possível realizar esta operação com um Cliente Bloqueado!", forms::MsgKind::error);
    }

    // Customer of the representative.
    if (!existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_CLIENTE = :CLIENTE"
                " AND CODIGO_REPRESENTANTE = :REPRESENTANTE",
                {{"CLIENTE", cliente}, {"REPRESENTANTE", representante}}))
        recusa("Esse Cliente não é deste Representante!", forms::MsgKind::error);

    // Price table by number.
    {
        // Decides whether price tables are numbered per company. If so, the number is looked up
        // within the company chosen in the combo; otherwise it is looked up by number alone.
        const bool descentralizada = numero(valorParametro("TABELA_PRECO_DESCENTRALIZADA")) == 1;
        // Both variants mention :EMPRESA so that the same two values can be bound to either. In
        // the second one the condition only asks for a company to be chosen; with none, no table
        // is found.
        auto tabela = abre(std::string("SELECT /*PRG# 0263*/ SEQUENCIAL_TABELA_PRECO FROM ORVEX_VEN.TABELA_PRECO"
                                       " WHERE NUMERO_TABELA = :NUMERO") +
                               (descentralizada ? " AND CODIGO_EMPRESA = :EMPRESA" : " AND :EMPRESA IS NOT NULL"),
                           {{"NUMERO", valor(t, "NUMERO_TABELA")}, {"EMPRESA", ComboEmpresa->keyValue()}});
        // The user types a table number, but the later checks work on its key. A number that is
        // not found stores key 0.
        t.fieldByName("SEQUENCIAL_TABELA_PRECO")
            .setAsFloat(tabela->isEmpty() ? 0 : numero(tabela->fieldByName("SEQUENCIAL_TABELA_PRECO").value()));
    }
    // Must be read after the assignment above, or the next two checks would judge the table of the
    // previous save.
    const db::Value tabela = valor(t, "SEQUENCIAL_TABELA_PRECO");

    // Blocked price table: its latest occurrence.
    {
        // As with the customer's block, the state is the latest occurrence: a 'B' followed by a
        // newer row with another situation no longer blocks, and a table without occurrences
        // passes.
        auto ocorrencia = abre(
            "SELECT /*PRG# 0263*/ SITUACAO FROM ORVEX_VEN.OCORRENCIA_TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = "
            ":TABELA"
            " ORDER BY DATA DESC, ID_OCORRENCIA_TABELA_PRECO DESC",
            {{"TABELA", tabela}});
        if (!ocorrencia->isEmpty() && ocorrencia->fieldByName("SITUACAO").asString() == "B")
            recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!", forms::MsgKind::error);
    }

    // Price table of the representative or of the customer.
    if (form && form->B_TabelaPreco->enabled() && (inserindo || editando)) {
        // One link is enough, to the representative or to the customer; the second query runs only
        // when the first finds nothing. The check depends on the price table button being enabled,
        // and MainTableAfterPost disables that button.
        const bool permitida =
            existe(
                "SELECT /*PRG# 0263*/ 1 FROM ORVEX_VEN.TABELA_PRECO_REPRESENTANTE WHERE SEQUENCIAL_TABELA_PRECO ="
                " :TABELA AND CODIGO_REPRESENTANTE = :REPRESENTANTE",
                {{"TABELA", tabela}, {"REPRESENTANTE", representante}}) ||
            existe(
                "SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.CLIENTE_TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :TABELA"
                " AND CODIGO_CLIENTE = :CLIENTE",
                {{"TABELA", tabela}, {"CLIENTE", cliente}});
        if (!permitida) recusa("Essa Tabela de Preço não pertence a este Representante!", forms::MsgKind::warning);
    }

    // Payment condition by code.
    {
        // Translates the code the user typed into the condition's key, in the same way as the
        // price table above.
        auto condicao = abre(
            "SELECT /*PRG# 0263*/ SEQUENCIAL_CONDICAO_PAGAMENTO FROM ORVEX_VEN.CONDICAO_PAGAMENTO"
            " WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO",
            {{"CODIGO", valor(t, "CODIGO_CONDICAO_PAGAMENTO")}});
        // An unknown code leaves the key null. In SQL a comparison with null is never true, so the
        // authorisation check that follows finds no row and refuses the order.
        t.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
            .setValue(condicao->isEmpty() ? db::Value{}
                                          : condicao->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").value());
    }
    const db::Value condicao = valor(t, "SEQUENCIAL_CONDICAO_PAGAMENTO");

    // Condition authorised for the customer's situation, then its instalments.
    if (!existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.CONDICAO_SITUACAO CS JOIN ORVEX_FIN.CLIENTE C"
                " ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE"
                " WHERE CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO AND C.CODIGO_CLIENTE = :CLIENTE"
                " AND (CS.CODIGO_EMPRESA = :EMPRESA OR CS.CODIGO_EMPRESA IS NULL)",
                {{"CONDICAO", condicao}, {"CLIENTE", cliente}, {"EMPRESA", valor(t, "CODIGO_EMPRESA")}}))
        recusa("Esta Condição de Pagamento não é autorizada para este Cliente!", forms::MsgKind::error);
    // A condition without instalments is refused even when it is authorised for the customer, so
    // these two checks must both pass.
    if (!existe(
            "SELECT /*PRG# 0263*/ 1 FROM Orvex_Ven.Parcela_Condicao WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO",
            {{"CONDICAO", condicao}}))
        recusa("Esta Condição de Pagamento não possui parcelas cadastradas !", forms::MsgKind::error);

    // Condition of the price table.
    if (!existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO AND"
                " ((T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO_CONDICAO TC"
                " WHERE TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO ="
                " :CONDICAO)) OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PRECO IP"
                " WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO ="
                " :CONDICAO)) OR T.TIPO_PRECO = 'UN')",
                {{"NUMERO", valor(t, "NUMERO_TABELA")}, {"CONDICAO", condicao}}))
        recusa("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !",
               forms::MsgKind::warning);

    // Payment kinds of the customer or of the representative.
    const db::Value especie = valor(t, "ID_ESPECIE_COBRANCA");
    // The kinds allowed by customer or by representative are checked only while this parameter is
    // 0. The region's own list further down does not depend on it.
    if (numero(valorParametro("BUSCA_ESPECIE_COBRANCA_VENDA")) == 0) {
        // The form's flag picks the list: nonzero uses the customer's kinds, while 0 or no form at
        // all uses the representative's. In both cases the database package must also accept the
        // kind for the payment condition.
        if (form && form->especie_pagamento_cliente != 0) {
            if (!existe(
                    "SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA ="
                    " :ESPECIE AND CODIGO_CLIENTE = :CLIENTE AND"
                    " ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA, :CONDICAO) = 1",
                    {{"ESPECIE", especie}, {"CLIENTE", cliente}, {"CONDICAO", condicao}})) {
                forms::messageDlg(
                    "Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a Condição de "
                    "Pagamento!",
                    forms::MsgKind::error, {forms::MsgButton::ok});
                // The field is enabled before it gets the focus, so that the user can correct the
                // refused kind at once.
                form->DBEdit11->setEnabled(true);
                Ativa_Desativa_Campo(*form->DBEdit11, 1);
                foca({form->DBEdit11});
                throw db::Abort();
            }
        } else if (!existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA ="
                           " :ESPECIE AND CODIGO_REPRESENTANTE = :REPRESENTANTE AND"
                           " ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA, :CONDICAO)"
                           " = 1",
                           {{"ESPECIE", especie}, {"REPRESENTANTE", representante}, {"CONDICAO", condicao}})) {
            recusa("Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de Pagamento!",
                   forms::MsgKind::error);
        }
    }

    // All that follows concerns regions, so the other modes end here.
    if (vFiltro_digitacao_pedido != "R") return;

    // Payment kinds of the region: a region without such rows accepts any.
    {
        // This query is a member built by montaValidacao, which must have run before the first
        // save. It is closed before the parameters change and opened again so that the rows belong
        // to this order's region.
        db::Query& q = *Q_EspecieCobranca;
        q.close();
        q.paramByName("SEQUENCIAL_REGIAO_VENDA").setValue(regiao);
        // The value 0 switches off the filter by kind in the query's text, so all kinds of the
        // region come back and are compared in the loop.
        q.paramByName("ID_ESPECIE_COBRANCA").setAsFloat(0);
        q.open();
        // Starting from isEmpty makes a region without rows pass without entering the loop. With
        // kinds 3 and 7 registered, an order with kind 5 reaches the end unfound and is refused,
        // while kind 3 stops the loop at the first row.
        bool achou = q.isEmpty();
        for (q.first(); !achou && !q.eof(); q.next())
            achou = numero(q.fieldByName("ID_ESPECIE_COBRANCA").value()) == numero(especie);
        if (!achou) recusa("Espécie de Cobrança não permitida para esta Região de Venda! ", forms::MsgKind::error);
    }

    // Agent and region.
    const bool agenteNaRegiao = existe(
        "SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.REGIAO_REPRESENTANTE WHERE SEQUENCIAL_REGIAO_VENDA = :R"
        " AND CODIGO_REPRESENTANTE = :REPRESENTANTE",
        {{"R", regiao}, {"REPRESENTANTE", representante}});
    // The argument is pasted into the statement as an SQL expression that the database evaluates,
    // not as a user name. It must therefore stay a fixed expression such as USER, and never a
    // value typed by someone.
    auto regiaoDoUsuario = [&](const char* usuario) {
        return existe(
            std::string("SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.REGIAO_USUARIO WHERE SEQUENCIAL_REGIAO_VENDA = :R"
                        " AND USUARIO = ") +
                usuario,
            {{"R", regiao}});
    };
    // With the right to see all orders, the agent and the user's region are refused separately,
    // each with its own message; without it, either failure leads to the single message of the
    // last branch.
    if (todasRegioes) {
        if (!agenteNaRegiao)
            recusa("Este agente não é permitido para a região do cliente!", forms::MsgKind::information);
        // Seeing all orders does not include seeing all regions: without VISUALIZAR_REGIOES the
        // user must still be linked to this region.
        if (direito(*Q_VerificaPermissao, "VISUALIZAR_REGIOES") == 0 && !regiaoDoUsuario("TRIM(USER)"))
            recusa(
                "Região de Venda não permitida para o usuário!\rUsuário sem permissão de visualizar todas as regiões "
                "de venda",
                forms::MsgKind::information);
    } else if (!agenteNaRegiao || !regiaoDoUsuario("USER")) {
        recusa("Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! ",
               forms::MsgKind::information);
    }
}
