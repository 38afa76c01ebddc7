#pragma once
// The rules of price releases shared by the release list, its detail form and
// the release worksheet: the discount of a release, the user's discount bands,
// the table price a release departs from and whether a payment condition may
// be used with a client and a price table.
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace commercial {

// One discount band of a user. A value band's limits are amounts of money, a
// percentage band's are percentages; both limits are inclusive.
struct FaixaLiberacao {
    double minimo = 0;
    double maximo = 0;
    bool valor = false;  // TIPO_FAIXA "V"
};

// The discount of a release: percentage and value, each rounded to 2 places.
struct DescontoLiberacao {
    double percentual = 0;
    double valor = 0;
};

// Computed only when the price before is above the released price.
std::optional<DescontoLiberacao> calculaDesconto(double precoAnterior, double precoLiberado);

enum class ResultadoFaixa { dentro, fora, recusado };

struct DecisaoFaixa {
    ResultadoFaixa resultado = ResultadoFaixa::dentro;
    std::string mensagem;  // the refusal's text
};

// The refusal texts of the band rule.
std::string mensagemSemFaixa();
std::string mensagemForaFaixa(bool faixaValor, const DescontoLiberacao& desconto, double precoLiberado);

// The band rule of a release: the first band (in the given order) that holds
// the discount makes it in band; none holds it: out of band with the right,
// else refused with a text that depends on the last band's kind. No bands:
// out of band with the right, else refused.
DecisaoFaixa aplicaFaixas(const std::vector<FaixaLiberacao>& faixas, bool permiteForaFaixa,
                          const DescontoLiberacao& desconto, double precoLiberado);

// The worksheet's bands: per kind, bands that overlap or touch (no two-place
// value fits between them) merged into one range; ranges ordered by minimum.
std::vector<FaixaLiberacao> mesclaFaixas(std::vector<FaixaLiberacao> faixas);

// The worksheet's rule over merged ranges: the kind of the last range decides,
// the discount being in band when a range of that kind holds it.
DecisaoFaixa aplicaFaixasPlanilha(const std::vector<FaixaLiberacao>& faixas, bool permiteForaFaixa,
                                  const DescontoLiberacao& desconto, double precoLiberado);

// ---- Read from the database "Data_Base"

// The logged-in user's bands, ascending by minimum.
std::vector<FaixaLiberacao> leFaixasUsuario();
// PERMITE_PREC_FORA_FX_LIBERACAO of the user's employee row is non-zero.
bool permiteLiberacaoForaFaixa();

// The table price of a release.
struct PrecoTabelaLiberacao {
    double preco = 0;
    double custo = 0;
    std::optional<double> vendaLiberada;
};

// ROUND(x, places) as the database rounds: halves away from zero.
double arredondaComoBanco(double valor, int casas);

// The table price of the product in the table for the condition and quantity;
// nullopt when the price view has no row for the table and product.
std::optional<PrecoTabelaLiberacao> precoTabelaLiberacao(double tabela, double produto, double condicao,
                                                         double quantidade);

// The SQL condition (aliases: S for ORVEX_FIN.CONDICAO_SITUACAO, its
// SEQUENCIAL_CONDICAO_PAGAMENTO the condition) that keeps the conditions of
// the client's situation valid for the table: a "CA" table listing it, a "CO"
// table with an item price of it, or a "UN" table. The keys are numbers
// written into the text.
std::string condicoesValidasSql(double cliente, double tabela);

// Whether the condition is valid for the client (ORVEX_FIN.CLIENTE code) and table.
bool condicaoValida(double condicao, double cliente, double tabela);

// A key written as SQL number text ("12", "3.5").
std::string numeroSql(double valor);

// A field's number, 0 when null.
double valor(const db::Field& f);

// A statement on the shared database, opened with its parameters; a missing
// key binds as a null number, so that the statement then finds nothing.
std::unique_ptr<db::Query> consulta(const std::string& sql, const std::vector<std::pair<const char*, db::Value>>& ps);

}  // namespace commercial
