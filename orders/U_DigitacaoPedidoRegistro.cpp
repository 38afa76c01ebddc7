// The order list's header record: how an order is inserted, changed and
// deleted, its observations, the defaults and number of a new order, the
// alerts shown when an order is started, and the opening of the order form
// for a new, an altered or a consulted order.
#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"

#include <cmath>
#include <regex>
#include <stdexcept>

namespace {

// A null discount, freight value or REENTREGA is stored as 0 and a null customer order as 'S/N'.
// NUMERO_PEDIDO, CODIGO_EMPRESA, SITUACAO, ORIGEM and FECHADO are written here and not in
// kUpdatePedido, so a later edit of the header cannot change them through that statement. A new
// column that must survive both paths has to go into both texts.
const char* kInsertPedido =
    "INSERT /*PRG# 0263*/ INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
    " SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE, CODIGO_ENTIDADE_CLIENTE, SEQUENCIAL_TABELA_PRECO,"
    " SEQUENCIAL_CONDICAO_PAGAMENTO,"
    " CODIGO_REPRESENTANTE, DATA_CHEGADA, DESCONTO_PROMOCIONAL, DESCONTO_CONCEDIDO, DESCONTO_DUPLICATA,"
    " DESCONTO_ESPECIAL, PEDIDO_CLIENTE, USUARIO_DIGITACAO, FORMA_PEDIDO, ID_ESPECIE_COBRANCA, SITUACAO, MERCADO,"
    " ORDEM_CARREGAMENTO, SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO, DATA_ENTREGA, TIPO_FRETE,"
    " SEQUENCIAL_LOCAL_ENTREGA, ID_SECAO_COMERCIAL, PEDIDO_PLATAFORMA, ID_EQUIPE_VENDA, VALOR_FRETE,"
    " SITUACAO_SINTEGRA, SEQUENCIAL_PORTO, CODIGO_CLIENTE_REMESSA, ORIGEM, CONDICAO_DESCONTO_VALOR,"
    " CONDICAO_DESCONTO_ACRESCER, DATA_EMBARQUE, NUMERO_RESERVADO_NOTA, NOTA_DEVOLUCAO, OBS_CONT,"
    " SERIE_RESERVADO_NOTA, QUANTIDADE_PREVISTA, FECHADO, DISTRIBUICAO_REDE, CODIGO_MODALIDADE_FRETE,"
    " COBRAR_FRETE_VENDA, REENTREGA)"
    " VALUES (:SEQUENCIAL_PEDIDO, :NUMERO_PEDIDO, :CODIGO_EMPRESA, :DATA_EMISSAO, :SEQUENCIAL_CATEGORIA_PEDIDO,"
    " :CODIGO_CLIENTE, :CODIGO_ENTIDADE_CLIENTE, :SEQUENCIAL_TABELA_PRECO, :SEQUENCIAL_CONDICAO_PAGAMENTO, "
    ":CODIGO_REPRESENTANTE,"
    " :DATA_CHEGADA, NVL(:DESCONTO_PROMOCIONAL, 0), NVL(:DESCONTO_CONCEDIDO, 0), NVL(:DESCONTO_DUPLICATA, 0),"
    " NVL(:DESCONTO_ESPECIAL, 0), NVL(:PEDIDO_CLIENTE, 'S/N'), :USUARIO_DIGITACAO, :FORMA_PEDIDO,"
    " :ID_ESPECIE_COBRANCA, :SITUACAO, :MERCADO, :ORDEM_CARREGAMENTO, :SEQUENCIAL_REGIAO_VENDA,"
    " :DATA_CANCELAMENTO, :DATA_ENTREGA, :TIPO_FRETE, :SEQUENCIAL_LOCAL_ENTREGA, :ID_SECAO_COMERCIAL,"
    " :PEDIDO_PLATAFORMA, :ID_EQUIPE_VENDA, NVL(:VALOR_FRETE, 0), :SITUACAO_SINTEGRA, :SEQUENCIAL_PORTO,"
    " :CODIGO_CLIENTE_REMESSA, :ORIGEM, :CONDICAO_DESCONTO_VALOR, :CONDICAO_DESCONTO_ACRESCER, :DATA_EMBARQUE,"
    " :NUMERO_RESERVADO_NOTA, :NOTA_DEVOLUCAO, :OBS_CONT, :SERIE_RESERVADO_NOTA, :QUANTIDADE_PREVISTA, :FECHADO,"
    " :DISTRIBUICAO_REDE, :CODIGO_MODALIDADE_FRETE, :COBRAR_FRETE_VENDA, NVL(:REENTREGA, 0))";

// The row is found by OLD_SEQUENCIAL_PEDIDO and the key is not among the columns set, so an edit
// cannot move an order to another key. COMISSAO, SEQUENCIAL_COTA, SEQUENCIAL_REDESPACHO,
// PREFERENCIA_FATURAMENTO and the two CODIGO_NATUREZA columns are written only here, not by the
// insert. A null MERCADO falls back to 'I', the same value a new order starts with.
const char* kUpdatePedido =
    "UPDATE /*PRG# 0263*/ ORVEX_VEN.PEDIDO SET DATA_EMISSAO = :DATA_EMISSAO,"
    " SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_CLIENTE = :CODIGO_CLIENTE,"
    " CODIGO_ENTIDADE_CLIENTE = :CODIGO_ENTIDADE_CLIENTE,"
    " SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO ="
    " :SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, COMISSAO = NVL(:COMISSAO, 0),"
    " DATA_CHEGADA = :DATA_CHEGADA, SEQUENCIAL_COTA = :SEQUENCIAL_COTA, SEQUENCIAL_REDESPACHO ="
    " :SEQUENCIAL_REDESPACHO, DESCONTO_PROMOCIONAL = NVL(:DESCONTO_PROMOCIONAL, 0), DESCONTO_CONCEDIDO ="
    " NVL(:DESCONTO_CONCEDIDO, 0), DESCONTO_DUPLICATA = NVL(:DESCONTO_DUPLICATA, 0), DESCONTO_ESPECIAL ="
    " NVL(:DESCONTO_ESPECIAL, 0), PEDIDO_CLIENTE = NVL(:PEDIDO_CLIENTE, 'S/N'), PREFERENCIA_FATURAMENTO ="
    " :PREFERENCIA_FATURAMENTO, MERCADO = NVL(:MERCADO, 'I'), VALOR_FRETE = :VALOR_FRETE, CODIGO_NATUREZA_OPERACAO ="
    " :CODIGO_NATUREZA_OPERACAO, CODIGO_NATUREZA_REMESSA = :CODIGO_NATUREZA_REMESSA, USUARIO_DIGITACAO ="
    " :USUARIO_DIGITACAO, FORMA_PEDIDO = :FORMA_PEDIDO, ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA,"
    " SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA, DATA_CANCELAMENTO = :DATA_CANCELAMENTO, DATA_ENTREGA ="
    " :DATA_ENTREGA, TIPO_FRETE = :TIPO_FRETE, SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA,"
    " ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL, ORDEM_CARREGAMENTO = :ORDEM_CARREGAMENTO, PEDIDO_PLATAFORMA ="
    " NVL(:PEDIDO_PLATAFORMA, 0), ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA, SITUACAO_SINTEGRA = :SITUACAO_SINTEGRA,"
    " SEQUENCIAL_PORTO = :SEQUENCIAL_PORTO, CODIGO_CLIENTE_REMESSA = :CODIGO_CLIENTE_REMESSA,"
    " CONDICAO_DESCONTO_VALOR = :CONDICAO_DESCONTO_VALOR, CONDICAO_DESCONTO_ACRESCER = :CONDICAO_DESCONTO_ACRESCER,"
    " DATA_EMBARQUE = :DATA_EMBARQUE, SERIE_RESERVADO_NOTA = :SERIE_RESERVADO_NOTA, NOTA_DEVOLUCAO ="
    " :NOTA_DEVOLUCAO, OBS_CONT = :OBS_CONT, NUMERO_RESERVADO_NOTA = :NUMERO_RESERVADO_NOTA, QUANTIDADE_PREVISTA ="
    " :QUANTIDADE_PREVISTA, DISTRIBUICAO_REDE = :DISTRIBUICAO_REDE, CODIGO_MODALIDADE_FRETE ="
    " :CODIGO_MODALIDADE_FRETE, COBRAR_FRETE_VENDA = :COBRAR_FRETE_VENDA, REENTREGA = NVL(:REENTREGA, 0)"
    " WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO";

// The second SELECT yields one row of blanks carrying the requested key while the order is not yet
// in the table, so the observations of an unsaved order still have a record to edit. Once the
// order exists, NOT EXISTS empties that branch and only the stored row comes back.
const char* kObservacoes =
    "SELECT /*PRG# 0263*/ OBSERVACAO, OBSERVACAO_NOTA, OBSERVACAO_CORPO_NOTA, OBSERVACAO_CERTIFICADO,"
    " OBSERVACAO_FRETE, OBSERVACAO_PEDIDO, OBSERVACAO_NOTA_REMESSA, SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO"
    " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
    " UNION ALL"
    " SELECT ' ', ' ', ' ', ' ', ' ', ' ', ' ', :SEQUENCIAL_PEDIDO FROM DUAL"
    " WHERE NOT EXISTS (SELECT 1 FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// This touches the seven observation columns and nothing else of the header. It is an UPDATE even
// for a new order, so it finds a row only after the order itself has been inserted.
const char* kAlteraObservacoes =
    "UPDATE /*PRG# 0263*/ ORVEX_VEN.PEDIDO SET OBSERVACAO = :OBSERVACAO, OBSERVACAO_NOTA = :OBSERVACAO_NOTA,"
    " OBSERVACAO_CORPO_NOTA = :OBSERVACAO_CORPO_NOTA, OBSERVACAO_CERTIFICADO = :OBSERVACAO_CERTIFICADO,"
    " OBSERVACAO_FRETE = :OBSERVACAO_FRETE, OBSERVACAO_PEDIDO = :OBSERVACAO_PEDIDO, OBSERVACAO_NOTA_REMESSA ="
    " :OBSERVACAO_NOTA_REMESSA WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO";

// The user's open orders of the company that are not on a load: the order
// is the user's when its agent is the user's own employee entity.
const char* kPedidosDoUsuario =
    " FROM ORVEX_RH.FUNCIONARIO F"
    " JOIN ORVEX_FIN.REPRESENTANTE R ON R.ID_ENTIDADE = F.ID_ENTIDADE"
    " JOIN ORVEX_VEN.PEDIDO P ON P.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE"
    " WHERE F.USERNAME = USER AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO IN ('E', 'A')"
    " AND P.SEQUENCIAL_ROMANEIO IS NULL";

// Null reads as 0, so a company combo with nothing chosen gives company 0 instead of an error.
double numero(const db::Value& v) { return db::toFloatOrZero(v); }

// Sets the database and the text but does not open or run the query; callers bind the parameters
// afterwards.
void consulta(db::Query& q, const std::string& sql) {
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
}

// The search text of the sales region as a whole number; anything else is
// refused with a message naming the field.
std::int64_t regiaoInteira(const std::string& texto) {
    // An optional sign and 1 to 18 digits: "12" and "-3" pass, while "", "1,5" and " 12" are
    // refused.
    static const std::regex inteiro("[+-]?[0-9]{1,18}");
    if (!std::regex_match(texto, inteiro))
        throw std::invalid_argument("O texto de pesquisa \"" + texto +
                                    "\" não é um número inteiro válido para o campo \"Região de Venda\".");
    // This cannot overflow, since the largest accepted text, eighteen nines, is below the 64-bit
    // limit of about 9.22e18.
    return std::stoll(texto);
}

// A closed or empty query, a missing column and a null value all give 0. The alerts compare the
// result with 1, so a setting that cannot be read counts as switched off.
double parametro(db::Query& q, const char* campo) {
    if (!q.active() || q.isEmpty()) return 0;
    db::Field* f = q.findField(campo);
    return f ? numero(f->value()) : 0;
}

}  // namespace

// Gives MainTable its three write statements, builds the cached observations query and ties the
// dataset events to the methods below. The event handlers capture this window, so they may run
// only while it exists.
void TF_DigitacaoPedido::montaRegistro() {
    UPD_MainTable->insertSql().setText(kInsertPedido);
    UPD_MainTable->modifySql().setText(kUpdatePedido);
    UPD_MainTable->deleteSql().setText(
        "DELETE /*PRG# 0263*/ FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
    Q_Observacoes = std::make_unique<db::Query>("Q_Observacoes");
    Q_Observacoes->setDatabaseName("Data_Base");
    Q_Observacoes->sql().setText(kObservacoes);
    Q_Observacoes->paramByName("SEQUENCIAL_PEDIDO").setDataType(db::DataType::Float);
    // With cached updates a post stays in memory; Q_ObservacoesAfterPost is what sends it to the
    // database.
    Q_Observacoes->setCachedUpdates(true);
    UPD_Observacoes = std::make_unique<db::UpdateSql>();
    UPD_Observacoes->modifySql().setText(kAlteraObservacoes);
    // The query gets a plain pointer; the window's UPD_Observacoes member owns the object and has
    // to outlive its use by the query.
    Q_Observacoes->setUpdateObject(UPD_Observacoes.get());
    DS_Observacoes = std::make_unique<db::DataSource>(Q_Observacoes.get());
    Q_Observacoes->afterPost = [this](db::Dataset&) { Q_ObservacoesAfterPost(); };
    MainTable->afterInsert = [this](db::Dataset&) { MainTableAfterInsert(); };
    MainTable->onNewRecord = [this](db::Dataset&) { MainTableNewRecord(); };
    MainTable->afterCancel = [this](db::Dataset&) { MainTableAfterCancel(); };
    MainTable->beforeDelete = [this](db::Dataset&) { MainTableBeforeDelete(); };
    montaValidacao();
}

// Takes the order sequence from the company's parameters, or the general one when the parameter is
// null or blank. A sequence name cannot be a bind variable, so the text must have the form
// owner.name, each part a letter followed by at most 29 letters, digits, _, $ or #.
// "ORVEX_VEN.SQ_PEDIDO_2" passes; "SQ_PEDIDO", with no owner, throws.
std::string TF_DigitacaoPedido::SequenciaPedido() {
    const db::Value sq =
        RetornaCampo("ORVEX_VEN.PARAMETROS", "SQ_PEDIDO", "CODIGO_EMPRESA", "", numero(ComboEmpresa->keyValue()));
    const std::string nome = db::isNull(sq) ? std::string() : db::trimmed(db::toText(sq));
    if (nome.empty()) return "Orvex_Ven.SQ_Pedido";
    static const std::regex qualificado("[A-Za-z][A-Za-z0-9_$#]{0,29}\\.[A-Za-z][A-Za-z0-9_$#]{0,29}");
    if (!std::regex_match(nome, qualificado))
        throw std::runtime_error("Nome de sequência de pedidos inválido nos parâmetros da empresa: \"" + nome + "\"");
    return nome;
}

// Fills the defaults of a new order as soon as the dataset enters insert. It can throw on a bad
// region or sequence name, which is why B_NovoClick tries both before it starts the insert.
void TF_DigitacaoPedido::MainTableAfterInsert() {
    db::Query& t = *MainTable;
    digitacao_pedido::vIndiceDolar = 0;
    const std::string sequencia = SequenciaPedido();
    vExibirQtdeNegociadaMixProduto = false;
    vQtdeNegociadaPorItem = false;
    // The sequence moves on here, not at the save, so an order that is cancelled leaves a gap in
    // the numbering. The same value becomes both the key and NUMERO_PEDIDO.
    const double pedido = RetornaProximoValorSequencia(sequencia);
    t.fieldByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    const double empresa = numero(ComboEmpresa->keyValue());
    t.fieldByName("CODIGO_EMPRESA").setAsFloat(empresa);
    t.fieldByName("USUARIO_DIGITACAO").setAsString(RetornaUsuario());
    t.fieldByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(double(regiaoInteira(RegVenda())));
    const std::string equipe = EqpVenda();
    // The team is filled in only when the list is filtered by team ("E") and a team other than "0"
    // was given. The code comes from the filter and its internal ID is looked up from it.
    if (vFiltro_digitacao_pedido == "E" && !equipe.empty() && equipe != "0") {
        t.fieldByName("CODIGO_EQUIPE_VENDA").setAsString(equipe);
        t.fieldByName("ID_EQUIPE_VENDA")
            .setValue(RetornaCampo("ORVEX_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA", "", equipe));
    }
    t.fieldByName("MERCADO").setAsString("I");
    t.fieldByName("SITUACAO").setAsString("A");
    const db::DateTime agora = RetornaDataServidor();
    // Whole days are the date and the fraction is the time, so floor leaves midnight. CRIACAO
    // below is built from the untruncated value.
    const db::DateTime hoje{std::floor(agora.days)};
    t.fieldByName("DATA_CHEGADA").setAsDateTime(hoje);
    t.fieldByName("CRIACAO").setAsString(db::toText(agora));
    const db::DateTime data{std::floor(Data->date().days)};
    // The issue date is the later of the screen's date and the server's today. With the server on
    // the 12th, a screen date of the 10th gives the 12th, and one of the 15th stays the 15th.
    t.fieldByName("DATA_EMISSAO").setAsDateTime(data.days > hoje.days ? data : hoje);
    t.fieldByName("NUMERO_PEDIDO").setAsString(db::toText(pedido));
    t.fieldByName("ORDEM_CARREGAMENTO").setAsFloat(0);
    t.fieldByName("TIPO_FRETE").setAsString("C");
    for (const char* campo : {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
                              "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO"})
        t.fieldByName(campo).setAsFloat(0);
    t.fieldByName("SITUACAO_PED").setAsString("Incompleto");
    // Null when the company query is closed or has no row, which leaves the modality unset.
    t.fieldByName("CODIGO_MODALIDADE_FRETE")
        .setValue(Q_Empresa->active() && !Q_Empresa->isEmpty()
                      ? Q_Empresa->fieldByName("CODIGO_MODALIDADE_FRETE").value()
                      : db::Value{});
    t.fieldByName("COBRAR_FRETE_VENDA").setAsFloat(0);
    t.fieldByName("REENTREGA").setAsFloat(0);
    t.fieldByName("DESCRICAO_CARTAO_SITUACAO").setAsString("Aguardando geração do link.");
    // An order started from "BO" takes its customer from CODIGO_CLIENTE_REFATURAMENTO, provided
    // one was set.
    if (origem == "BO" && CODIGO_CLIENTE_REFATURAMENTO > 0)
        t.fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(CODIGO_CLIENTE_REFATURAMENTO);
    MarcaOrigemRefaturamento(t);
    // The occurrence row goes with the order's save, so an order given up
    // before it is saved leaves none.
    ocorrenciaPendente_ = v_controla_numeracao_pedido == 1 ? db::Value(pedido) : db::Value{};
    // The alerts come last because each waits for the user to answer a message; by then the
    // defaults are already in the record.
    verificaPedidoPedentes();
    verificaPedidoEntregaFutura();
}

// The pointer is null when a record is inserted with no order form open.
void TF_DigitacaoPedido::MainTableNewRecord() {
    if (F_DigitacaoPedidoDetalhe) F_DigitacaoPedidoDetalhe->DBEdit1->setEnabled(true);
}

// Drops the pending occurrence, so a later GravaOcorrenciaPedido writes nothing for the abandoned
// order. Observations still being edited are given up with it.
void TF_DigitacaoPedido::MainTableAfterCancel() {
    ocorrenciaPendente_ = db::Value{};
    if (Q_Observacoes->active() && Q_Observacoes->editing()) Q_Observacoes->cancel();
}

void TF_DigitacaoPedido::Q_ObservacoesAfterPost() {
    // Apply goes before commit: if the write throws, commitUpdates is not reached and the edit is
    // still in the cache.
    Q_Observacoes->applyUpdates();
    Q_Observacoes->commitUpdates();
}

// Writes the occurrence row prepared by MainTableAfterInsert. With nothing pending it does
// nothing, so calling it on each save still gives one row per new order.
void TF_DigitacaoPedido::GravaOcorrenciaPedido() {
    if (db::isNull(ocorrenciaPendente_)) return;
    db::Query q;
    consulta(
        q,
        "INSERT /*PRG# 0263*/ INTO ORVEX_VEN.OCORRENCIA_PEDIDO (ID_OCORRENCIA_PEDIDO, SEQUENCIAL_PEDIDO,"
        " CODIGO_EMPRESA, DATA_ULT_ALTERACAO, STATUS_PEDIDO, USUARIO_ULT_ALT_PEDIDO, STATUS_FATURAMENTO, DATA_PEDIDO)"
        " VALUES (ORVEX_VEN.SQ_OCORRENCIA_PEDIDO.NEXTVAL, :SEQUENCIAL_PEDIDO, :CODIGO_EMPRESA, SYSDATE, 0, :USUARIO,"
        " 0, SYSDATE)");
    q.paramByName("SEQUENCIAL_PEDIDO").setValue(ocorrenciaPendente_);
    q.paramByName("CODIGO_EMPRESA").setAsFloat(numero(ComboEmpresa->keyValue()));
    q.paramByName("USUARIO").setAsString(RetornaUsuario());
    q.execSQL();
    // Cleared only after the insert has run; if execSQL throws, the order number stays pending and
    // the next call tries again.
    ocorrenciaPendente_ = db::Value{};
}

// Warns about the user's open orders issued before today, when the company's parameter asks for
// it. It only informs: nothing is returned and the new order goes on either way.
void TF_DigitacaoPedido::verificaPedidoPedentes() {
    if (!Q_Parametros->active()) Q_Parametros->open();
    if (parametro(*Q_Parametros, "EMITIR_ALERTA_PEDIDO_PENDENTE") != 1) return;
    db::Query q;
    // DIAS is the days left before cancellation: delivery date, or issue date if that is null,
    // plus the allowed days, minus today, never below 0. The allowed days come from the agent's
    // exception, else from the company, else 0. Delivery on the 10th with 5 days allowed gives 3
    // on the 12th and 0 on the 20th.
    consulta(
        q, std::string("SELECT /*PRG# 0263*/ GREATEST(TRUNC(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO)) + NVL((SELECT"
                       " EX.DIAS_CANCELAMENTO FROM ORVEX_VEN.PARAMETROS_EXCECAO_AGENTE_CAN EX WHERE EX.CODIGO_EMPRESA ="
                       " P.CODIGO_EMPRESA AND EX.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE), NVL((SELECT"
                       " PAR.DIAS_CANCELAMENTO_PEDIDO FROM ORVEX_VEN.PARAMETROS PAR WHERE PAR.CODIGO_EMPRESA ="
                       " P.CODIGO_EMPRESA), 0)) - TRUNC(SYSDATE), 0) DIAS") +
               kPedidosDoUsuario + " AND P.DATA_EMISSAO < TRUNC(SYSDATE) ORDER BY 1");
    q.paramByName("CODIGO_EMPRESA").setAsFloat(numero(ComboEmpresa->keyValue()));
    q.open();
    if (q.isEmpty()) return;
    std::string texto =
        "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
    // The rows are sorted by DIAS, so the current one is the order closest to cancellation and its
    // figure is the one shown.
    if (parametro(*Q_Parametros, "CANCELAR_AUT_PEDIDOS") == 1)
        texto += " Não havendo atualizações o pedido será cancelado em " + q.fieldByName("DIAS").asString() + " dias!";
    forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok});
}

// Warns about the user's open orders created before today and due after today. Only the existence
// of a row matters, and orders with no delivery date do not match the comparison.
void TF_DigitacaoPedido::verificaPedidoEntregaFutura() {
    if (!Q_Parametros->active()) Q_Parametros->open();
    if (parametro(*Q_Parametros, "EMITIR_ALERT_PEDIDO_DT_FUTURA") != 1) return;
    db::Query q;
    consulta(q, std::string("SELECT /*PRG# 0263*/ 1") + kPedidosDoUsuario +
                    " AND TRUNC(P.DATA_CRIACAO) < TRUNC(SYSDATE) AND TRUNC(P.DATA_ENTREGA) > TRUNC(SYSDATE)");
    q.paramByName("CODIGO_EMPRESA").setAsFloat(numero(ComboEmpresa->keyValue()));
    q.open();
    if (q.isEmpty()) return;
    forms::messageDlg(
        "Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, verifique os pedidos para "
        "evitar futuros problemas!",
        forms::MsgKind::warning, {forms::MsgButton::ok});
}

// Marks the record "R" only when the window was opened from "BO"; otherwise ORIGEM keeps what it
// had.
void TF_DigitacaoPedido::MarcaOrigemRefaturamento(db::Dataset& dataset) {
    if (origem == "BO") dataset.fieldByName("ORIGEM").setAsString("R");
}

// The flag is a variable of the digitacao_pedido namespace, not of this window, so code outside
// the window sees the change too.
void TF_DigitacaoPedido::visualizaPedido(bool ativa) { digitacao_pedido::vSomenteVisualizacao = ativa; }

void TF_DigitacaoPedido::Registra_Log_Orvex(std::string& log, const std::string& action, const std::string& form) {
    const db::Value ativa = RetornaConfiguracao("ativa_log_auditoria");
    if (db::isNull(ativa) || numero(ativa) != 0) return;
    try {
        db::Query q;
        consulta(q,
                 "INSERT INTO ORVEX.LOG_ORVEX (USUARIO, DATA, FORM, ACTION, OBSERVACAO) VALUES (USER, SYSDATE, :FORM,"
                 " :ACTION, :OBSERVACAO)");
        q.paramByName("FORM").setAsString(form);
        q.paramByName("ACTION").setAsString(action);
        q.paramByName("OBSERVACAO").setAsString(log);
        q.execSQL();
    } catch (const std::exception&) {
        // the audit row is best effort: a failure never stops the user's work
    }
    // Reached after a failed insert as well, so a text that could not be stored is not carried
    // into the next entry.
    log.clear();
}

// ---- Opening the order form

void TF_DigitacaoPedido::atualizaELocaliza(const db::Value& pedido) {
    // The flag is up only while the search runs, marking it as a reload after the order form. The
    // scope guard lowers it even if the search throws.
    ChamadaTelaDetalhe = true;
    {
        auto fim = core::onScopeExit([this] { ChamadaTelaDetalhe = false; });
        B_LocalizaClick(B_Localiza);
    }
    // The reload leaves the cursor wherever the search puts it, so the order is looked up again by
    // key. A null key skips this; B_AlteraClick passes one when the order no longer exists.
    if (!db::isNull(pedido) && MainTable->active()) MainTable->locate("SEQUENCIAL_PEDIDO", {pedido});
}

void TF_DigitacaoPedido::B_NovoClick(forms::Component*) {
    try {
        // The number is not used here. The call brings a bad region out as a warning before any
        // record is inserted, instead of as an exception inside MainTableAfterInsert.
        regiaoInteira(RegVenda());
    } catch (const std::invalid_argument& e) {
        forms::messageDlg(e.what(), forms::MsgKind::warning, {forms::MsgButton::ok});
        return;
    }
    // Called for its check alone: an invalid sequence name throws here, with no form created and
    // no insert begun.
    SequenciaPedido();
    auto* form = forms::Form::create<TF_DigitacaoPedidoDetalhe>(this, *this);
    auto libera = core::onScopeExit([form] { delete form; });
    // Set before the insert starts, because MainTableNewRecord reaches the form through this
    // pointer.
    F_DigitacaoPedidoDetalhe = form;
    novo = true;
    altera = false;
    form->realiza_consulta = 1;
    form->btnHabilitaPedido->setEnabled(false);
    try {
        form->NovoRegistro(*MainTable);
    } catch (...) {
        // A new order that could not be set up is not left half inserted.
        if (MainTable->state() == db::DatasetState::Insert) MainTable->cancel();
        throw;
    }
    // The key is read before the reload, which runs the search again and may move the cursor. It
    // is null when the list has no current record.
    const db::Value pedido = MainTable->active() && !MainTable->isEmpty()
                                 ? MainTable->fieldByName("SEQUENCIAL_PEDIDO").value()
                                 : db::Value{};
    atualizaELocaliza(pedido);
}

void TF_DigitacaoPedido::B_AlteraClick(forms::Component*) {
    if (!MainTable->active() || MainTable->isEmpty()) return;
    // Must come before the direito checks below, which read the permission row from
    // Q_VerificaPermissao.
    BuscaPermissaoUsuario();
    const db::Value pedido = MainTable->fieldByName("SEQUENCIAL_PEDIDO").value();
    // The list may be out of date, so the table itself is asked whether the order still exists
    // before a form is opened on it.
    db::Query existe;
    consulta(existe, "SELECT /*PRG# 0263*/ 1 FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO");
    existe.paramByName("PEDIDO").setValue(pedido);
    existe.open();
    if (existe.isEmpty()) {
        forms::messageDlg("O pedido " + MainTable->fieldByName("NUMERO_PEDIDO").asString() +
                              " foi excluído por outro usuário. A lista será atualizada.",
                          forms::MsgKind::warning, {forms::MsgButton::ok});
        atualizaELocaliza(db::Value{});
        return;
    }
    auto* form = forms::Form::create<TF_DigitacaoPedidoDetalhe>(this, *this);
    auto libera = core::onScopeExit([form] { delete form; });
    F_DigitacaoPedidoDetalhe = form;
    form->realiza_consulta = 1;
    form->btnHabilitaPedido->setEnabled(false);
    // No permission row means no right, the same as a column with any value but 1.
    auto direito = [this](const char* coluna) {
        return !Q_VerificaPermissao->isEmpty() && Q_VerificaPermissao->fieldByName(coluna).asInteger() == 1;
    };
    // The shipped and approved checks apply only to a list opened as "CA"; other origins go
    // straight to AlteraRegistro.
    if (origem == "CA") {
        // Either sign is enough: the condition text or a shipping mode above 0. A null mode counts
        // as 0.
        const bool expedido = MainTable->fieldByName("CONDICAO_PEDIDO").asString() == "EXPEDIDO" ||
                              numero(MainTable->fieldByName("MODO_EMBARQUE").value()) > 0;
        const bool aprovado = MainTable->fieldByName("CATG_NECESSITA_APROVACAO").asString() == "S" &&
                              MainTable->fieldByName("SITUACAO").asString() == "A" &&
                              MainTable->fieldByName("SITUACAO_PED").asString() == "Aprovado";
        const char* recusa = nullptr;
        // Shipped is tested first and excludes the approved test. For an order that is both,
        // ALTERAR_PEDIDOS alone decides and ALTERA_PEDIDO_APROVADO is not asked.
        if (expedido && !direito("ALTERAR_PEDIDOS"))
            recusa =
                "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do "
                "funcionário!";
        else if (!expedido && aprovado && !direito("ALTERA_PEDIDO_APROVADO"))
            recusa =
                "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do "
                "funcionário!";
        if (recusa) {
            forms::messageDlg(recusa, forms::MsgKind::warning, {forms::MsgButton::ok});
            atualizaELocaliza(pedido);
            B_Altera->setEnabled(false);
            return;
        }
    }
    form->AlteraRegistro(*MainTable);
    atualizaELocaliza(pedido);
}

void ConsultaPedidoRomaneio(forms::Component* owner, double empresa, double pedido, db::DateTime emissao,
                            double regiaoVenda) {
    // This list window is never shown. It is created for its MainTable, which is narrowed to one
    // order and lent to the order form.
    auto* lista = forms::Form::create<TF_DigitacaoPedido>(owner);
    auto libera = core::onScopeExit([lista] { delete lista; });
    F_DigitacaoPedido = lista;
    lista->origem = "CO";
    db::Query& t = *lista->MainTable;
    t.close();
    // Both markers are replaced before the parameters are bound, because the inserted conditions
    // use :DATA and :SEQUENCIAL_PEDIDO.
    SubstituiTextoSQL(t, "/*FILTRO_DATA*/", " AND PEDIDO.DATA_EMISSAO = :DATA ");
    SubstituiTextoSQL(t, "/*FILTRO_PEDIDO*/", " AND PEDIDO.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ");
    // Cut to midnight, since the filter compares the issue date for equality; a time of day left
    // in the argument would find nothing.
    const db::DateTime dia{std::floor(emissao.days)};
    t.paramByName("SOMENTE_AGUARDANDO_LIBERACAO").setAsFloat(0);
    t.paramByName("REGIAO_VENDA").setAsFloat(regiaoVenda);
    t.paramByName("CODIGO_EQUIPE_VENDA").setAsFloat(0);
    t.paramByName("CONSULTA").setAsFloat(1);
    t.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
    t.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    t.paramByName("DATA").setAsDate(dia);
    t.paramByName("DATA_FINAL").setAsDate(dia);
    t.open();
    // The guard above still frees the list window when this throws.
    if (t.isEmpty()) throw std::runtime_error("Pedido " + db::toText(pedido) + " não encontrado!");
    auto* form = forms::Form::create<TF_DigitacaoPedidoDetalhe>(owner, *lista);
    auto liberaForm = core::onScopeExit([form] { delete form; });
    F_DigitacaoPedidoDetalhe = form;
    // The form works on the list's own query, so the list must outlive it. The guards run in
    // reverse order: the edit is cancelled, the form deleted, then the list.
    form->MainTable = &t;
    t.edit();
    // Whatever is still being edited when the form closes, normally or by an exception, is
    // discarded and not posted.
    auto cancela = core::onScopeExit([&t] {
        if (t.editing()) t.cancel();
    });
    form->showModal();
}
