/*
 * Sends JSON requests to a REST API whose address and credentials are rows in the database, and
 * records the outcome of the calls in log tables. RequestJson is the main path: abreAPI loads the
 * API row, the request is built and sent, and GravaLogIntegracao stores what was sent and
 * received. The object has its own Oracle connection, opened on first need by conectar with the
 * parameters of the shared one, so its log transactions are separate from the shared session's
 * work. The member queries are reused from call to call, so a method that needs a row must read it
 * before another method reopens the same query.
 */
#include "commercial/MarventoCheckoutApiConn.h"

#include "host/InstallationSettings.h"
#include "platform/db/Convert.h"
#include "platform/net/HttpClient.h"

#include <QApplication>
#include <QDateTime>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <stdexcept>

namespace {

const char* const kSemConexao = "Não foi possível conectar ao banco de dados.";
constexpr int kTimeoutPadraoSegundos = 30;

std::string upper(std::string text) { return db::upperCase(std::move(text)); }

// Empty text gives '\0', which falls into the default branch of the switches below. The cast is
// needed because toupper is undefined for negative char values, such as accented letters.
char primeiraLetra(const std::string& text) {
    return text.empty() ? '\0' : char(std::toupper(static_cast<unsigned char>(text[0])));
}

// Builds a day number with the time as its fraction, so noon adds 43200000 / 86400000 = 0.5. The
// clock is read once, so that date and time cannot fall on different sides of midnight.
db::DateTime agora() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    return db::DateTime{double(db::dayNumber(d.year(), d.month(), d.day())) +
                        now.time().msecsSinceStartOfDay() / 86400000.0};
}

// The operation word logged for a request kind.
std::string palavraOperacao(const std::string& metodo) {
    if (metodo == "POST") return "INCLUSÃO";
    if (metodo == "PUT") return "ALTERAÇÃO";
    if (metodo == "GET") return "CONSULTA";
    if (metodo == "DELETE") return "EXCLUSÃO";
    return "PATCH";
}

// The read time-out of the calls: setting "rest/timeout_seconds", 30 s by default.
int timeoutMs() {
    // Empty text, text that is no number, a number too large for int, zero and negative values all
    // end at the default. stoi stops at the first character that is no digit, so "45s" counts as
    // 45 seconds.
    const std::string text = settings::setting("rest/timeout_seconds");
    try {
        const int seconds = text.empty() ? kTimeoutPadraoSegundos : std::stoi(text);
        return (seconds > 0 ? seconds : kTimeoutPadraoSegundos) * 1000;
    } catch (const std::exception&) {
        return kTimeoutPadraoSegundos * 1000;
    }
}

// Queries find their connection by name, so each object needs a name of its own. The atomic
// counter keeps names distinct even when objects are created on several threads.
std::string nomeConexao() {
    static std::atomic<int> counter{0};
    return "MarventoCheckoutConn_" + std::to_string(++counter);
}

}  // namespace

// The ranges leave gaps: 415 to 499, for instance, reach the last return. The third member goes to
// RESOLVE_INTEGRACAO and is 0 for success alone. 10061 is no HTTP status but the Winsock code for
// a refused connection.
SituacaoIntegracao situacaoPorStatus(int status) {
    if (status >= 200 && status <= 299) return {"Integração Concluida", "Integração OK", 0};
    if (status >= 300 && status <= 414) return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
    if (status >= 500 && status <= 511) return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
    if (status == 10061) return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

// Nothing is opened here; the queries are merely tied to the connection's generated name. The
// callback captures this, so the object has to stay at its address while the connection can still
// open.
TMarventoCheckoutConn::TMarventoCheckoutConn() : FDConnection(nomeConexao()) {
    FDConnection.setDriverName("ORACLE");
    FDConnection.setLoginPrompt(false);
    FDConnection.afterConnect = [this](db::Database& sender) { FDConnectionAfterConnect(sender); };
    for (db::Query* q : {&TDadosAPI, &TIntegracaoRecurso, &TIntegracaoLog}) q->setDatabaseName(connectionName());
    // The statement drops one trailing slash from the URL, because RequestJson joins address and
    // path with a slash of its own.
    TDadosAPI.sql().add(
        "SELECT ID_INTEGRACAO_API, NOME, CASE WHEN SUBSTR(URL, LENGTH(URL), 1) = '/' THEN SUBSTR(URL, 1, LENGTH(URL) "
        "- 1) ELSE URL END URL, TRIM(USUARIO) USUARIO, TRIM(SENHA) SENHA, TRIM(TOKEN) TOKEN FROM "
        "ORVEX_MAT.INTEGRACAO_API WHERE ID_INTEGRACAO_API = :ID_INTEGRACAO_API");
}

// The queries are closed before the connection they read through.
TMarventoCheckoutConn::~TMarventoCheckoutConn() {
    for (db::Query* q : {&TDadosAPI, &TIntegracaoRecurso, &TIntegracaoLog}) q->close();
    FDConnection.close();
}

// Copies the login from the shared connection, which therefore has to be registered with a server
// name before the first call that needs the database.
void TMarventoCheckoutConn::FDConnectionBeforeConnect() {
    db::Database* shared = db::Database::find("Data_Base");
    if (!shared || shared->paramValue("SERVER NAME").empty()) throw std::runtime_error(kSemConexao);
    FDConnection.setParams({"SERVER NAME=" + shared->paramValue("SERVER NAME"),
                            "USER NAME=" + shared->paramValue("USER NAME"),
                            "PASSWORD=" + shared->paramValue("PASSWORD")});
}

// Roles and NLS settings belong to an Oracle session, so this new session inherits neither from
// the shared one. The text is cleared between the two statements because add appends to it.
void TMarventoCheckoutConn::FDConnectionAfterConnect(db::Database&) {
    db::Query q;
    q.setDatabaseName(connectionName());
    q.sql().add(settings::setRoleStatement(settings::rolePassword()));
    q.execSQL();
    q.sql().clear();
    q.sql().add(" BEGIN ORVEX.SET_NLS_PARAMETERS; END;");
    q.execSQL();
}

// Called at the start of each database method, and cheap once connected. After a database error
// the connection is closed before the error goes on, so that the next call tries again from the
// start instead of returning at the first test.
void TMarventoCheckoutConn::conectar() {
    if (FDConnection.connected()) return;
    FDConnectionBeforeConnect();
    try {
        FDConnection.open();
    } catch (const db::DatabaseError&) {
        FDConnection.close();
        throw;
    }
}

// Leaves TDadosAPI open, possibly without a row; RequestJson tests for that, reads the address and
// credentials and closes it.
void TMarventoCheckoutConn::abreAPI(const std::string& AIdAPI) {
    conectar();
    TDadosAPI.close();
    TDadosAPI.paramByName("ID_INTEGRACAO_API").setAsString(AIdAPI);
    TDadosAPI.open();
}

// Leaves TIntegracaoRecurso open on the match with the lowest ID, for the caller to read and
// close. Resource names are compared in upper case. GravaLogIntegracao passes comUrl as false, so
// that a call refused because its API has no URL can still be logged.
bool TMarventoCheckoutConn::abreRecurso(const std::string& AIdAPI, const std::string& ANomeRecurso, bool comUrl) {
    conectar();
    TIntegracaoRecurso.close();
    TIntegracaoRecurso.sql().clear();
    TIntegracaoRecurso.sql().add(
        std::string("SELECT R.ID_INTEGRACAO_RECURSO, R.ID_INTEGRACAO_API, R.NOME_RECURSO, R.STORED_PROCEDURE, "
                    "R.FREQUENCIA, R.ID_JOB, R.RESOLVE_AUTOMATICO, R.PONTEIRO_INTEGRACAO, R.ULTIMA_MENSAGEM "
                    "FROM ORVEX_MAT.INTEGRACAO_RECURSO R JOIN ORVEX_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = "
                    "R.ID_INTEGRACAO_API WHERE UPPER(R.NOME_RECURSO) = :NOME_RECURSO AND R.ID_INTEGRACAO_API = "
                    ":ID_INTEGRACAO_API") +
        (comUrl ? " AND A.URL IS NOT NULL" : "") + " ORDER BY R.ID_INTEGRACAO_RECURSO");
    TIntegracaoRecurso.paramByName("NOME_RECURSO").setAsString(upper(ANomeRecurso));
    TIntegracaoRecurso.paramByName("ID_INTEGRACAO_API").setAsString(AIdAPI);
    TIntegracaoRecurso.open();
    return !TIntegracaoRecurso.isEmpty();
}

// A resource counts as enabled when its row exists and its API has a URL; no other column is
// consulted.
bool TMarventoCheckoutConn::RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso) {
    const bool habilitado = abreRecurso(AIdAPI, ANomeRecurso, true);
    TIntegracaoRecurso.close();
    return habilitado;
}

// The service name is the content of STORED_PROCEDURE, or the resource name itself when no row
// with a URL is found.
std::string TMarventoCheckoutConn::RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso) {
    std::size_t used = 0;
    long long id = 0;
    try {
        id = std::stoll(AIdAPI, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoll accepts a number followed by other text, so the count of characters used is compared
    // with the length: "12x" uses 2 of 3 and is rejected. The query then gets the normalized
    // number, "7" for "007".
    if (used == 0 || used != AIdAPI.size()) throw std::runtime_error("'" + AIdAPI + "' is not a valid integer value");
    std::string servico = ANomeRecurso;
    if (abreRecurso(std::to_string(id), ANomeRecurso, true))
        servico = TIntegracaoRecurso.fieldByName("STORED_PROCEDURE").asString();
    TIntegracaoRecurso.close();
    return servico;
}

// Expects an operation word, not an HTTP method, and looks at its first letter in either case:
// "insert" gives POST. "POST" or "PUT" passed in would begin with P and give PATCH.
std::string TMarventoCheckoutConn::RetornaMetodo(const std::string& AOperacao) {
    switch (primeiraLetra(AOperacao)) {
    case 'I': return "POST";
    case 'U': return "PUT";
    case 'G': return "GET";
    case 'D': return "DELETE";
    default: return "PATCH";
    }
}

// Unlike RetornaMetodo, this has no case for reading: a word starting with G becomes "update".
std::string TMarventoCheckoutConn::RetornaOperacao(const std::string& AOperacao) {
    switch (primeiraLetra(AOperacao)) {
    case 'D': return "delete";
    case 'I': return "insert";
    default: return "update";
    }
}

net::Json TMarventoCheckoutConn::RetornaHeadJson(const std::string& ADocumento, const std::string& AOperacao,
                                                 const std::string& Aid_integracao) {
    net::Json head = net::Json::object();
    head["documento"] = ADocumento;
    head["operacao"] = AOperacao;
    std::size_t used = 0;
    // Empty or non-numeric text makes stod itself throw, and a number with trailing text is
    // rejected by the length test. Both errors reach the caller.
    const double id = std::stod(Aid_integracao, &used);
    if (used != Aid_integracao.size()) throw std::runtime_error("'" + Aid_integracao + "' is not a valid number");
    head["id_integracao"] = id;
    return head;
}

// The sequence name is joined into the statement because a bind parameter can stand for a value
// but not for an identifier. A number drawn is used up even if the caller later rolls back, so
// gaps are normal. conectar runs outside the try, so a connection failure keeps its own message;
// an error while opening the query is reported as a missing sequence.
double TMarventoCheckoutConn::RetornaSequencial(const std::string& name) {
    const std::string nome = db::trimmed(name);
    conectar();
    db::Query q;
    q.setDatabaseName(connectionName());
    q.sql().add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
    try {
        q.open();
    } catch (const std::exception&) {
        throw std::runtime_error("Sequence " + nome + " não existe!");
    }
    return q.fieldByName("SEQUENCIAL").asFloat();
}

// errorCode is the same text for every failure. The status of an actual reply is handed back by
// RequestJson in AStatusCode.
std::string TMarventoCheckoutConn::RetornaJsonErro(const std::string& AMensagem) {
    net::Json erro = net::Json::object();
    erro["errorCode"] = "404";
    erro["status"] = "Erro";
    erro["message"] = AMensagem;
    return net::jsonText(erro);
}

std::string TMarventoCheckoutConn::RetornaJsonPagamentoExpirado(const std::string& AProductId) {
    const std::string now = QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss.zzz").toStdString() + "Z";
    net::Json payment = net::Json::object();
    payment["$id"] = "3";
    payment["price"] = "0";
    payment["numberOfPayments"] = "1";
    payment["createdDate"] = now;
    payment["status"] = "EXPIRED";
    net::Json order = net::Json::object();
    order["$id"] = "2";
    order["orderNumber"] = "";
    order["createdDate"] = now;
    order["payment"] = payment;
    net::Json outer = net::Json::object();
    outer["$id"] = "1";
    outer["productId"] = AProductId;
    outer["createdDate"] = now;
    outer["orders"] = net::Json::array({order});
    return net::jsonText(outer);
}

// Writes one log row and updates the resource's pointer and last message. When the resource has no
// row for this API, nothing is written and nobody is told.
void TMarventoCheckoutConn::GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso,
                                               const std::string& AInicio, const std::string& ARetorno,
                                               const std::string& AEnvio, const std::string& AChave, int AStatusCode,
                                               const std::string& AMetodo) {
    const std::string palavra = AInicio.empty() ? palavraOperacao(AMetodo) : AInicio + " " + palavraOperacao(AMetodo);
    const SituacaoIntegracao situacao = situacaoPorStatus(AStatusCode);
    try {
        if (abreRecurso(AIdAPI, ARecurso, false)) {
            const double idRecurso = TIntegracaoRecurso.fieldByName("ID_INTEGRACAO_RECURSO").asFloat();
            // Drawn before the insert because the same number is needed again to find the row in
            // the update that follows.
            const double idLog = RetornaSequencial("orvex_mat.sq_integracao_log");
            // Each statement commits by itself on this connection; the log row
            // and its texts go in one transaction so no half row is left.
            FDConnection.startTransaction();
            try {
                TIntegracaoLog.close();
                TIntegracaoLog.sql().clear();
                TIntegracaoLog.sql().add(
                    "INSERT INTO ORVEX_MAT.INTEGRACAO_LOG (ID_INTEGRACAO_LOG, ID_INTEGRACAO_RECURSO, TIMESTAMP_LOG, "
                    "IDENTIFICADOR, CHAVE, SITUACAO, RESOLVE_INTEGRACAO) VALUES (:ID_INTEGRACAO_LOG, "
                    ":ID_INTEGRACAO_RECURSO, :TIMESTAMP_LOG, :IDENTIFICADOR, :CHAVE, :SITUACAO, :RESOLVE_INTEGRACAO)");
                TIntegracaoLog.paramByName("ID_INTEGRACAO_LOG").setAsFloat(idLog);
                TIntegracaoLog.paramByName("ID_INTEGRACAO_RECURSO").setAsFloat(idRecurso);
                TIntegracaoLog.paramByName("TIMESTAMP_LOG").setAsDateTime(agora());
                TIntegracaoLog.paramByName("IDENTIFICADOR").setAsString(palavra);
                TIntegracaoLog.paramByName("CHAVE").setAsString(AChave);
                TIntegracaoLog.paramByName("SITUACAO").setAsString(situacao.situacao);
                TIntegracaoLog.paramByName("RESOLVE_INTEGRACAO").setAsInteger(situacao.resolve);
                TIntegracaoLog.execSQL();
                // Adds the long texts as memos to the row just inserted, which this connection
                // sees before the commit. The reply is stored in both json_retorno and
                // mensagem_retorno.
                db::Query textos;
                textos.setDatabaseName(connectionName());
                textos.sql().add(
                    "update orvex_mat.integracao_log set json_envio = :json_envio, json_retorno = :json_retorno, "
                    "mensagem_retorno = :mensagem_retorno where id_integracao_log = :id_integracao_log");
                textos.paramByName("json_envio").setAsMemo(AEnvio);
                textos.paramByName("json_retorno").setAsMemo(ARetorno);
                textos.paramByName("mensagem_retorno").setAsMemo(ARetorno);
                textos.paramByName("id_integracao_log").setAsFloat(idLog);
                textos.execSQL();
                // Part of the same transaction, so the pointer and last message move forward only
                // together with a stored log row.
                db::Query recurso;
                recurso.setDatabaseName(connectionName());
                recurso.sql().add(
                    "UPDATE ORVEX_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :PONTEIRO, ULTIMA_MENSAGEM = "
                    ":MENSAGEM WHERE ID_INTEGRACAO_RECURSO = :ID");
                recurso.paramByName("PONTEIRO").setAsDateTime(agora());
                recurso.paramByName("MENSAGEM").setAsString(situacao.mensagem);
                recurso.paramByName("ID").setAsFloat(idRecurso);
                recurso.execSQL();
                FDConnection.commit();
            } catch (...) {
                // Undoes the row and its texts together. The rethrown error ends in the outer
                // catch, and the calling request goes on.
                if (FDConnection.inTransaction()) FDConnection.rollback();
                throw;
            }
        }
    } catch (const std::exception&) {
        // A failed log never changes the call's result.
    }
    // Closing has its own try because RequestJson also logs from inside its catch block, where an
    // exception from here would escape to its caller.
    try {
        TIntegracaoLog.close();
        TIntegracaoRecurso.close();
    } catch (const std::exception&) {}
}

// Returns "OK" or an error as JSON text, so callers test the result rather than catch std
// exceptions. AJsonRetorno receives the reply body, even for an error status. AStatusCode is
// written when a reply arrives or the URL is missing; after a transport failure it still holds the
// caller's value, which then classifies the log entry, so it must be set before the call.
std::string TMarventoCheckoutConn::RequestJson(const std::string& AIdAPI, const std::string& AOperacao,
                                               const std::string& AServico, const std::string& ARecurso,
                                               const std::string& Aid_integracao, const net::Json& AJson,
                                               const std::string& AParametro, int& AStatusCode,
                                               std::string& AJsonRetorno, const std::string& AMetodoLog,
                                               TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente) {
    AJsonRetorno.clear();
    std::string resultado = "OK";
    const std::string metodo = RetornaMetodo(AOperacao);
    const std::string metodoLog = RetornaMetodo(AMetodoLog);
    // Declared outside the try so that the catch block can log what was to be sent; it stays empty
    // if AJson cannot be serialized.
    std::string envio;
    try {
        envio = net::jsonText(AJson);
        abreAPI(AIdAPI);
        if (TDadosAPI.isEmpty() || TDadosAPI.fieldByName("URL").isNull()) {
            AStatusCode = 500;
            AJsonRetorno = RetornaJsonErro("URL API não informado.");
            resultado = AJsonRetorno;
            GravaLogIntegracao(AIdAPI, ARecurso, "", resultado, envio, Aid_integracao, AStatusCode, metodoLog);
            return resultado;
        }
        const std::string base = TDadosAPI.fieldByName("URL").asString();
        std::string caminho = AServico;
        while (!caminho.empty() && caminho.front() == '/') caminho.erase(0, 1);
        std::string consulta;
        // Splits the parameter at its first question mark. "15?tipo=a" adds "/15" to the path and
        // "tipo=a" as the query, "?tipo=a" adds a query alone, and "15" a path segment alone.
        if (!AParametro.empty()) {
            const std::size_t interrogacao = AParametro.find('?');
            const std::string segmento = AParametro.substr(0, interrogacao);
            if (interrogacao != std::string::npos) consulta = AParametro.substr(interrogacao + 1);
            if (!segmento.empty()) caminho += "/" + segmento;
        }
        QUrl url(QString::fromStdString(base + "/" + caminho), QUrl::TolerantMode);
        if (!consulta.empty()) url.setQuery(QUrlQuery(QString::fromStdString(consulta)));

        net::Request request;
        request.url = url;
        request.readTimeoutMs = timeoutMs();
        // Any mode other than BASIC sends the stored token as a bearer. The query may be closed
        // after this point because the credentials have been copied into the request.
        if (AAutenticacao == TAutenticacao::BASIC)
            request.basic = std::make_unique<net::BasicCredentials>(
                net::BasicCredentials{QString::fromStdString(TDadosAPI.fieldByName("USUARIO").asString()),
                                      QString::fromStdString(TDadosAPI.fieldByName("SENHA").asString())});
        else request.bearer = QString::fromStdString(TDadosAPI.fieldByName("TOKEN").asString());
        TDadosAPI.close();

        net::TlsOptions tls;
        tls.caFile = QString::fromStdString(settings::setting("rest/ca_file"));
        std::string conteudo;
        try {
            net::HttpClient client(tls);
            // Active windows exist only in a widget application. The cast gives null under a plain
            // QCoreApplication, and no caller window is then set.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                client.setCaller(QApplication::activeWindow());
            // GET and DELETE go out with an empty body, yet the log still records the JSON passed
            // in.
            const bool comCorpo = metodo == "POST" || metodo == "PUT" || metodo == "PATCH";
            const net::Reply reply =
                client.send(request, QByteArray::fromStdString(metodo),
                            comCorpo ? QByteArray::fromStdString(envio) : QByteArray(), "application/json");
            conteudo = reply.body.toStdString();
            AJsonRetorno = conteudo;
            AStatusCode = reply.status;
            if (reply.status >= 300) {
                // An empty 404 is an expected answer when the caller asked for the validity check
                // and the date is no longer current. The result stays "OK" and AJsonRetorno gets
                // the expired payment, while the log keeps the real 404 and the empty body. Any
                // other status from 300 up becomes an error that carries the body.
                if (AVerificaVigencia && conteudo.empty() && reply.status == 404 && !ADataVigente)
                    AJsonRetorno = RetornaJsonPagamentoExpirado("");
                else throw std::runtime_error("Erro ao executar " + conteudo);
            }
        } catch (const net::HttpError&) {
            // Turns a transport error into the common kind handled below. The message ends without
            // a body because no reply was read.
            throw std::runtime_error("Erro ao executar ");
        }
        GravaLogIntegracao(AIdAPI, ARecurso, "", conteudo, envio, Aid_integracao, AStatusCode, metodoLog);
    } catch (const std::exception& e) {
        // Failures of the database, the request or the server meet here. The log then holds the
        // same error JSON that the caller receives.
        resultado = RetornaJsonErro(e.what());
        GravaLogIntegracao(AIdAPI, ARecurso, "", resultado, envio, Aid_integracao, AStatusCode, metodoLog);
    }
    return resultado;
}
