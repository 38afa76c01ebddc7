// The order header's save checks, second half: category of the parties,
// credit and order limits, discount ceilings, delivery place, commercial
// section, SUFRAMA, platform grouping, transmitted invoice, export port,
// registry situation, commercial agreement, return invoice, sales sector,
// chain distribution, delivery date, active parties and freight; then the
// delivery-date limit after the post.
#include "dbutil/U_Global_Library.h"
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"

#include <QDate>

#include <cmath>

using namespace orders::validacao;

namespace {

// A row returned means the category is allowed for the representative. When PERMISSAO_EMPRESA is
// null or 0 the category is open to each company; otherwise the order's company must be listed.
// The selected column is read later to learn whether the category is a return of third-party
// goods.
const char* kCategoriaRepresentante =
    "SELECT C.RETORNO_BENEF_TERCEIRO FROM ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE X"
    " JOIN ORVEX_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = X.SEQUENCIAL_CATEGORIA_PEDIDO"
    " WHERE X.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND X.CODIGO_REPRESENTANTE = :REPRESENTANTE"
    " AND (NVL(C.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS (SELECT 1 FROM ORVEX_VEN.CATEGORIA_PEDIDO_EMPRESA E"
    " WHERE E.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND E.CODIGO_EMPRESA = :EMPRESA))";
// The same rule through the customer's link table. It selects the same column as the
// representative's statement, so the caller can read the result without knowing which of the two
// matched.
const char* kCategoriaCliente =
    "SELECT C.RETORNO_BENEF_TERCEIRO FROM ORVEX_VEN.CATEGORIA_PEDIDO_CLIENTE X"
    " JOIN ORVEX_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = X.SEQUENCIAL_CATEGORIA_PEDIDO"
    " WHERE X.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND X.CODIGO_CLIENTE = :CLIENTE"
    " AND (NVL(C.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS (SELECT 1 FROM ORVEX_VEN.CATEGORIA_PEDIDO_EMPRESA E"
    " WHERE E.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND E.CODIGO_EMPRESA = :EMPRESA))";

// The discount conditions agreed for the order: the direct ones, then the
// head office's offered to its network; the narrowest first.
const char* kAcordoComercial =
    "SELECT /*DB# 1325*/ X.* FROM (SELECT 0 REDE, D.CODIGO_EMPRESA, D.CODIGO_CLIENTE, D.CODIGO_REPRESENTANTE,"
    " D.ID_ESPECIE_COBRANCA, D.SEQUENCIAL_CONDICAO_PAGAMENTO,"
    " CASE WHEN NVL(D.DESCONTO_FINANCEIRO, 0) > 0 THEN D.DESCONTO_FINANCEIRO ELSE D.DESCONTO_INSTRUCAO END"
    " CONDICAO_DESCONTO_VALOR, D.DESCONTO_ACRESCER CONDICAO_DESCONTO_ACRESCER"
    " FROM ORVEX_VEN.CONDICAO_DESCONTO D WHERE NVL(D.REDE, 0) = 0"
    " AND (D.CODIGO_EMPRESA IS NULL OR D.CODIGO_EMPRESA = :codigo_empresa)"
    " AND (D.CODIGO_CLIENTE IS NULL OR D.CODIGO_CLIENTE = :codigo_cliente)"
    " AND (D.CODIGO_REPRESENTANTE IS NULL OR D.CODIGO_REPRESENTANTE = :codigo_representante)"
    " AND (D.ID_ESPECIE_COBRANCA IS NULL OR D.ID_ESPECIE_COBRANCA = :seq_especie_cobranca)"
    " AND (D.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR D.SEQUENCIAL_CONDICAO_PAGAMENTO = :seq_condicao_pagamento)"
    " AND (NVL(:id_secao_comercial, 0) = 0 OR NVL(D.ID_SECAO_COMERCIAL, 0) = NVL(:id_secao_comercial, 0))"
    " UNION ALL"
    " SELECT 1 REDE, D.CODIGO_EMPRESA, D.CODIGO_CLIENTE, D.CODIGO_REPRESENTANTE, D.ID_ESPECIE_COBRANCA,"
    " D.SEQUENCIAL_CONDICAO_PAGAMENTO,"
    " CASE WHEN NVL(D.DESCONTO_FINANCEIRO, 0) > 0 THEN D.DESCONTO_FINANCEIRO ELSE D.DESCONTO_INSTRUCAO END,"
    " D.DESCONTO_ACRESCER"
    " FROM ORVEX_VEN.CONDICAO_DESCONTO D JOIN ORVEX_FIN.CLIENTE M ON M.CODIGO_CLIENTE = D.CODIGO_CLIENTE"
    " JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :codigo_cliente"
    " WHERE D.REDE = 1 AND D.INCLUIR_REDE = 1 AND M.CGC = C.CGC_MATRIZ"
    " AND (D.CODIGO_EMPRESA IS NULL OR D.CODIGO_EMPRESA = :codigo_empresa)"
    " AND (D.CODIGO_REPRESENTANTE IS NULL OR D.CODIGO_REPRESENTANTE = :codigo_representante)"
    " AND (D.ID_ESPECIE_COBRANCA IS NULL OR D.ID_ESPECIE_COBRANCA = :seq_especie_cobranca)"
    " AND (D.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR D.SEQUENCIAL_CONDICAO_PAGAMENTO = :seq_condicao_pagamento)"
    " AND (NVL(:id_secao_comercial, 0) = 0 OR NVL(D.ID_SECAO_COMERCIAL, 0) = NVL(:id_secao_comercial, 0))) X"
    " ORDER BY X.REDE, X.CODIGO_EMPRESA DESC, X.CODIGO_CLIENTE DESC, X.CODIGO_REPRESENTANTE DESC,"
    " X.ID_ESPECIE_COBRANCA DESC, X.SEQUENCIAL_CONDICAO_PAGAMENTO DESC";

// Shows the warning and leaves by db::Abort, so it never returns to the caller and the statements
// after a call run only when the check passed.
void advertencia(const std::string& texto) {
    forms::dialogService().messageBox(texto, ".:: Advertência ::.", forms::mb::ok | forms::mb::iconWarning);
    throw db::Abort();
}

}  // namespace

// Prepares what the header checks share: the two queries they reopen on each save and the hook
// that starts them. It has to run before the first post, because the checks use both queries
// without testing for null.
void TF_DigitacaoPedido::montaValidacao() {
    Q_AcordoComercial = std::make_unique<db::Query>("Q_AcordoComercial");
    Q_AcordoComercial->setDatabaseName("Data_Base");
    // In this text a null column of a condition acts as "any": a row without a company fits them
    // all. The value is the financial discount when it is above 0 and otherwise the instruction
    // discount, so 0 and 3 give 3. If the order has a commercial section, only rows of that same
    // section fit; without one, the section is ignored.
    Q_AcordoComercial->sql().setText(kAcordoComercial);
    Q_EspecieCobranca = std::make_unique<db::Query>("Q_EspecieCobranca");
    Q_EspecieCobranca->setDatabaseName("Data_Base");
    Q_EspecieCobranca->sql().setText(
        "SELECT /*PRG# 0263*/ ID_ESPECIE_COBRANCA FROM ORVEX_FIN.REGIAO_ESPECIE_COBRANCA"
        " WHERE SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA"
        " AND (:ID_ESPECIE_COBRANCA = 0 OR ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA)");
    // Both parameters get their type here, once, so that the save only has to give them values.
    for (const char* p : {"SEQUENCIAL_REGIAO_VENDA", "ID_ESPECIE_COBRANCA"})
        Q_EspecieCobranca->paramByName(p).setDataType(db::DataType::Float);
    // From here on each post of the main table runs the checks first; an exception thrown in the
    // handler stops the post.
    MainTable->beforePost = [this](db::Dataset&) { MainTableBeforePost(); };
}

// Opens the parameter query on first use and leaves it open, so later calls read the same row.
// Null comes back both for an empty table and for an unknown column. MainTableAfterPost also
// counts on the query being open after a call to this method.
db::Value TF_DigitacaoPedido::valorParametro(const char* coluna) {
    if (!Q_Parametros->active()) Q_Parametros->open();
    if (Q_Parametros->isEmpty()) return db::Value{};
    db::Field* f = Q_Parametros->findField(coluna);
    return f ? f->value() : db::Value{};
}

// Takes over the row as the first half left it, with its derived keys already filled in. Checks
// that read the detail form's controls are skipped when the form is absent, while those that only
// need the database still run. As in the first half, the first refusal ends the method by an
// exception.
void TF_DigitacaoPedido::ValidaCabecalhoComercial() {
    db::Query& t = *MainTable;
    TF_DigitacaoPedidoDetalhe* form = F_DigitacaoPedidoDetalhe;
    const bool inserindo = t.state() == db::DatasetState::Insert;
    const bool editando = t.state() == db::DatasetState::Edit;
    const db::Value categoria = valor(t, "SEQUENCIAL_CATEGORIA_PEDIDO");
    const db::Value cliente = valor(t, "CODIGO_CLIENTE");
    const db::Value representante = valor(t, "CODIGO_REPRESENTANTE");
    const db::Value empresa = valor(t, "CODIGO_EMPRESA");

    // Category allowed for the representative and/or the customer.
    bool retornoTerceiro = false;
    {
        // The setting is read for the company in the combo: 0 looks at the representative, 1 at
        // the customer, and 2 or 3 at both. Any other value leaves the category not found and so
        // refused.
        const double filtro = numero(RetornaCampo("ORVEX_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO", "CODIGO_EMPRESA",
                                                  "", ComboEmpresa->keyValue()));
        // Declared outside the lambda because the row found is read again after the search, for
        // the return flag.
        std::unique_ptr<db::Query> achada;
        auto procura = [&](const char* sql) {
            // Both statements receive the same four values, although each one names only three of
            // them.
            achada = abre(sql, {{"CATEGORIA", categoria},
                                {"REPRESENTANTE", representante},
                                {"CLIENTE", cliente},
                                {"EMPRESA", empresa}});
            return !achada->isEmpty();
        };
        bool achou = false;
        if (filtro == 0) achou = procura(kCategoriaRepresentante);
        else if (filtro == 1) achou = procura(kCategoriaCliente);
        else if (filtro == 2 || filtro == 3) achou = procura(kCategoriaRepresentante) || procura(kCategoriaCliente);
        if (!achou)
            recusa(filtro == 0   ? "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  "
                                   "Pedido!"
                   : filtro == 1 ? "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  "
                                   "Pedido!"
                                 : "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a "
                                   "empresa do  Pedido!",
                   forms::MsgKind::information);
        // Reached only with a row in hand: if nothing was found, the refusal above has already
        // left the method.
        retornoTerceiro = numero(achada->fieldByName("RETORNO_BENEF_TERCEIRO").value()) == 1;
    }

    // Customer of the agent; a return of goods held for others needs the
    // third party's warehouse.
    {
        const db::Value entidade = valor(t, "CODIGO_ENTIDADE_CLIENTE");
        // Goes by the customer's entity code, whereas the similar check of the first half goes by
        // CODIGO_CLIENTE, so both codes in the row must lead to a customer of this representative.
        if (!existe(
                "SELECT /*PRG# 0263*/ 1 FROM ORVEX_FIN.CLIENTE_REPRESENTANTE CR JOIN ORVEX_FIN.CLIENTE C"
                " ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE JOIN ORVEX_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE"
                " WHERE E.CODIGO_ENTIDADE = :ENTIDADE AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE",
                {{"ENTIDADE", entidade}, {"REPRESENTANTE", representante}}))
            recusa("Este Cliente não pertence ao Agente informado! ", forms::MsgKind::information);
        // The warehouse is looked for only when the category found above is flagged as a return;
        // for other categories this query does not run.
        if (retornoTerceiro &&
            !existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_MAT.V_ALMOXARIFADO WHERE ID_ENTIDADE_RELACIONADA = :ENTIDADE",
                    {{"ENTIDADE", entidade}})) {
            const db::Value nome = RetornaCampo("ORVEX_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", "", entidade);
            recusa("Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro " +
                       texto(t, "CODIGO_ENTIDADE_CLIENTE") + " - " + (db::isNull(nome) ? "" : db::toText(nome)),
                   forms::MsgKind::error);
        }
    }

    // Category change during expedition.
    if (editando && (texto(t, "SITUACAO_PED") == "Expedido" || texto(t, "SITUACAO_PED") == "Em Expedição") &&
        mudou(t, "SEQUENCIAL_CATEGORIA_PEDIDO")) {
        // The row already holds the new category, so the previous one has to come from the field's
        // old value.
        const db::Value antiga = t.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").oldValue();
        auto consistencia = [](const db::Value& c) {
            return numero(RetornaCampo("ORVEX_VEN.CATEGORIA_PEDIDO", "GERA_CONSISTENCIA_ENTRADA",
                                       "SEQUENCIAL_CATEGORIA_PEDIDO", "", c));
        };
        // The change itself is allowed while both categories agree in this setting. From a
        // category with 1 to another with 1 passes; from 1 to 0 is refused.
        if (consistencia(antiga) != consistencia(categoria))
            recusa("Não é permitido alterar a Categoria Pedido " + db::toText(antiga) + " para categoria " +
                       db::toText(categoria) +
                       ", pois divergem no parâmetro Gera Consistência Entrada.\rInforme uma categoria com o "
                       "parâmetro Gera Consistência Entrada, parametrizado conforme a categoria anterior, ou caso "
                       "\rseja necessário gere um novo pedido com a categoria desejada, e transfira as caixas "
                       "expedidas pelo programa de \"Exportação Produtos Expedidos\".",
                   forms::MsgKind::information);
    }

    // Credit limit and limit per order.
    if (form) {
        // The credit limit is consulted only when the save can alter it: a new order with a total
        // other than 0, or an edit that changes the total, the customer or the category. Changing
        // just the delivery date, for example, does not trigger it.
        const bool credito = (inserindo && numero(t, "VALOR_TOTAL") != 0) ||
                             (editando && (mudou(t, "VALOR_TOTAL") || mudou(t, "CODIGO_CLIENTE") ||
                                           mudou(t, "SEQUENCIAL_CATEGORIA_PEDIDO")));
        if (credito && form->UltrapassouLimiteCredito(0, false))
            advertencia("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !");
        // Unlike the credit limit, the limit per order is tested on each save made with the detail
        // form present.
        if (form->UltrapassouLimitePedido(0))
            advertencia("Valor do Pedido Ultrapassou o limite por pedido do Cliente !");

        // Discount ceilings (0: no ceiling).
        if (form->promocional_ate != 0 && numero(t, "DESCONTO_PROMOCIONAL") > form->promocional_ate)
            recusa("O desconto promocional informado é maior que o desconto promocional máximo permitido.",
                   forms::MsgKind::error);
        // The ceiling itself is still accepted: with 5, a discount of 5 passes and 5.5 is refused.
        if (form->especial_ate != 0 && numero(t, "DESCONTO_ESPECIAL") > form->especial_ate)
            recusa("O desconto especial informado é maior que o desconto especial máximo permitido.",
                   forms::MsgKind::error);
        if (form->financeiro_ate != 0 && numero(t, "DESCONTO_DUPLICATA") > form->financeiro_ate)
            recusa("O desconto financeiro informado é maior que o desconto financeiro máximo permitido.",
                   forms::MsgKind::error);

        // Delivery place.
        db::Query& locais = *form->Q_LocalEntrega;
        // Needs both a choice in the combo and an open query with rows, because the key is read
        // from the query's current row. If either is missing, the order's delivery place is
        // cleared.
        const bool comLocal = !db::isNull(form->DBLookupComboBox2->keyValue()) && locais.active() && !locais.isEmpty();
        t.fieldByName("SEQUENCIAL_LOCAL_ENTREGA")
            .setValue(comLocal ? locais.fieldByName("SEQUENCIAL_LOCAL_ENTREGA").value() : db::Value{});
    }

    // Commercial section.
    {
        // Tells whether the customer works with sections at all. If not, or if the order names
        // none, the field is cleared, so a section left over from a previous customer does not
        // stay in the row.
        const bool temSecoes =
            existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_VEN.SECAO_COMERCIAL_CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE",
                   {{"CLIENTE", cliente}});
        if (temSecoes && !nulo(t, "ID_SECAO_COMERCIAL")) {
            if (!existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_VEN.SECAO_COMERCIAL_CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE"
                        " AND ID_SECAO_COMERCIAL = :SECAO",
                        {{"CLIENTE", cliente}, {"SECAO", valor(t, "ID_SECAO_COMERCIAL")}}))
                recusa("Seção inválida para o cliente informado !", forms::MsgKind::error);
        } else {
            t.fieldByName("ID_SECAO_COMERCIAL").clear();
        }
    }

    // SUFRAMA validity.
    if (numero(RetornaCampo("ORVEX_VEN.CATEGORIA_PEDIDO", "VALIDA_SUFRAMA", "SEQUENCIAL_CATEGORIA_PEDIDO", "",
                            categoria)) == 1) {
        // Only a customer with a SUFRAMA registration is judged; a blank one passes, and so does a
        // registration without an expiry date.
        auto suframa = abre(
            "SELECT /*PRG# 0263*/ SUFRAMA, DATA_VALIDADE_SUFRAMA FROM ORVEX_FIN.CLIENTE WHERE CODIGO_CLIENTE = "
            ":CLIENTE",
            {{"CLIENTE", cliente}});
        if (!suframa->isEmpty() && !db::trimmed(suframa->fieldByName("SUFRAMA").asString()).empty()) {
            db::Field& validade = suframa->fieldByName("DATA_VALIDADE_SUFRAMA");
            // Uses the server's date, so a wrong clock on the workstation does not change the
            // result. The time of day is cut off on both sides, which keeps the registration valid
            // through its last day: expiry on day 45000 passes on day 45000 and is refused on
            // 45001.
            const double hoje = std::floor(RetornaDataServidor().days);
            if (!validade.isNull() && hoje > std::floor(validade.asDateTime().days)) {
                // The field counts days from 30/12/1899, so the count is added to that base to get
                // a printable date.
                const QDate d = QDate(1899, 12, 30).addDays(qint64(std::floor(validade.asDateTime().days)));
                // Marks the category as not accepted in the detail form before the refusal leaves
                // the method.
                if (form) form->Categoria_OK = false;
                recusa("A data de validade SUFRAMA deste cliente venceu dia " + d.toString("dd/MM/yyyy").toStdString() +
                           "!\r\nAtualize o cadastro do Cliente ou escolha outra Categoria de Pedido que não valide "
                           "clientes suframa.",
                       forms::MsgKind::error);
            }
        }
    }

    const db::Value pedido = valor(t, "SEQUENCIAL_PEDIDO");

    // Orders grouped on the platform.
    if (editando && form && !form->modifica_item && numero(t, "PEDIDO_PLATAFORMA") == 1) {
        // The grouping is looked up only when the configuration is "1". The null test comes first,
        // so that an installation without this setting skips the check.
        const db::Value plataforma = RetornaConfiguracao("utiliza_pedido_plataforma");
        if (!db::isNull(plataforma) && db::trimmed(db::toText(plataforma)) == "1") {
            // The left join together with NVL keeps groupings that have no invoice yet; those
            // whose invoice has situation 'C' are not counted.
            auto q = abre(
                "SELECT /*PRG# 0263*/ COUNT(*) QTD FROM ORVEX_VEN.DISTRIBUICAO_PEDIDO D"
                " JOIN ORVEX_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO"
                " LEFT JOIN ORVEX_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO"
                " WHERE I.SEQUENCIAL_PEDIDO = :PEDIDO AND NVL(N.SITUACAO, ' ') <> 'C'",
                {{"PEDIDO", pedido}});
            if (numero(q->fieldByName("QTD").value()) == 1)
                recusa("Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!",
                       forms::MsgKind::error);
        }
    }

    // Invoiced and transmitted.
    if (editando && mudou(t, "SITUACAO")) {
        // Reads the situation stored in the database, since the row in memory already carries the
        // changed one. When an order has several electronic invoices, the one with the lowest id
        // decides.
        auto q = abre(
            "SELECT /*PRG# 0263*/ P.SITUACAO, (SELECT NF.SITUACAO FROM ORVEX_NFE.NOTA_FISCAL NF"
            " WHERE NF.ID_NOTA_FISCAL = (SELECT MIN(NF2.ID_NOTA_FISCAL) FROM ORVEX_MAT.NOTA_SAIDA N"
            " JOIN ORVEX_NFE.NOTA_FISCAL NF2 ON NF2.SEQUENCIAL_NOTA = N.SEQUENCIAL_NOTA_SAIDA"
            " WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) SITUACAO_NFE FROM ORVEX_VEN.PEDIDO P"
            " WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO",
            {{"PEDIDO", pedido}});
        // A stored 'F' closes the order to a change of situation unless that electronic invoice is
        // in situation 'D'.
        if (!q->isEmpty() && q->fieldByName("SITUACAO").asString() == "F" &&
            q->fieldByName("SITUACAO_NFE").asString() != "D")
            recusa("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!",
                   forms::MsgKind::error);
    }

    // Export port.
    if (form && form->Tab_Exp->tabVisible() && form->Q_Item_Pedido->active() && !form->Q_Item_Pedido->isEmpty() &&
        numero(RetornaCampo("ORVEX_VEN.CATEGORIA_PEDIDO", "VENDA_EXPORTACAO_INDIRETA", "SEQUENCIAL_CATEGORIA_PEDIDO",
                            "", categoria)) > 0 &&
        !nulo(t, "SEQUENCIAL_PORTO") &&
        !existe("SELECT /*PRG# 0263*/ 1 FROM ORVEX_VEN.PORTO WHERE SEQUENCIAL_PORTO = :PORTO",
                {{"PORTO", valor(t, "SEQUENCIAL_PORTO")}})) {
        forms::messageDlg(
            "ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor válido! Por favor "
            "verifique.",
            forms::MsgKind::warning, {forms::MsgButton::ok});
        // The sixth page is opened before its field is given the focus. The size test guards the
        // index, because pages()[5] needs at least six pages.
        if (form->PageControl1->pages().size() > 5) form->PageControl1->setActivePage(form->PageControl1->pages()[5]);
        foca({form->DBEdit14});
        throw db::Abort();
    }

    // Taxpayer registry: never refuses the post.
    if (inserindo || mudou(t, "CODIGO_CLIENTE") || mudou(t, "SEQUENCIAL_CATEGORIA_PEDIDO")) {
        // 'H' is the starting value, so an order whose category does not ask for the consultation,
        // or one saved without the detail form, is stored as 'H'.
        std::string situacao = "H";
        if (form && form->ativaConsultaSEFAZ(numero(categoria))) {
            // The one-letter answer is turned into a string for the comparisons below. The company
            // comes from the combo, not from the order's row.
            situacao = std::string(1, ConsultaSituacaoSefazCliente(numero(cliente), numero(ComboEmpresa->keyValue())));
            form->txtSituacaoConsultaSefaz->setCaption(situacao == "H"   ? "HABILITADO"
                                                       : situacao == "B" ? "NÃO HABILITADO - VENDA BLOQUEADA!"
                                                       : situacao == "F" ? "HABILITADO PELO USUÁRIO"
                                                                         : "Não foi possível consultar...");
            // The button is offered only after 'N', when no answer was obtained. 'B' leaves it
            // disabled, although the order itself is still saved with that letter.
            form->btnHabilitaPedido->setEnabled(situacao == "N");
        }
        t.fieldByName("SITUACAO_SINTEGRA").setAsString(situacao);
    }

    // Gets the row before ORIGEM is tested just below, so a value it writes there already counts
    // for the team check.
    MarcaOrigemRefaturamento(t);

    // Sales team of a re-invoicing order.
    if (vFiltro_digitacao_pedido == "E" && texto(t, "ORIGEM") == "R" && nulo(t, "CODIGO_EQUIPE_VENDA"))
        recusa("Atenção! Informe a Equipe de Venda!", forms::MsgKind::warning);

    // Commercial agreement.
    if (inserindo || mudou(t, "CODIGO_EMPRESA") || mudou(t, "CODIGO_CLIENTE") || mudou(t, "CODIGO_REPRESENTANTE") ||
        mudou(t, "ID_ESPECIE_COBRANCA") || mudou(t, "SEQUENCIAL_CONDICAO_PAGAMENTO") ||
        mudou(t, "ID_SECAO_COMERCIAL")) {
        // The agreement is searched again only for a new order or when one of its six criteria
        // changed; otherwise the discounts stored in the row stay as they are. The query is closed
        // first so that reopening it uses the new values.
        db::Query& q = *Q_AcordoComercial;
        q.close();
        auto param = [&](const char* nome, const db::Value& v) {
            // The type is set before the value because a criterion may be null, and a null value
            // by itself does not tell the database which type to expect.
            q.paramByName(nome).setDataType(db::DataType::Float);
            q.paramByName(nome).setValue(v);
        };
        param("codigo_empresa", empresa);
        param("codigo_cliente", cliente);
        param("codigo_representante", representante);
        param("seq_especie_cobranca", valor(t, "ID_ESPECIE_COBRANCA"));
        // The payment condition's key was worked out again by the first half during this same
        // save, and the section in the next line was validated or cleared above. Moving this block
        // ahead of those steps would search with stale criteria.
        param("seq_condicao_pagamento", valor(t, "SEQUENCIAL_CONDICAO_PAGAMENTO"));
        param("id_secao_comercial", valor(t, "ID_SECAO_COMERCIAL"));
        q.open();
        // Only the first row is used. The statement sorts by REDE, so a direct condition, with 0,
        // wins over one offered through the head office, with 1. When nothing fits, both discount
        // fields are emptied and do not keep the previous agreement.
        t.fieldByName("CONDICAO_DESCONTO_VALOR")
            .setValue(q.isEmpty() ? db::Value{} : q.fieldByName("CONDICAO_DESCONTO_VALOR").value());
        t.fieldByName("CONDICAO_DESCONTO_ACRESCER")
            .setValue(q.isEmpty() ? db::Value{} : q.fieldByName("CONDICAO_DESCONTO_ACRESCER").value());
    }

    // Return invoice demanded by the category.
    if (form && nulo(t, "NOTA_DEVOLUCAO") && form->pnlNotaDevolucao->visible()) {
        forms::messageDlg(
            "Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor verifique!",
            forms::MsgKind::error, {forms::MsgButton::ok});
        // Puts the cursor in the field the message asks for before the post is abandoned.
        foca({form->DBNotaDevolucao});
        throw db::Abort();
    }

    // Sales sector of the region.
    if (numero(t, "SEQUENCIAL_REGIAO_VENDA") != 0 && t.findField("SEQUENCIAL_SETOR_VENDA"))
        t.fieldByName("SEQUENCIAL_SETOR_VENDA")
            .setValue(RetornaCampo("ORVEX_FIN.REGIAO_VENDA", "SEQUENCIAL_SETOR_VENDA", "SEQUENCIAL_REGIAO_VENDA", "",
                                   valor(t, "SEQUENCIAL_REGIAO_VENDA")));

    // Chain distribution switched off: its rows go with the save.
    {
        // A new order has no earlier state, so 0 stands in for the old value and nothing is
        // deleted. Only the change from 1 to 0 removes rows; 0 to 0 and 1 to 1 leave them alone.
        const double anterior = inserindo ? 0 : numero(t.fieldByName("DISTRIBUICAO_REDE").oldValue());
        if (numero(t, "DISTRIBUICAO_REDE") == 0 && anterior == 1) {
            db::Query q;
            q.setDatabaseName("Data_Base");
            // The distribution rows are tied to the items, not to the order, so they are reached
            // through a subquery on the order's items.
            q.sql().setText(
                "DELETE /*PRG# 0263*/ FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO IN"
                " (SELECT SEQUENCIAL_ITEM_PEDIDO FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO)");
            q.paramByName("PEDIDO").setDataType(db::DataType::Float);
            q.paramByName("PEDIDO").setValue(pedido);
            q.execSQL();
        }
    }

    // Delivery date required by the export layout.
    {
        // Only layouts 3 and 5 make the delivery date compulsory; with any other value an order
        // without a date goes on.
        const double layout = numero(valorParametro("LAYOUT_EXPORTACAO_DADOS"));
        if ((layout == 3 || layout == 5) && nulo(t, "DATA_ENTREGA")) {
            forms::messageDlg("É necessário informar a data de entrega!", forms::MsgKind::information,
                              {forms::MsgButton::ok});
            if (form) {
                // Ticks the box so that the user can fill in the date right away. The same box
                // makes MainTableAfterPost compare the date with the permitted limit.
                form->CheckBox1->setChecked(true);
                foca({form->AdrockDBDateTimeEdit1});
            }
            throw db::Abort();
        }
    }

    // Active customer and agent.
    if (numero(cliente) != 0 &&
        EntidadeAtiva(numero(RetornaCampo("ORVEX_FIN.CLIENTE", "ID_ENTIDADE", "CODIGO_CLIENTE", "", cliente))) == 0)
        recusa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
               forms::MsgKind::error);
    // Whether a party is active is recorded on its entity, so the representative's code is first
    // translated into the entity's key. The customer is tested only when its code is not 0, but
    // this test has no such exception.
    if (EntidadeAtiva(numero(
            RetornaCampo("ORVEX_FIN.REPRESENTANTE", "ID_ENTIDADE", "CODIGO_REPRESENTANTE", "", representante))) == 0)
        recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
               forms::MsgKind::error);

    // Freight charged to the customer.
    const double modalidade = numero(t, "CODIGO_MODALIDADE_FRETE");
    // Only modalities 0 and 3 may charge freight to the customer. With the charge set to 1,
    // modality 1 is refused and modality 3 passes; without the charge each modality is accepted.
    if (modalidade != 0 && modalidade != 3 && numero(t, "COBRAR_FRETE_VENDA") == 1)
        recusa("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ",
               forms::MsgKind::error);
}

// ---- After the post

db::DateTime TF_DigitacaoPedido::CalculaDataLimiteDiasUteis(int count, db::DateTime date) {
    // Moves forward one step per business day: each round adds one calendar day and lets the
    // database function for the order's company settle the resulting date, from which the next
    // round starts. A count of 3 makes three such calls, and a count of 0 gives the date back
    // unchanged.
    for (int i = 0; i < count; ++i) {
        auto q = abre("select orvex_fin.pkg_financeiro.vencimento_prorrogado(:codigo_empresa, :data) data from dual",
                      {{"codigo_empresa", valor(*MainTable, "CODIGO_EMPRESA")}, {"data", db::DateTime{date.days + 1}}});
        date = q->fieldByName("DATA").asDateTime();
    }
    return date;
}

// Runs once the row is written: the inherited handler first, then the locking of the price table
// controls and the check of the delivery date.
void TF_DigitacaoPedido::MainTableAfterPost() {
    TF_EntryGrid5::MainTableAfterPost();
    TF_DigitacaoPedidoDetalhe* form = F_DigitacaoPedidoDetalhe;
    if (!form) return;
    form->DBEdit5->setEnabled(false);
    Ativa_Desativa_Campo(*form->DBEdit5, 0);
    // ValidaCabecalhoPartes checks who owns the price table only while this button is enabled, so
    // the next save skips that check unless the button has been enabled again.
    form->B_TabelaPreco->setEnabled(false);
    db::Query& t = *MainTable;
    if (form->CheckBox1->checked()) {
        // This call must come before the read of TIPO_DIAS_MAXIMO_ENTREGA in the next line,
        // because valorParametro is what opens Q_Parametros when it is still closed.
        const int dias = int(numero(valorParametro("DIAS_MAXIMO_ENTREGA")));
        const bool uteis = texto(*Q_Parametros, "TIPO_DIAS_MAXIMO_ENTREGA") == "U";
        // A missing date becomes 0 and the time of day is cut off, so the comparison below works
        // on whole days.
        const double emissao =
            nulo(t, "DATA_EMISSAO") ? 0 : std::floor(t.fieldByName("DATA_EMISSAO").asDateTime().days);
        const double entrega =
            nulo(t, "DATA_ENTREGA") ? 0 : std::floor(t.fieldByName("DATA_ENTREGA").asDateTime().days);
        // "U" counts business days through the company's calendar function; any other value adds
        // calendar days. With emission on day 45000 and a maximum of 10 days, the limit is 45010.
        const double limite =
            uteis ? std::floor(CalculaDataLimiteDiasUteis(dias, db::DateTime{emissao}).days) : emissao + dias;
        // The delivery must lie between the emission and the limit, both included. In that example
        // 45000 and 45010 pass, while 44999 and 45011 are refused. An empty delivery date counts
        // as 0 and so falls before the emission.
        if (entrega > limite || emissao > entrega)
            recusa("Data de Entrega ultrapassou o limite permitido de " + std::to_string(dias) + " dias" +
                       (uteis ? " úteis" : "") +
                       "! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!",
                   forms::MsgKind::error);
    } else {
        // Without the delivery box ticked there is no limit to check, and the focus goes back to
        // the header, with the representative's field as the first candidate.
        foca({form->DBEdit1, form->dbEquipeVenda, form->Panel_AgenteCliente, form->PageControl1});
    }
}
