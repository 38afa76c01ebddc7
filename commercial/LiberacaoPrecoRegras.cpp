/*
 * Decides whether the discount of a price release fits the bands of the logged-in user, and works
 * out the table price and the payment conditions that go with it. The decision functions work on
 * values handed to them: the rows from leFaixasUsuario and the flag from permiteLiberacaoForaFaixa
 * fit aplicaFaixas directly, while aplicaFaixasPlanilha expects the bands to pass through
 * mesclaFaixas first. The database readers each open a query of their own on the same named
 * connection, so no state is kept between calls.
 */
#include "commercial/LiberacaoPrecoRegras.h"

#include "dbutil/Rotinas.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/grid/DisplayFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace commercial {
namespace {

constexpr const char* kDataBase = "Data_Base";
// Two limits closer than this leave no two-place value between them.
constexpr double kPasso = 0.01 + 1e-9;

// Keeps null apart from zero, so that a caller can fall back with value_or(0) or, as the tier
// search below does, treat a missing number as a meaning of its own.
std::optional<double> numero(db::Query& q, const char* campo) {
    const db::Field& f = q.fieldByName(campo);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

// The band's kind picks which figure of the discount is compared. Both figures arrive already
// rounded to two places, so a discount of 10.004 % is tested as 10.00 and fits a maximum of 10.
bool segura(const FaixaLiberacao& f, const DescontoLiberacao& d) {
    const double x = f.valor ? d.valor : d.percentual;
    return f.minimo <= x && x <= f.maximo;
}

DecisaoFaixa semFaixa(bool permiteForaFaixa) {
    if (permiteForaFaixa) return {ResultadoFaixa::fora, {}};
    return {ResultadoFaixa::recusado, mensagemSemFaixa()};
}

}  // namespace

std::optional<DescontoLiberacao> calculaDesconto(double precoAnterior, double precoLiberado) {
    // Written as a negation so that NaN, for which the comparison is false, also gives no
    // discount. Equal prices give none either.
    if (!(precoAnterior > precoLiberado)) return std::nullopt;
    // Each figure is rounded by itself from the unrounded prices. From 3.00 to 2.00 gives 33.33 %
    // and 1.00, so neither can be derived exactly from the other.
    return DescontoLiberacao{ArredondaCasas((precoAnterior - precoLiberado) / precoAnterior * 100, 2),
                             ArredondaCasas(precoAnterior - precoLiberado, 2)};
}

std::string mensagemSemFaixa() { return "Usuário não tem permissão para liberação de preço."; }

std::string mensagemForaFaixa(bool faixaValor, const DescontoLiberacao& desconto, double precoLiberado) {
    const std::string inicio = "Usuário não tem permissão de liberação de preço de ";
    if (faixaValor) return inicio + grid::formatNumber(precoLiberado, "R$ ##,###,##0.0000");
    return inicio + grid::formatNumber(desconto.percentual, "") + "%";
}

// Bands of both kinds count here: with 0 to 5 % and a value band of 0 to 20.00, a discount of 8 %
// worth 16.00 is in band through the second. The right to go beyond the bands is looked at after
// they all fail, so a discount that fits is reported as dentro even for a user who has that right.
DecisaoFaixa aplicaFaixas(const std::vector<FaixaLiberacao>& faixas, bool permiteForaFaixa,
                          const DescontoLiberacao& desconto, double precoLiberado) {
    // Must come before the call of back() at the end, which is undefined on an empty vector.
    if (faixas.empty()) return semFaixa(permiteForaFaixa);
    for (const FaixaLiberacao& f : faixas)
        if (segura(f, desconto)) return {ResultadoFaixa::dentro, {}};
    if (permiteForaFaixa) return {ResultadoFaixa::fora, {}};
    return {ResultadoFaixa::recusado, mensagemForaFaixa(faixas.back().valor, desconto, precoLiberado)};
}

std::vector<FaixaLiberacao> mesclaFaixas(std::vector<FaixaLiberacao> faixas) {
    // Ascending minimums let the merge look back at one earlier range instead of all of them. The
    // sort is stable because the kind of the last range decides in aplicaFaixasPlanilha, so bands
    // with equal minimums must keep their given order.
    std::stable_sort(faixas.begin(), faixas.end(),
                     [](const FaixaLiberacao& a, const FaixaLiberacao& b) { return a.minimo < b.minimo; });
    std::vector<FaixaLiberacao> mescladas;
    for (const FaixaLiberacao& f : faixas) {
        // The last range of the same kind, if it reaches this band.
        auto mesma = std::find_if(mescladas.rbegin(), mescladas.rend(),
                                  [&](const FaixaLiberacao& m) { return m.valor == f.valor; });
        // After 0 to 5, a band starting at 5.01 extends the range, while one starting at 5.02
        // opens a new range. The tiny extra in kPasso absorbs the binary error of adding 0.01. The
        // larger maximum is kept because a band may lie inside the range: 2 to 4 after 0 to 10
        // must leave 10.
        if (mesma != mescladas.rend() && f.minimo <= mesma->maximo + kPasso)
            mesma->maximo = std::max(mesma->maximo, f.maximo);
        else mescladas.push_back(f);
    }
    return mescladas;
}

// Differs from aplicaFaixas when kinds are mixed. With 0 to 10 % followed by a value range of 5 to
// 50, a discount of 8 % worth 80.00 is out of band here, because the percentage range is passed
// over.
DecisaoFaixa aplicaFaixasPlanilha(const std::vector<FaixaLiberacao>& faixas, bool permiteForaFaixa,
                                  const DescontoLiberacao& desconto, double precoLiberado) {
    if (faixas.empty()) return semFaixa(permiteForaFaixa);
    const bool tipo = faixas.back().valor;
    for (const FaixaLiberacao& f : faixas)
        if (f.valor == tipo && segura(f, desconto)) return {ResultadoFaixa::dentro, {}};
    if (permiteForaFaixa) return {ResultadoFaixa::fora, {}};
    return {ResultadoFaixa::recusado, mensagemForaFaixa(tipo, desconto, precoLiberado)};
}

// A user without linked bands gets an empty vector, which the band rules answer with the right
// alone. The order matters to callers, since the last band's kind selects the refusal text. A
// TIPO_FAIXA other than "V" is read as a percentage band.
std::vector<FaixaLiberacao> leFaixasUsuario() {
    db::Query q;
    q.setDatabaseName(kDataBase);
    q.sql().add("SELECT F.PERCENTUAL_MINIMO, F.PERCENTUAL_MAXIMO, F.TIPO_FAIXA");
    q.sql().add("  FROM ORVEX_VEN.FAIXA_LIBERACAO_PRECO F, ORVEX_VEN.FAIXA_LIBERACAO_PRECO_USER U");
    q.sql().add(" WHERE U.ID_FAIXA_LIBERACAO_PRECO = F.ID_FAIXA_LIBERACAO_PRECO");
    q.sql().add("   AND TRIM(U.USUARIO) = TRIM(USER)");
    q.sql().add(" ORDER BY F.PERCENTUAL_MINIMO");
    q.open();
    std::vector<FaixaLiberacao> faixas;
    for (; !q.eof(); q.next())
        faixas.push_back({q.fieldByName("PERCENTUAL_MINIMO").asFloat(), q.fieldByName("PERCENTUAL_MAXIMO").asFloat(),
                          q.fieldByName("TIPO_FAIXA").asString() == "V"});
    return faixas;
}

bool permiteLiberacaoForaFaixa() {
    db::Query q;
    q.setDatabaseName(kDataBase);
    q.sql().add("SELECT PERMITE_PREC_FORA_FX_LIBERACAO FROM ORVEX_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)");
    q.open();
    // A user without an employee row has no right; eof is tested first because there is then no
    // row to read the field from.
    return !q.eof() && q.fieldByName("PERMITE_PREC_FORA_FX_LIBERACAO").asFloat() != 0;
}

double arredondaComoBanco(double valor, int casas) {
    if (valor == 0 || !std::isfinite(valor)) return valor;
    const double escala = std::pow(10.0, casas);
    // From this size on, the scaled number is beyond the whole numbers a double holds exactly, so
    // the value goes back unrounded. A product that overflowed to infinity ends here too.
    if (!(std::fabs(valor * escala) < 1e17)) return valor;
    // The shortest decimal form first, so that 2.675 rounds as written.
    char buf[64];
    // Fifteen digits drop the binary error of the product. 1.005 times 100 is held as
    // 100.49999999999999, which would round to 100; as text it becomes 100.5, rounds to 101 and
    // gives 1.01.
    std::snprintf(buf, sizeof buf, "%.15g", valor * escala);
    return std::round(std::strtod(buf, nullptr)) / escala;
}

std::optional<PrecoTabelaLiberacao> precoTabelaLiberacao(double tabela, double produto, double condicao,
                                                         double quantidade) {
    db::Query v;
    v.setDatabaseName(kDataBase);
    v.sql().add("SELECT * FROM ORVEX_VEN.V_TABELA_PRECO_VARIACAO");
    v.sql().add(" WHERE SEQUENCIAL_TABELA_PRECO = :TABELA AND SEQUENCIAL_PRODUTO = :PRODUTO");
    v.sql().add("   AND (SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO)");
    // Only the first row is read, so the row of the exact condition must come before the general
    // one with a null condition. Oracle puts nulls first in a descending sort, hence the NVL to
    // -1.
    v.sql().add(" ORDER BY NVL(SEQUENCIAL_CONDICAO_PAGAMENTO, -1) DESC");
    v.paramByName("TABELA").setAsFloat(tabela);
    v.paramByName("PRODUTO").setAsFloat(produto);
    v.paramByName("CONDICAO").setAsFloat(condicao);
    v.open();
    if (v.eof()) return std::nullopt;

    double base = 0;
    if (numero(v, "VARIACAO_UNIDADE_VENDIDA").value_or(0) == 1) {
        double p = numero(v, "PRECO").value_or(0);
        if (numero(v, "PERMITE_DESCONTO").value_or(0) == 1) p -= p * numero(v, "DESCONTO").value_or(0) / 100;
        static const char* const limites[] = {"FAIXA1", "FAIXA2", "FAIXA3", "FAIXA4", "FAIXA5", "FAIXA6"};
        static const char* const valores[] = {"VLR_DESCONTO_FAIXA",  "VLR_DESCONTO_FAIXA2", "VLR_DESCONTO_FAIXA3",
                                              "VLR_DESCONTO_FAIXA4", "VLR_DESCONTO_FAIXA5", "VLR_DESCONTO_FAIXA6"};
        // Tier i is taken when the quantity is within its limit or when the next limit is null,
        // which leaves the last filled tier open-ended. With limits 10 and 50 and the third null,
        // 30 and 80 both use VLR_DESCONTO_FAIXA2. The preset 5 stands for a quantity above the
        // first five limits when the sixth is filled.
        int faixa = 5;
        for (int i = 0; i < 5; ++i) {
            const auto limite = numero(v, limites[i]);
            if ((limite && quantidade <= *limite) || !numero(v, limites[i + 1])) {
                faixa = i;
                break;
            }
        }
        base = p + numero(v, valores[faixa]).value_or(0);
    } else {
        base = numero(v, "PRECO").value_or(0);
    }

    double acrescimo = 0, limiteDesconto = 0, precisao = 0;
    db::Query c;
    c.setDatabaseName(kDataBase);
    c.sql().add("SELECT ACRESCIMO, LIMITE_DESCONTO, PRECISAO FROM ORVEX_VEN.TABELA_PRECO_CONDICAO");
    c.sql().add(" WHERE SEQUENCIAL_TABELA_PRECO = :TABELA AND SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO");
    c.paramByName("TABELA").setAsFloat(tabela);
    c.paramByName("CONDICAO").setAsFloat(condicao);
    c.open();
    // Without a row for this table and condition the three numbers stay 0, and the price is the
    // base unchanged.
    if (!c.eof()) {
        acrescimo = numero(c, "ACRESCIMO").value_or(0);
        limiteDesconto = numero(c, "LIMITE_DESCONTO").value_or(0);
        precisao = numero(c, "PRECISAO").value_or(0);
    }
    PrecoTabelaLiberacao r;
    r.preco = base;
    // Both adjustments are taken from the same base and rounded separately, not compounded. A base
    // of 200 with 5 and 10 percent at two places gives 200 + 10 - 20 = 190.
    if (acrescimo != 0) r.preco += arredondaComoBanco(base * acrescimo / 100, int(precisao));
    if (limiteDesconto != 0) r.preco -= arredondaComoBanco(base * limiteDesconto / 100, int(precisao));
    r.custo = numero(v, "PRECO_CUSTO").value_or(0);
    // Left optional so that the caller can tell a null from a stored 0.
    r.vendaLiberada = numero(v, "VENDA_LIBERADA");
    return r;
}

// Fifteen significant digits write a whole key without decimals or exponent. NaN and infinity
// become 0, since their printed forms are not SQL numbers.
std::string numeroSql(double valor) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::isfinite(valor) ? valor : 0.0);
    return buf;
}

// The text holds no bind parameters, so it can be put into another statement as long as that one
// uses the alias S. For an unknown client the scalar subquery is null, the equality holds for no
// row and no condition is valid.
std::string condicoesValidasSql(double cliente, double tabela) {
    const std::string t = numeroSql(tabela);
    return "S.SEQUENCIAL_SITUACAO_CLIENTE = (SELECT CL.SEQUENCIAL_SITUACAO_CLIENTE FROM ORVEX_FIN.CLIENTE CL"
           " WHERE CL.CODIGO_CLIENTE = " +
           numeroSql(cliente) +
           ") AND EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO T WHERE T.SEQUENCIAL_TABELA_PRECO = " + t +
           " AND (T.TIPO_PRECO = 'UN'"
           " OR (T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO_CONDICAO TC"
           " WHERE TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
           " AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO))"
           " OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PRECO IP"
           " WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
           " AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO))))";
}

bool condicaoValida(double condicao, double cliente, double tabela) {
    db::Query q;
    q.setDatabaseName(kDataBase);
    q.sql().add("SELECT COUNT(*) QTDE FROM ORVEX_FIN.CONDICAO_SITUACAO S");
    q.sql().add(" WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO AND " + condicoesValidasSql(cliente, tabela));
    q.paramByName("CONDICAO").setAsFloat(condicao);
    q.open();
    // COUNT returns one row even when nothing matches, so the field can be read without testing
    // eof.
    return q.fieldByName("QTDE").asInteger() > 0;
}

// Folds null into zero, for callers that need no distinction between the two; numero above keeps
// it.
double valor(const db::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

std::unique_ptr<db::Query> consulta(const std::string& sql, const std::vector<std::pair<const char*, db::Value>>& ps) {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(kDataBase);
    q->sql().setText(sql);
    for (const auto& [nome, v] : ps) {
        db::Param& p = q->paramByName(nome);
        // A null value carries no type of its own, so the parameter is given one before the value
        // is set.
        if (db::isNull(v)) p.setDataType(db::DataType::Float);
        p.setValue(v);
    }
    q->open();
    return q;
}

}  // namespace commercial
