#pragma once
// The REST integration engine: sends one JSON request to an API configured
// in ORVEX_MAT.INTEGRACAO_API, at the service path of one of its resources
// (ORVEX_MAT.INTEGRACAO_RECURSO), and logs every call of a known resource in
// ORVEX_MAT.INTEGRACAO_LOG with the situation its HTTP status gives. It works
// on a connection of its own, opened with the shared connection's log-on
// and committing every statement at once, so the caller's open transaction
// is never part of its writes. The API's password and token go only into the
// request; the log, the results and the messages never hold them.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/net/Json.h"

#include <memory>
#include <string>

enum class TAutenticacao { BASIC, OAUTH2 };

class TMarventoCheckoutConn {
public:
    TMarventoCheckoutConn();
    ~TMarventoCheckoutConn();
    TMarventoCheckoutConn(const TMarventoCheckoutConn&) = delete;
    TMarventoCheckoutConn& operator=(const TMarventoCheckoutConn&) = delete;

    // Sends the request and logs it. "OK" on success, else the error JSON
    // text; never throws. AStatusCode keeps its value when no reply came.
    std::string RequestJson(const std::string& AIdAPI, const std::string& AOperacao, const std::string& AServico,
                            const std::string& ARecurso, const std::string& Aid_integracao, const net::Json& AJson,
                            const std::string& AParametro, int& AStatusCode, std::string& AJsonRetorno,
                            const std::string& AMetodoLog, TAutenticacao AAutenticacao, bool AVerificaVigencia,
                            bool ADataVigente);

    // A resource of that name (any case) belongs to the API and the API has a URL.
    bool RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso);
    // The resource's service path under the same conditions; the name itself otherwise.
    std::string RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso);
    // The HTTP method of an operation text by its first letter: I POST, U PUT, G GET, D DELETE, else PATCH.
    static std::string RetornaMetodo(const std::string& AOperacao);
    // "delete", "insert" or "update" by the first letter.
    static std::string RetornaOperacao(const std::string& AOperacao);
    static net::Json RetornaHeadJson(const std::string& ADocumento, const std::string& AOperacao,
                                     const std::string& Aid_integracao);
    // The next value of the named sequence, on this engine's connection.
    double RetornaSequencial(const std::string& name);
    // Writes the call log; never throws.
    void GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso, const std::string& AInicio,
                            const std::string& ARetorno, const std::string& AEnvio, const std::string& AChave,
                            int AStatusCode, const std::string& AMetodo);
    static std::string RetornaJsonErro(const std::string& AMensagem);
    static std::string RetornaJsonPagamentoExpirado(const std::string& AProductId);

    // Connects when not connected: the shared connection's log-on, then the
    // role and the session's language settings.
    void FDConnectionBeforeConnect();
    void FDConnectionAfterConnect(db::Database& sender);
    // The engine's connection name, for queries of callers that work on it.
    const std::string& connectionName() const { return FDConnection.databaseName(); }
    // Opens the connection when needed (the callers' queries run on it too).
    void conectar();
    void desconectar() { FDConnection.close(); }

    db::Database FDConnection;
    db::Query TDadosAPI;
    db::Query TIntegracaoRecurso;
    db::Query TIntegracaoLog;

private:
    bool abreRecurso(const std::string& AIdAPI, const std::string& ANomeRecurso, bool idAsNumber);
    void abreAPI(const std::string& AIdAPI);
};

// The situation, short message and resolve flag logged for an HTTP status.
struct SituacaoIntegracao {
    std::string situacao;
    std::string mensagem;
    int resolve;
};
SituacaoIntegracao situacaoPorStatus(int status);
