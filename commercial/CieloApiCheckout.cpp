/*
 * Manages the Cielo Checkout payment link and card transaction of an order, and records each
 * outcome in Oracle. Each public call describes its request in an Operacao and hands it to
 * executa, which loads the order, checks the rules of that operation, renews the access token if
 * it has run out, sends the request and passes the reply to one of the ProcessaRetorno methods.
 * Those read and check the whole reply before they open a transaction, so the order's update and
 * its history row are stored together or not at all. Within executa, failures become the returned
 * text, and "OK" means success. The queries TPedido and TDadosAPI belong to the object and are
 * reopened by each run, so one object handles one operation at a time.
 */
#include "commercial/CieloApiCheckout.h"

#include "platform/db/Convert.h"
#include "platform/oracle/NumberFormat.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

const char* const kRetornoVazio = "Retorno da API vazio. Por favor verifique.";
// 360 hours are 15 days: the validity given to an authorization when the reply states no end of
// its own.
constexpr double kHorasVigencia = 360;

// Weight of an item; `pesagemSoEmbalagemL`: the weighed quantity counts only
// for dispatched items packed "L" (the item line of the description).
std::string pesoItem(bool pesagemSoEmbalagemL) {
    const std::string expedido =
        pesagemSoEmbalagemL ? "I.EXPEDIDO = 1 AND I.EMBALAGEM = 'L'" : std::string("I.EXPEDIDO = 1");
    return "CASE WHEN " + expedido +
           " THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_PESO END "
           "WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE * NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0)) "
           "ELSE I.QUANTIDADE END";
}

// The quantity that the unit price is multiplied by. CASE takes the first match, so the narrow
// conditions come first: units priced by KG, then other units, then whatever else was dispatched.
// Ten dispatched units of a KG product with no weighing and an average of 1.2 count as 12; if the
// product is not in KG, the dispatched count is used, or the ordered one when that is null or
// zero.
std::string quantidadeValor() {
    const std::string kg = "NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'";
    const std::string medio = "NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))";
    const std::string pesada = "CASE WHEN NVL(I.QUANTIDADE_PESO, 0) = 0 THEN I.QUANTIDADE ELSE I.QUANTIDADE_PESO END";
    return "CASE WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U' AND " + kg +
           " THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) = 0 THEN I.QUANTIDADE * " + medio +
           " ELSE I.QUANTIDADE_PESO END "
           "WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U' THEN CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) = 0 "
           "THEN I.QUANTIDADE ELSE I.QUANTIDADE_EXPEDIDO END "
           "WHEN I.EXPEDIDO = 1 THEN " +
           pesada + " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND " + kg + " THEN I.QUANTIDADE * " + medio +
           " ELSE I.QUANTIDADE END";
}

// An amount as a cents text: two decimals, no separators.
std::string centavos(const std::string& valor) {
    // Removing both signs makes the result independent of which one the session uses for decimals:
    // 1234.5 becomes 1,234.50 and then 123450, and 0.5 becomes 50. A value too large for the mask
    // comes back from Oracle as # signs.
    return "REPLACE(REPLACE(TO_CHAR(" + valor + ", 'fm999G999G999D00'), '.', ''), ',', '')";
}

std::string sqlPedido() {
    // The value on the newest history row of the order, whatever operation wrote it; 0 when there
    // is no row or the row has no value.
    const std::string enviado =
        "NVL((SELECT H.VALOR FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO H WHERE H.ID_HISTORICO_TRANSACAO_CARTAO = "
        "(SELECT MAX(H2.ID_HISTORICO_TRANSACAO_CARTAO) FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO H2 WHERE "
        "H2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)), 0)";
    // Sums the receivable titles linked to the order. Without titles it falls back to the value
    // sent, so the two amounts are then equal and the comparisons in executa find no difference.
    const std::string nota =
        "NVL((SELECT SUM(T.VALOR) FROM ORVEX_FIN.TITULO_RECEBER T JOIN ORVEX_FIN.RELACIONAMENTO_TITULO_RECEBER R ON "
        "R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER WHERE R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), " +
        enviado + ")";
    // One line per item: the name cut or padded to 20 characters, the weight, and the price times
    // quantity rounded to cents. The closing bar is what the clean-up of the joined text relies
    // on.
    const std::string linha = "RPAD(SUBSTR(PR.DESCRICAO, 1, 20), 20) || ' - ' || TO_CHAR(" + pesoItem(true) +
                              ", '9G999D000') || '(KG) - ' || TO_CHAR(ROUND(I.VALOR_UNITARIO * (" + quantidadeValor() +
                              "), 2), 'L999G999D00') || '|'";
    // LISTAGG puts a comma after each bar, and the outer REPLACE takes out just those "|," pairs,
    // so commas inside the numbers stay. The cut to 512 characters comes first, and the
    // replacement can only shorten the text further.
    const std::string descricao = "REPLACE(SUBSTR((SELECT LISTAGG(" + linha +
                                  ", ',') FROM ORVEX_VEN.ITEM_PEDIDO I LEFT JOIN ORVEX_VEN.PRODUTO PR ON "
                                  "PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                  "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 1, 512), '|,', '|')";
    // Unlike the description, the total weight takes the weighed quantity of any dispatched item,
    // whatever its packing. An order without items weighs 0.
    const std::string peso =
        "(SELECT NVL(SUM(" + pesoItem(false) +
        "), 0) FROM ORVEX_VEN.ITEM_PEDIDO I LEFT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO "
        "= I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)";
    // The inner join drops an order that has no billing type, which executa then reports as not
    // found. Weight leaves as thousandths without separators: 12.5 becomes 12.500 and then 12500.
    return "SELECT P.NUMERO_PEDIDO, P.SEQUENCIAL_PEDIDO, P.ID_LINK, P.ORDER_NUMBER_LINK, P.SITUACAO, "
           "P.CARTAO_SITUACAO, E.PREC_ACRESC_PRE_AUTORIZADO, E.TIPO_INTEGRACAO_API, E.ID_INTEGRACAO_API, "
           "E.ID_AUTO_TEXTO_INTEGRACAO, " +
           centavos(enviado) + " VALOR_ENVIADO, " + centavos(nota) + " VALOR_TOTAL_NOTA, " + descricao +
           " DESCRICAO_PRODUTOS, " +
           centavos("NVL(ORVEX_VEN.PKG_PEDIDO.BUSCA_VALOR_PRE_AUTORIZACAO(P.SEQUENCIAL_PEDIDO), 0)") +
           " VALOR_TOTAL, REPLACE(REPLACE(TO_CHAR(" + peso +
           ", 'fm999G999G990D000'), '.', ''), ',', '') PESO FROM ORVEX_VEN.PEDIDO P JOIN ORVEX_FIN.ESPECIE_COBRANCA E "
           "ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";
}

// The order id as a number; 0 when it is not one.
double numeroPedido(const std::string& id) {
    // Also turns the amounts in cents into numbers for the comparisons in executa, where a text
    // that is no number counts as 0.
    const auto n = oracle::parseNumber(id);
    return n ? *n : 0;
}

// Whole days plus the fraction of the day: 06:00 is 21,600,000 / 86,400,000 = 0.25. The clock
// fields are taken as they stand, so the caller settles the time zone first: agora() passes local
// time, data() passes UTC.
db::DateTime paraDateTime(const QDateTime& t) {
    const QDate d = t.date();
    return db::DateTime{double(db::dayNumber(d.year(), d.month(), d.day())) +
                        t.time().msecsSinceStartOfDay() / 86400000.0};
}

db::DateTime agora() { return paraDateTime(QDateTime::currentDateTime()); }

db::DateTime maisHoras(db::DateTime t, double horas) { return db::DateTime{t.days + horas / 24.0}; }

// Reading the replies: every pair read without condition must be there.
const net::Json& par(const net::Json& objeto, const char* nome) {
    // Tells a parent that is no object from a pair that is absent. A pair holding null counts as
    // present. The result refers into the parsed document, which must outlive it.
    if (!objeto.is_object())
        throw std::runtime_error(std::string("Retorno inválido: o par \"") + nome + "\" não está em um objeto JSON.");
    auto it = objeto.find(nome);
    if (it == objeto.end()) throw std::runtime_error(std::string("Retorno inválido: falta o par \"") + nome + "\".");
    return *it;
}

// Numbers and booleans come back as their JSON text, so a price sent as 1990 and one sent as
// "1990" read alike; null reads as empty.
std::string texto(const net::Json& valor) {
    if (valor.is_string()) return valor.get<std::string>();
    if (valor.is_null()) return "";
    return valor.dump();
}

std::string textoPar(const net::Json& objeto, const char* nome) { return texto(par(objeto, nome)); }

// For pairs the reply may leave out: an absent pair and a null one both give an empty text, which
// is later stored as NULL.
std::string textoOpcional(const net::Json& objeto, const char* nome) {
    auto it = objeto.find(nome);
    return it == objeto.end() ? std::string() : texto(*it);
}

// An integer text of the reply (an amount in cents or a status number).
long long inteiro(const net::Json& objeto, const char* nome) {
    // The whole text has to be a number: "1990" passes, while "19.90" is refused because the
    // conversion stops after 2 of its 5 characters.
    const std::string t = db::trimmed(textoPar(objeto, nome));
    std::size_t usado = 0;
    long long n = 0;
    try {
        n = std::stoll(t, &usado);
    } catch (const std::exception&) {
        // Covers text that is no number as well as one too large for long long; zero characters
        // used makes the check below refuse it.
        usado = 0;
    }
    // An empty text needs its own test, since zero characters used would equal its length of zero.
    if (t.empty() || usado != t.size())
        throw std::runtime_error("Retorno inválido: \"" + t + "\" não é um número inteiro válido (par \"" + nome +
                                 "\").");
    return n;
}

// An ISO 8601 date of the reply, as a UTC date and time.
db::DateTime data(const net::Json& objeto, const char* nome) {
    const std::string t = textoPar(objeto, nome);
    // Tries the form with milliseconds first, then the plain one. After the conversion,
    // 2024-03-01T10:00:00-03:00 is stored as 13:00.
    QDateTime d = QDateTime::fromString(QString::fromStdString(t), Qt::ISODateWithMs);
    if (!d.isValid()) d = QDateTime::fromString(QString::fromStdString(t), Qt::ISODate);
    if (!d.isValid())
        throw std::runtime_error("Retorno inválido: \"" + t + "\" não é uma data válida (par \"" + nome + "\").");
    return paraDateTime(d.toUTC());
}

net::Json objetoRetorno(const std::string& json) { return net::parseJsonObject(json); }

// Text parameters: an empty text is NULL, as Oracle stores it.
void textoOuNulo(db::Param& p, const std::string& v) {
    if (v.empty()) {
        // The type is set by hand because a null value passes through no typed setter.
        p.setDataType(db::DataType::String);
        p.setValue(db::Value{});
    } else p.setAsString(v);
}

// One row of the card history. An unset vigencia or valor, or an empty brand, code or link, is
// stored as NULL. The operation codes used here are 'A' for a link reply, 'P' and 'F' for a
// payment found through the link or through the order number, 'V' for a capture and 'C' for a
// denial, expiry, cancellation or deletion. PreAutorizacaoVigente looks only at the 'A' rows.
struct Historico {
    std::string operacao;
    db::DateTime data;
    db::DateTime dataEvento;
    std::optional<db::DateTime> vigencia;
    std::optional<double> valor;
    int status = 0;
    std::string bandeira;
    std::string codigoAutorizacao;
    std::string link;
};

// Runs one statement that returns no rows. The SQL is set before the callback runs, because the
// callback looks parameters up by the names in it. The query goes by the name of the connection,
// which places it in the transaction that bloco has open there.
void roda(TMarventoCheckoutConn& conexao, const std::string& sql,
          const std::function<void(db::Query&)>& parametros = {}) {
    db::Query q;
    q.setDatabaseName(conexao.connectionName());
    q.sql().add(sql);
    if (parametros) parametros(q);
    q.execSQL();
}

void gravaHistorico(TMarventoCheckoutConn& conexao, double pedido, const Historico& h) {
    // The newest row is found by the highest id in sqlPedido, so ids have to keep coming from this
    // sequence.
    const double id = conexao.RetornaSequencial("ORVEX_VEN.SQ_HISTORICO_TRANSACAO_CARTAO");
    roda(conexao,
         "INSERT INTO ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
         "OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, BANDEIRA, CODIGO_AUTORIZACAO, "
         "LINK_PREAUTORIZACAO) VALUES (:ID, :PEDIDO, :OPERACAO, :DATA, :DATA_EVENTO, :VIGENCIA, :VALOR, :STATUS, "
         ":BANDEIRA, :CODIGO, :LINK)",
         [&](db::Query& q) {
             q.paramByName("ID").setAsFloat(id);
             q.paramByName("PEDIDO").setAsFloat(pedido);
             q.paramByName("OPERACAO").setAsString(h.operacao);
             q.paramByName("DATA").setAsDateTime(h.data);
             q.paramByName("DATA_EVENTO").setAsDateTime(h.dataEvento);
             // A parameter without a value still gets its type before it is set to null, here and
             // for VALOR.
             if (h.vigencia) q.paramByName("VIGENCIA").setAsDateTime(*h.vigencia);
             else {
                 q.paramByName("VIGENCIA").setDataType(db::DataType::DateTime);
                 q.paramByName("VIGENCIA").setValue(db::Value{});
             }
             if (h.valor) q.paramByName("VALOR").setAsFloat(*h.valor);
             else {
                 q.paramByName("VALOR").setDataType(db::DataType::Float);
                 q.paramByName("VALOR").setValue(db::Value{});
             }
             q.paramByName("STATUS").setAsInteger(h.status);
             textoOuNulo(q.paramByName("BANDEIRA"), h.bandeira);
             textoOuNulo(q.paramByName("CODIGO"), h.codigoAutorizacao);
             textoOuNulo(q.paramByName("LINK"), h.link);
         });
}

// Runs one write block as one transaction on the engine's connection.
void bloco(TMarventoCheckoutConn& conexao, const std::function<void()>& escritas) {
    // Connects first, as a transaction needs an open connection.
    conexao.conectar();
    conexao.FDConnection.startTransaction();
    try {
        escritas();
        conexao.FDConnection.commit();
    } catch (...) {
        // A failed commit may already have ended the transaction, so the rollback runs only while
        // one is open. The exception goes on to the caller, who turns it into the message.
        if (conexao.FDConnection.inTransaction()) conexao.FDConnection.rollback();
        throw;
    }
}

std::string textoCampo(db::Query& q, const char* nome) { return q.fieldByName(nome).asString(); }

}  // namespace

// Describes one request as data, so that executa can hold the steps that all operations share. The
// public methods differ only in the values they set here.
struct TCieloCheckout::Operacao {
    const char* recurso;
    // Sent to the request as its kind and handed on to ProcessaRetornoLinkPagamento, where 'D'
    // means a deletion.
    char letra;
    // Refuses an order without a link id and puts that id in the path. It goes before the order
    // number if both were asked for.
    bool exigeLink = false;
    bool exigeOrderNumber = false;
    bool exigeNaoCancelado = false;
    // Refuses an invoice total above the amount sent to the card, and adds the amount to the path
    // when the two differ.
    bool conferirValores = false;
    // Nenhum and Vazio both send an empty object; only the two product bodies are filled.
    // ProdutoCriacao also triggers the update of the pre-authorization percentage before the order
    // is read.
    enum class Corpo { Nenhum, ProdutoCriacao, Produto, Vazio } corpo = Corpo::Nenhum;
    // Chooses the method that reads the reply.
    enum class Retorno { Link, Pagamentos, OrderNumber, Captura, Cancelamento } retorno = Retorno::Link;
    const char* sufixo = "";  // after the id in the path
    // Makes executa look up whether the pre-authorization still holds and pass the answer on with
    // the request.
    bool verificaVigencia = false;
};

TCieloCheckout::TCieloCheckout() = default;

TCieloCheckout::~TCieloCheckout() = default;

// Maps the Portuguese and English names to one set of codes: 1 pending, 2 paid, 3 denied, 4
// expired, 5 cancelled, 6 not finished, 7 authorized, 8 chargeback. Anything else gives 0, for
// which the payment queries write nothing.
int TCieloCheckout::TraduzStatusPagamento(const std::string& status) {
    std::string s = status;
    // Raises only the letters a to z and leaves the bytes of accented letters alone, so "Pago"
    // becomes "PAGO".
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (s == "PENDENTE" || s == "PENDING") return 1;
    if (s == "PAGO" || s == "PAID") return 2;
    if (s == "NEGADO" || s == "DENIED") return 3;
    if (s == "EXPIRADO" || s == "EXPIRED") return 4;
    if (s == "CANCELADO" || s == "CANCELED" || s == "ANULADO" || s == "VOIDED") return 5;
    // Since the loop above does not raise the accented letter, a lower-case source arrives as "NãO
    // FINALIZADO"; both spellings have to be listed.
    if (s == "NÃO FINALIZADO" || s == "NãO FINALIZADO" || s == "NOT FINISHED") return 6;
    if (s == "AUTORIZADO" || s == "AUTHORIZED") return 7;
    if (s == "CHARGEBACK") return 8;
    return 0;
}

namespace {

// Searches depth first and returns the first value that is not empty. Names match without regard
// to case or to blanks around the key. Objects and arrays are searched but never returned
// themselves, even if their own name matches, and only the first element of an array is looked at.
std::string procura(const net::Json& objeto, const std::string& nome) {
    for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        const net::Json& v = it.value();
        std::string achado;
        if (v.is_object()) {
            achado = procura(v, nome);
        } else if (v.is_array()) {
            if (!v.empty()) {
                // Ends the whole search, not just this branch: the exception reaches
                // getCamposJsonString, which answers with an empty text.
                if (!v.front().is_object()) throw std::runtime_error("array sem objeto");
                achado = procura(v.front(), nome);
            }
        } else if (db::upperCase(db::trimmed(it.key())) == db::upperCase(nome)) {
            achado = texto(v);
        }
        // An empty match does not stop the search, so a filled field of the same name further on
        // can still be found.
        if (!achado.empty()) return achado;
    }
    return "";
}

}  // namespace

// Never throws: malformed JSON, a field that is not there and an empty field all give an empty
// text.
std::string TCieloCheckout::getCamposJsonString(const std::string& json, const std::string& value) {
    try {
        std::string ascii;
        // Replaces each character outside ASCII by one question mark: its first byte becomes the
        // mark and the continuation bytes are dropped, so "São" turns into "S?o". Values returned
        // from here carry those marks.
        for (std::size_t i = 0; i < json.size(); ++i) {
            const auto c = static_cast<unsigned char>(json[i]);
            if (c < 0x80) {
                ascii += char(c);
            } else if ((c & 0xC0) != 0x80) {
                ascii += '?';
            }
        }
        return procura(net::parseJsonObject(ascii), value);
    } catch (const std::exception&) {
        return "";
    }
}

// Runs in a transaction of its own, so the new percentage is committed before executa reads the
// order. An empty id or "0" does nothing.
void TCieloCheckout::AtualizaPercentualPreAutorizacao(const std::string& AIdPedido, TMarventoCheckoutConn& conexao) {
    if (AIdPedido.empty() || AIdPedido == "0") return;
    bloco(conexao, [&] {
        roda(conexao, "BEGIN orvex_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:PEDIDO); END;",
             [&](db::Query& q) { q.paramByName("PEDIDO").setAsFloat(numeroPedido(AIdPedido)); });
    });
}

bool TCieloCheckout::PreAutorizacaoVigente(const std::string& AIdPedido, TMarventoCheckoutConn& conexao) {
    conexao.conectar();
    db::Query q;
    q.setDatabaseName(conexao.connectionName());
    // Without GROUP BY the aggregates return one row even when nothing matches, so the count tells
    // whether there was any authorization. The latest validity decides; the delivery date steps in
    // only when no 'A' row has a validity.
    q.sql().add(
        "SELECT CASE WHEN NVL(MAX(H.VIGENCIA_AUTORIZACAO), MAX(P.DATA_ENTREGA)) >= SYSDATE THEN 1 ELSE 0 END VIGENTE, "
        "COUNT(*) QTDE FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO H JOIN ORVEX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
        "H.SEQUENCIAL_PEDIDO WHERE H.SEQUENCIAL_PEDIDO = :PEDIDO AND H.OPERACAO = 'A'");
    q.paramByName("PEDIDO").setAsFloat(numeroPedido(AIdPedido));
    q.open();
    return q.fieldByName("QTDE").asFloat() > 0 && q.fieldByName("VIGENTE").asFloat() == 1;
}

// Requests a new token and stores it with its end of validity. The request runs on a connection
// object of its own, apart from the one the caller is using.
void TCieloCheckout::GeraToken(const std::string& AIdPedido, const std::string& AIdAPI,
                               TMarventoCheckoutConn& conexao) {
    TMarventoCheckoutConn token;
    int status = 0;
    std::string retorno;
    std::string resultado = "OK";
    // If the resource is not enabled, the result stays "OK" but the status stays 0, so the range
    // check below still refuses it.
    if (token.RecursoHabilitado(AIdAPI, "Token"))
        resultado =
            token.RequestJson(AIdAPI, "I", token.RetornaNomeServico(AIdAPI, "Token"), "", AIdPedido,
                              net::Json::object(), "", status, retorno, "I", TAutenticacao::BASIC, false, false);
    token.desconectar();
    if (resultado != "OK" || status < 200 || status > 299)
        throw std::runtime_error("Falha ao gerar o Token de Autenticação.");
    const net::Json r = objetoRetorno(retorno);
    const std::string acesso = textoPar(r, "access_token");
    // Called only for its check: a reply without token_type is refused, and the value itself is
    // not used.
    textoPar(r, "token_type");
    const long long segundos = inteiro(r, "expires_in");
    // The lifetime comes in seconds and dates count in days: 3600 seconds add 3600 / 86400, about
    // 0.0417 of a day.
    const db::DateTime validade{agora().days + double(segundos) / 86400.0};
    bloco(conexao, [&] {
        // Token and validity change in one statement, so a stored token always has the matching
        // date.
        roda(conexao,
             "UPDATE ORVEX_MAT.INTEGRACAO_API SET TOKEN = :TOKEN, VALIDADE_TOKEN = :VALIDADE WHERE "
             "ID_INTEGRACAO_API = :ID",
             [&](db::Query& q) {
                 q.paramByName("TOKEN").setAsString(acesso);
                 q.paramByName("VALIDADE").setAsDateTime(validade);
                 q.paramByName("ID").setAsString(AIdAPI);
             });
    });
}

// Asks for a new token only when the stored one cannot be used; otherwise it leaves the database
// as it is.
void TCieloCheckout::RetornaToken(const std::string& AIdPedido, const std::string& AIdAPI,
                                  TMarventoCheckoutConn& conexao) {
    TDadosAPI.close();
    TDadosAPI.setDatabaseName(conexao.connectionName());
    TDadosAPI.sql().clear();
    TDadosAPI.sql().add(
        "SELECT ID_INTEGRACAO_API, NOME, TRIM(USUARIO) USUARIO, TRIM(SENHA) SENHA, TRIM(TOKEN) TOKEN, VALIDADE_TOKEN "
        "FROM ORVEX_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API");
    TDadosAPI.paramByName("ID_INTEGRACAO_API").setAsString(AIdAPI);
    TDadosAPI.open();
    // Expired means there is no such integration, no date, or a date already reached. The empty
    // test comes first so that no field is read from a result without rows. The date is compared
    // with the same local clock that GeraToken used to set it.
    const bool vencido = TDadosAPI.isEmpty() || TDadosAPI.fieldByName("VALIDADE_TOKEN").isNull() ||
                         agora().days >= TDadosAPI.fieldByName("VALIDADE_TOKEN").asDateTime().days;
    // The answer is already held in vencido, so the query is closed before GeraToken updates the
    // row it was reading.
    TDadosAPI.close();
    if (!vencido) return;
    try {
        GeraToken(AIdPedido, AIdAPI, conexao);
    } catch (const std::exception&) {
        // Replaces whatever went wrong by one message for the user; the detail from GeraToken is
        // not passed on.
        throw std::runtime_error("Falha ao gerar novo token.");
    }
}

std::string TCieloCheckout::executa(const Operacao& op, const std::string& AIdPedido, std::string& AJsonRetorno) {
    std::string resultado = "OK";
    TMarventoCheckoutConn conexao;
    try {
        // Has to come before the order is read, so that the values in the query see the committed
        // update.
        if (op.corpo == Operacao::Corpo::ProdutoCriacao) AtualizaPercentualPreAutorizacao(AIdPedido, conexao);
        conexao.conectar();
        TPedido.close();
        TPedido.setDatabaseName(conexao.connectionName());
        TPedido.sql().clear();
        TPedido.sql().add(sqlPedido());
        TPedido.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(numeroPedido(AIdPedido));
        TPedido.open();
        if (TPedido.isEmpty()) throw std::runtime_error("Pedido não foi encontrado, Verifique.");
        if (TPedido.fieldByName("TIPO_INTEGRACAO_API").isNull() ||
            TPedido.fieldByName("TIPO_INTEGRACAO_API").asFloat() != 1)
            throw std::runtime_error("Espécie de Cobrança não configurada para Checkout Cielo, Verifique.");
        // Trimmed, so an id made only of blanks counts as no link.
        const std::string idLink = db::trimmed(textoCampo(TPedido, "ID_LINK"));
        const std::string orderNumber = textoCampo(TPedido, "ORDER_NUMBER_LINK");
        const std::string enviado = textoCampo(TPedido, "VALOR_ENVIADO");
        const std::string nota = textoCampo(TPedido, "VALOR_TOTAL_NOTA");
        // These checks run before anything is sent, so an order that breaks a rule causes no
        // request and no write.
        if (op.exigeLink && idLink.empty())
            throw std::runtime_error("ID Link Checkout Cielo não localizado, Verifique.");
        if (op.exigeOrderNumber && orderNumber.empty())
            throw std::runtime_error("Order Number Link não gerado para o pedido, Verifique.");
        if (op.exigeNaoCancelado && textoCampo(TPedido, "CARTAO_SITUACAO") == "C")
            throw std::runtime_error("A Transação já está cancelado no sistema Cielo, Verifique.");
        // Both amounts are in cents. With 10000 sent and an invoice of 12000, the operation stops
        // here.
        if (op.conferirValores && numeroPedido(enviado) < numeroPedido(nota))
            throw std::runtime_error(
                "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, "
                "Verifique.");

        const std::string idApi = textoCampo(TPedido, "ID_INTEGRACAO_API");
        // When the resource is not enabled, nothing is sent and the result stays "OK" except for a
        // link deletion. An empty AJsonRetorno then makes the reply methods answer that the return
        // is empty; a deletion reads no reply, so it needs the separate branch below.
        if (conexao.RecursoHabilitado(idApi, op.recurso)) {
            try {
                // Comes before the request, which uses OAUTH2.
                RetornaToken(AIdPedido, idApi, conexao);
                const std::string servico = conexao.RetornaNomeServico(idApi, op.recurso);
                net::Json corpo = net::Json::object();
                if (op.corpo == Operacao::Corpo::ProdutoCriacao || op.corpo == Operacao::Corpo::Produto) {
                    const std::string numero = textoCampo(TPedido, "NUMERO_PEDIDO");
                    corpo["Type"] = "Asset";
                    corpo["name"] = "Pedido (" + numero + ")";
                    corpo["description"] = textoCampo(TPedido, "DESCRICAO_PRODUTOS");
                    if (op.corpo == Operacao::Corpo::ProdutoCriacao) corpo["showDescription"] = "true";
                    // Price and weight go as texts of whole cents and thousandths, just as the
                    // query formatted them.
                    corpo["price"] = textoCampo(TPedido, "VALOR_TOTAL");
                    corpo["weight"] = textoCampo(TPedido, "PESO");
                    corpo["shipping"] = net::Json::object({{"type", "Free"}});
                    corpo["SoftDescriptor"] = "Pedido" + numero;
                }
                // The ids are path segments of their own: percent-encoded.
                auto segmento = [](const std::string& s) {
                    return QUrl::toPercentEncoding(QString::fromStdString(s)).toStdString();
                };
                std::string parametro;
                // The suffix is added after the encoding, so its slash still separates path
                // segments while a slash inside an id does not.
                if (op.exigeLink) parametro = segmento(idLink) + op.sufixo;
                else if (op.exigeOrderNumber) parametro = segmento(orderNumber) + op.sufixo;
                // With 10000 sent and an invoice of 9000 this adds "?amount=9000". Equal amounts
                // add nothing, which is also the case when the order has no titles.
                if (op.conferirValores && numeroPedido(enviado) != numeroPedido(nota)) parametro += "?amount=" + nota;
                int status = 0;
                const char letra[2] = {op.letra, '\0'};
                // The validity query sits behind the &&, so it runs only for an operation that
                // asks for it.
                resultado = conexao.RequestJson(idApi, letra, servico, op.recurso, AIdPedido, corpo, parametro, status,
                                                AJsonRetorno, letra, TAutenticacao::OAUTH2, op.verificaVigencia,
                                                op.verificaVigencia && PreAutorizacaoVigente(AIdPedido, conexao));
            } catch (const std::exception& e) {
                resultado = e.what();
            }
        } else if (op.retorno == Operacao::Retorno::Link && op.letra == 'D') {
            // A deletion that was not sent leaves the order's link as it is.
            resultado = std::string("Recurso ") + op.recurso + " não habilitado, Verifique.";
        }
        // A request that failed has left its message in the result, and its reply is not
        // processed.
        if (resultado == "OK") {
            try {
                switch (op.retorno) {
                case Operacao::Retorno::Link:
                    ProcessaRetornoLinkPagamento(AIdPedido, AJsonRetorno, conexao, op.letra);
                    break;
                case Operacao::Retorno::Pagamentos:
                    ProcessaRetornoConsultaPagamentos(AIdPedido, AJsonRetorno, conexao);
                    break;
                case Operacao::Retorno::OrderNumber:
                    ProcessaRetornoConsultaOrderNumber(AIdPedido, AJsonRetorno, conexao);
                    break;
                case Operacao::Retorno::Captura:
                    // The invoice total goes along in cents, because the history row takes its
                    // value from there and not from the reply.
                    ProcessaRetornoTransacao(AIdPedido, AJsonRetorno, conexao, 'U', nota);
                    break;
                case Operacao::Retorno::Cancelamento:
                    ProcessaRetornoTransacao(AIdPedido, AJsonRetorno, conexao, 'D', nota);
                    break;
                }
            } catch (const std::exception& e) {
                // The request has already been carried out by now; a failure here means that its
                // outcome was not recorded, and the caller gets this message instead of "OK".
                resultado = e.what();
            }
        }
    } catch (const std::exception& e) {
        resultado = e.what();
    }
    // Reached on success and on failure alike, since the catch above ends in the same place; the
    // next run finds both queries closed.
    TPedido.close();
    TDadosAPI.close();
    conexao.desconectar();
    return resultado;
}

using Op = TCieloCheckout::Operacao;

// Needs no existing link, so the path has no id and the request goes to the service itself.
std::string TCieloCheckout::CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) {
    Op op{"CriarLinkPagamento", 'I'};
    op.corpo = Op::Corpo::ProdutoCriacao;
    return executa(op, AIdPedido, AJsonRetorno);
}

// Sends the same product fields as the creation except showDescription, and does not recalculate
// the percentage first.
std::string TCieloCheckout::AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) {
    Op op{"AtualizarLinkPagamento", 'U'};
    op.exigeLink = true;
    op.corpo = Op::Corpo::Produto;
    return executa(op, AIdPedido, AJsonRetorno);
}

// Not a pure read: the reply takes the same way as that of a creation, so the link columns of the
// order are written again, an 'A' row is added and the notification procedure runs.
std::string TCieloCheckout::ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) {
    Op op{"ConsultarLinkPagamento", 'G'};
    op.exigeLink = true;
    return executa(op, AIdPedido, AJsonRetorno);
}

// The reply text is not read; a successful request is enough to clear the link on the order.
std::string TCieloCheckout::ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) {
    Op op{"ExcluirLinkPagamento", 'D'};
    op.exigeLink = true;
    return executa(op, AIdPedido, AJsonRetorno);
}

// Asks for the payments under the link id. This is the only operation that passes on whether the
// pre-authorization still holds.
std::string TCieloCheckout::ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno) {
    Op op{"ConsultarPagamentoIDLink", 'G'};
    op.exigeLink = true;
    op.sufixo = "/payments";
    op.retorno = Op::Retorno::Pagamentos;
    op.verificaVigencia = true;
    return executa(op, AIdPedido, AJsonRetorno);
}

// The path is the order number alone. That number is stored by the query through the link id, so
// that one has to have found a payment first.
std::string TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido,
                                                                  std::string& AJsonRetorno) {
    Op op{"ConsultarPagamentoCheckoutOrderNumber", 'G'};
    op.exigeOrderNumber = true;
    op.retorno = Op::Retorno::OrderNumber;
    return executa(op, AIdPedido, AJsonRetorno);
}

// The amount is added to the path only when the invoice is below the value sent; the full value
// goes without it.
std::string TCieloCheckout::CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno) {
    Op op{"CapturarTransacao", 'U'};
    op.exigeOrderNumber = true;
    op.conferirValores = true;
    op.corpo = Op::Corpo::Vazio;
    op.sufixo = "/capture";
    op.retorno = Op::Retorno::Captura;
    return executa(op, AIdPedido, AJsonRetorno);
}

// Works like the capture, but refuses first if the order's card situation is already 'C'.
std::string TCieloCheckout::CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno) {
    Op op{"CancelarTransacao", 'U'};
    op.exigeOrderNumber = true;
    op.exigeNaoCancelado = true;
    op.conferirValores = true;
    op.corpo = Op::Corpo::Vazio;
    op.sufixo = "/void";
    op.retorno = Op::Retorno::Cancelamento;
    return executa(op, AIdPedido, AJsonRetorno);
}

void TCieloCheckout::ProcessaRetornoLinkPagamento(const std::string& AIdPedido, const std::string& AJson,
                                                  TMarventoCheckoutConn& conexao, char tipo) {
    const db::DateTime now = agora();
    const double pedido = numeroPedido(AIdPedido);
    const bool exclusao = tipo == 'D';
    std::string id, url;
    double valor = 0;
    // The default of 15 days from now, replaced below if the reply has an expiration date.
    db::DateTime vigencia = maisHoras(now, kHorasVigencia);
    if (!exclusao) {
        // Only a deletion may come with an empty reply; for the others the id, the address and the
        // price are required.
        if (AJson.empty()) throw std::runtime_error(kRetornoVazio);
        const net::Json r = objetoRetorno(AJson);
        id = textoPar(r, "id");
        url = textoPar(r, "shortUrl");
        // The price comes in cents: 1990 is stored as 19.90.
        valor = double(inteiro(r, "price")) / 100.0;
        if (r.contains("expirationDate")) vigencia = data(r, "expirationDate");
    }
    bloco(conexao, [&] {
        roda(conexao,
             "UPDATE ORVEX_VEN.PEDIDO SET ID_LINK = :ID_LINK, URL_LINK = :URL_LINK, SITUACAO = NVL(:SITUACAO, "
             "SITUACAO), CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
             [&](db::Query& q) {
                 textoOuNulo(q.paramByName("ID_LINK"), id);
                 textoOuNulo(q.paramByName("URL_LINK"), url);
                 // A deletion passes NULL, and the NVL in the statement then keeps the order's
                 // situation; the empty id and address do clear the link columns.
                 textoOuNulo(q.paramByName("SITUACAO"), exclusao ? "" : "E");
                 q.paramByName("CARTAO_SITUACAO").setAsString(exclusao ? "C" : "P");
                 q.paramByName("PEDIDO").setAsFloat(pedido);
             });
        Historico h;
        h.operacao = exclusao ? "C" : "A";
        h.data = h.dataEvento = now;
        if (!exclusao) {
            h.vigencia = vigencia;
            h.valor = valor;
        }
        // The same codes as in TraduzStatusPagamento: 5 is cancelled, 1 is pending.
        h.status = exclusao ? 5 : 1;
        h.link = url;
        gravaHistorico(conexao, pedido, h);
        // Runs inside the same block, so if the procedure fails, the link and the history row are
        // rolled back too.
        if (!exclusao)
            roda(conexao, "BEGIN ORVEX_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO(:PEDIDO); END;",
                 [&](db::Query& q) { q.paramByName("PEDIDO").setAsFloat(pedido); });
    });
}

// Uses only the first order of the list and stores its number for the later capture and
// cancellation. An empty list writes nothing and still counts as success.
void TCieloCheckout::ProcessaRetornoConsultaPagamentos(const std::string& AIdPedido, const std::string& AJson,
                                                       TMarventoCheckoutConn& conexao) {
    const db::DateTime now = agora();
    if (AJson.empty()) throw std::runtime_error(kRetornoVazio);
    const net::Json r = objetoRetorno(AJson);
    const net::Json& pedidos = par(r, "orders");
    if (!pedidos.is_array()) throw std::runtime_error("Retorno inválido: o par \"orders\" não é uma lista.");
    if (pedidos.empty()) return;
    const net::Json& primeiro = pedidos.front();
    const std::string orderNumber = textoPar(primeiro, "orderNumber");
    const net::Json& pagamento = par(primeiro, "payment");
    const db::DateTime evento = data(pagamento, "createdDate");
    const int status = TraduzStatusPagamento(textoPar(pagamento, "status"));
    const double valor = double(inteiro(pagamento, "price")) / 100.0;
    std::string situacao, cartao, operacao;
    // A denial refuses the card ('R') and cancels the order; expiry, cancellation and chargeback
    // cancel both; paid and authorized approve both. Pending, not finished and unknown statuses
    // leave the database untouched.
    if (status == 3) situacao = "C", cartao = "R", operacao = "C";
    else if (status == 4 || status == 5 || status == 8) situacao = "C", cartao = "C", operacao = "C";
    else if (status == 2 || status == 7) situacao = "A", cartao = "A", operacao = "P";
    else return;
    const double pedido = numeroPedido(AIdPedido);
    // The replication mode is switched off again whatever happens to the block.
    struct ModoReplicacao {
        TMarventoCheckoutConn& conexao;
        ~ModoReplicacao() {
            try {
                roda(conexao, "BEGIN ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
            } catch (const std::exception&) {}
        }
    } modo{conexao};
    bloco(conexao, [&] {
        // Comes first in the block, so the update and the history row are both written with the
        // mode on.
        roda(conexao, "BEGIN ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
        roda(conexao,
             "UPDATE ORVEX_VEN.PEDIDO SET ORDER_NUMBER_LINK = NVL(:ORDER_NUMBER, ORDER_NUMBER_LINK), SITUACAO = "
             ":SITUACAO, CARTAO_SITUACAO = :CARTAO_SITUACAO, DATA_ALTERACAO = :AGORA WHERE SEQUENCIAL_PEDIDO = "
             ":PEDIDO",
             [&](db::Query& q) {
                 // An empty number becomes NULL, and the NVL in the statement then keeps the
                 // number already stored.
                 textoOuNulo(q.paramByName("ORDER_NUMBER"), orderNumber);
                 textoOuNulo(q.paramByName("SITUACAO"), situacao);
                 q.paramByName("CARTAO_SITUACAO").setAsString(cartao);
                 q.paramByName("AGORA").setAsDateTime(now);
                 q.paramByName("PEDIDO").setAsFloat(pedido);
             });
        Historico h;
        h.operacao = operacao;
        h.data = now;
        h.dataEvento = evento;
        // Counted from the moment of the query, unlike the query by order number, which counts
        // from the date the payment finished.
        h.vigencia = maisHoras(now, kHorasVigencia);
        h.valor = valor;
        h.status = status;
        gravaHistorico(conexao, pedido, h);
    });
}

// Reads one order's details and adds the brand and authorization code to the history. It changes
// the card situation only, never the situation of the order itself.
void TCieloCheckout::ProcessaRetornoConsultaOrderNumber(const std::string& AIdPedido, const std::string& AJson,
                                                        TMarventoCheckoutConn& conexao) {
    const db::DateTime now = agora();
    if (AJson.empty()) throw std::runtime_error(kRetornoVazio);
    const net::Json r = objetoRetorno(AJson);
    const net::Json& itens = par(par(r, "cart"), "items");
    if (!itens.is_array()) throw std::runtime_error("Retorno inválido: o par \"items\" não é uma lista.");
    if (itens.empty()) throw std::runtime_error("Retorno inválido: falta o par \"unitPrice\".");
    const net::Json& item = itens.front();
    if (!item.is_object()) throw std::runtime_error("Retorno inválido: o par \"items\" não traz objetos.");
    // The value is the unit price of the first item, from cents; an item without that pair gives
    // 0.
    const double valor = item.contains("unitPrice") ? double(inteiro(item, "unitPrice")) / 100.0 : 0.0;
    const net::Json& pagamento = par(r, "payment");
    const db::DateTime evento = data(pagamento, "createdDate");
    // A payment finished on the 1st at 10:00 is valid until the 16th at 10:00.
    const db::DateTime vigencia = maisHoras(data(pagamento, "finishedDate"), kHorasVigencia);
    const int status = TraduzStatusPagamento(textoPar(pagamento, "status"));
    const std::string codigo = textoOpcional(pagamento, "authorizationCode");
    const std::string bandeira = textoOpcional(pagamento, "brand");
    std::string cartao, operacao;
    // The same grouping of statuses as in the query by link, but an approval is recorded as 'F'
    // instead of 'P'.
    if (status == 3) cartao = "R", operacao = "C";
    else if (status == 4 || status == 5 || status == 8) cartao = "C", operacao = "C";
    else if (status == 2 || status == 7) cartao = "A", operacao = "F";
    else return;
    const double pedido = numeroPedido(AIdPedido);
    bloco(conexao, [&] {
        // The condition spares the update when the situation is already the same; NVL makes a NULL
        // count as different. The parameter appears twice but is set once. The history row is
        // added in either case.
        roda(conexao,
             "UPDATE ORVEX_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO "
             "AND NVL(CARTAO_SITUACAO, ' ') <> :CARTAO_SITUACAO",
             [&](db::Query& q) {
                 q.paramByName("CARTAO_SITUACAO").setAsString(cartao);
                 q.paramByName("PEDIDO").setAsFloat(pedido);
             });
        Historico h;
        h.operacao = operacao;
        h.data = now;
        h.dataEvento = evento;
        h.vigencia = vigencia;
        h.valor = valor;
        h.status = status;
        h.bandeira = bandeira;
        h.codigoAutorizacao = codigo;
        gravaHistorico(conexao, pedido, h);
    });
}

// Handles both capture ('U') and cancellation ('D'). The status arrives as a number here, so it
// needs no translation.
void TCieloCheckout::ProcessaRetornoTransacao(const std::string& AIdPedido, const std::string& AJson,
                                              TMarventoCheckoutConn& conexao, char tipo, const std::string& AValor) {
    const db::DateTime now = agora();
    if (AJson.empty()) throw std::runtime_error(kRetornoVazio);
    const net::Json r = objetoRetorno(AJson);
    const long long status = inteiro(r, "status");
    const bool captura = tipo == 'U';
    // Of the codes 1 to 8 only 2 and 7 let a capture go on. The others throw before any write, and
    // the reason becomes the result of the call.
    if (captura) {
        const char* motivo = nullptr;
        if (status == 1 || status == 6) motivo = "Transação em processamento";
        else if (status == 3) motivo = "Transação não autorizada";
        else if (status == 4) motivo = "Transação expirada";
        else if (status == 5) motivo = "Transação cancelada pelo logista";
        else if (status == 8) motivo = "Transação cancelada pelo cliente";
        if (motivo) throw std::runtime_error(std::string("Erro ao capturar a transação: ") + motivo);
    }
    // A status outside the known codes writes nothing, and the call still ends as "OK".
    if (status < 1 || status > 8) return;
    // The amount is the invoice total in cents passed by executa: "12345" is stored as 123.45. A
    // text that is no number stops here, before the transaction opens.
    const auto valor = oracle::parseNumber(AValor);
    if (!valor) throw std::runtime_error("Valor inválido: \"" + AValor + "\".");
    const double pedido = numeroPedido(AIdPedido);
    bloco(conexao, [&] {
        roda(conexao,
             "UPDATE ORVEX_VEN.PEDIDO SET CARTAO_SITUACAO = :CARTAO_SITUACAO WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
             [&](db::Query& q) {
                 q.paramByName("CARTAO_SITUACAO").setAsString(captura ? "A" : "C");
                 q.paramByName("PEDIDO").setAsFloat(pedido);
             });
        Historico h;
        // 'V' marks the capture, apart from the 'P' and 'F' rows written by the payment queries.
        h.operacao = captura ? "V" : "C";
        h.data = h.dataEvento = now;
        h.valor = *valor / 100.0;
        h.status = int(status);
        gravaHistorico(conexao, pedido, h);
    });
}
