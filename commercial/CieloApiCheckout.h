#pragma once
// Card payments of orders through the card acquirer's hosted checkout: each
// operation takes one order, checks it, renews the API's access token when
// it has lapsed, sends one request through the REST integration engine and
// hands the reply to the reply processing, which sets the order's card
// columns and appends to its card transaction history. Operations never
// throw: they answer "OK" or the error text, and the reply in AJsonRetorno.
#include "commercial/MarventoCheckoutApiConn.h"
#include "platform/db/Query.h"

#include <memory>
#include <string>

class TCieloCheckout {
public:
    TCieloCheckout();
    ~TCieloCheckout();
    TCieloCheckout(const TCieloCheckout&) = delete;
    TCieloCheckout& operator=(const TCieloCheckout&) = delete;

    std::string CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);
    std::string CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno);

    // The value of the first pair of that name (any case, trimmed), depth
    // first, arrays searched in their first element; "" when none, when the
    // text is not a JSON object or on any error.
    static std::string getCamposJsonString(const std::string& json, const std::string& value);
    // The acquirer's status word as a number (0: unknown).
    static int TraduzStatusPagamento(const std::string& status);

    // Reply processing, on the engine's connection; each throws with its
    // message on failure and writes nothing then. Kinds: "I", "U", "G", "D".
    static void ProcessaRetornoLinkPagamento(const std::string& AIdPedido, const std::string& AJson,
                                             TMarventoCheckoutConn& conexao, char tipo);
    static void ProcessaRetornoConsultaPagamentos(const std::string& AIdPedido, const std::string& AJson,
                                                  TMarventoCheckoutConn& conexao);
    static void ProcessaRetornoConsultaOrderNumber(const std::string& AIdPedido, const std::string& AJson,
                                                   TMarventoCheckoutConn& conexao);
    // Capture ("U") or void ("D") of the amount in cents asked for.
    static void ProcessaRetornoTransacao(const std::string& AIdPedido, const std::string& AJson,
                                         TMarventoCheckoutConn& conexao, char tipo, const std::string& AValor);

    static void AtualizaPercentualPreAutorizacao(const std::string& AIdPedido, TMarventoCheckoutConn& conexao);
    static bool PreAutorizacaoVigente(const std::string& AIdPedido, TMarventoCheckoutConn& conexao);
    // Renews the API's token when its validity has passed; throws
    // "Falha ao gerar novo token." when the renewal fails.
    void RetornaToken(const std::string& AIdPedido, const std::string& AIdAPI, TMarventoCheckoutConn& conexao);
    void GeraToken(const std::string& AIdPedido, const std::string& AIdAPI, TMarventoCheckoutConn& conexao);

    db::Query TPedido;
    db::Query TDadosAPI;

    struct Operacao;

private:
    std::string executa(const Operacao& operacao, const std::string& AIdPedido, std::string& AJsonRetorno);
};
