// The customer exit's proposals: the customer's price table (or its agent's
// only one), the payment condition allowed for its situation, its payment
// kinds, and the postal-code checks of its entity and record.
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"

using namespace orders::cabecalho;

namespace {

// Fills an order with what its customer implies, and stops the caller when the customer's address
// data is incomplete. The proposals hand on to each other through MainTable: the condition query
// reads the table number written before it, and the default payment kind is filtered by the
// condition written before that, so they must run as table, condition, kind. A single choice is
// normally filled in and locked, while several leave the field open. The postal-code checks write
// nothing; they warn and throw db::Abort at the first gap.
const char kCR[] = "\r";

void aviso(const std::string& texto) { forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok}); }

}  // namespace

// Acts when the order has no table or RegistroAlterado reports a change, and not while sair is
// set; Secao_OK is set on each call regardless. The customer's tables are tried first, then the
// representative's if the number is still zero.
void TF_DigitacaoPedidoDetalhe::propoeTabelaPreco(double representante, double empresa) {
    db::Query& pedido = *MainTable;
    Secao_OK = true;
    if ((campoNumero("NUMERO_TABELA") == 0 || RegistroAlterado(MainTable)) && !sair) {
        const bool descentralizada = parametroVenda("TABELA_PRECO_DESCENTRALIZADA", empresa) == 1;
        // This text and the CODIGO_EMPRESA parameter go together: both queries bind it under the
        // same test, since the name is not in the SQL otherwise.
        const std::string empresaTabela = descentralizada ? " AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA" : "";
        db::Query t;
        // The descending order puts the customer's default on the first row, the one aplica reads:
        // with PADRAO 0, 1 and null, the table marked 1 is proposed.
        prepara(t,
                "SELECT /*PRG#270*/ T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_QTDE_NEGOCIADA,"
                " T.VARIACAO_UNIDADE_VENDIDA FROM ORVEX_VEN.TABELA_PRECO T, ORVEX_FIN.CLIENTE_TABELA_PRECO CT"
                " WHERE CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
                " AND CT.CODIGO_CLIENTE = :CODIGO_CLIENTE AND NVL(T.CANCELADO, 0) <> 1" +
                    empresaTabela + " ORDER BY NVL(CT.PADRAO, 0) DESC");
        t.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
        if (descentralizada) t.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
        t.open();
        // Reads the current row of either query, so both must select these four columns under the
        // same names. A null variation is passed on as 0.
        auto aplica = [&](db::Query& r) {
            pedido.fieldByName("NUMERO_TABELA").setValue(r.fieldByName("NUMERO_TABELA").value());
            pedido.fieldByName("DESCRICAO_TABELA_PRECO").setValue(r.fieldByName("DESCRICAO").value());
            pedido.fieldByName("TIPO_QTDE_NEGOCIADA").setValue(r.fieldByName("TIPO_QTDE_NEGOCIADA").value());
            pedido.fieldByName("VARIACAO_UNIDADE_VENDIDA").setValue(r.fieldByName("VARIACAO_UNIDADE_VENDIDA").value());
            TabelaPreco_OK = true;
            aplicaTabelaPreco(r.fieldByName("TIPO_QTDE_NEGOCIADA").asString(),
                              db::toFloatOrZero(r.fieldByName("VARIACAO_UNIDADE_VENDIDA").value()));
        };
        if (!t.isEmpty()) {
            aplica(t);
            // One table leaves no choice and locks the field. With three, 3 < 2 is false, so the
            // first is filled in but can be replaced.
            travaCampo(*DBEdit5, *B_TabelaPreco, t.recordCount() < 2);
        } else {
            travaCampo(*DBEdit5, *B_TabelaPreco, false);
        }
        if (campoNumero("NUMERO_TABELA") == 0) {
            db::Query r;
            prepara(r,
                    "SELECT /*PRG#270*/ T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_QTDE_NEGOCIADA,"
                    " T.VARIACAO_UNIDADE_VENDIDA, COUNT(*) OVER () QTDE FROM ORVEX_VEN.TABELA_PRECO T,"
                    " ORVEX_VEN.TABELA_PRECO_REPRESENTANTE TR"
                    " WHERE TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
                    " AND TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1" +
                        empresaTabela);
            r.paramByName("CODIGO_REPRESENTANTE").setAsFloat(representante);
            if (descentralizada) r.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
            r.open();
            if (r.isEmpty()) travaCampo(*DBEdit5, *B_TabelaPreco, false);
            else if (r.fieldByName("QTDE").asFloat() == 1) {
                // The window count in QTDE is the same on each row, so the first row is enough to
                // know the table is the only one. With two or more nothing is proposed, and the
                // field stays as the customer step left it.
                aplica(r);
                travaCampo(*DBEdit5, *B_TabelaPreco, true);
            }
        }
    }
}

// Needs the customer and the price table already on the order: without a matching table the join
// returns nothing and the condition fields keep their values.
void TF_DigitacaoPedidoDetalhe::propoeCondicaoPagamento() {
    db::Query& pedido = *MainTable;
    if ((campoNulo("CODIGO_CONDICAO_PAGAMENTO") || RegistroAlterado(MainTable)) && !sair) {
        // A condition must be linked to the customer's situation and fit the table's price type:
        // UN accepts any of those, CA needs a row in TABELA_PRECO_CONDICAO, and CO needs an item
        // price for that condition. DISTINCT matters because the rows are counted below, and a
        // condition repeated by the joins would pass for two choices.
        const std::string base =
            "SELECT /*PRG#270*/ DISTINCT CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO,"
            " CP.SEQUENCIAL_CONDICAO_PAGAMENTO FROM ORVEX_VEN.CONDICAO_PAGAMENTO CP, "
            "ORVEX_FIN.CONDICAO_SITUACAO S,"
            " ORVEX_FIN.CLIENTE C, ORVEX_VEN.TABELA_PRECO T"
            " WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO"
            " AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE"
            " AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND T.NUMERO_TABELA = :NUMERO_TABELA"
            " AND (T.TIPO_PRECO = 'UN'"
            " OR (T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM ORVEX_VEN.TABELA_PRECO_CONDICAO TC"
            " WHERE TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
            " AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO))"
            " OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PRECO IP"
            " WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
            " AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)))";
        auto abre = [&](db::Query& q, bool principal) {
            prepara(q, base + (principal ? " AND S.PRINCIPAL = 1" : ""));
            q.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
            q.paramByName("NUMERO_TABELA").setAsFloat(campoNumero("NUMERO_TABELA"));
            q.open();
        };
        auto aplica = [&](db::Query& q) {
            pedido.fieldByName("CODIGO_CONDICAO_PAGAMENTO")
                .setValue(q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").value());
            pedido.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").setValue(q.fieldByName("DESCRICAO").value());
            pedido.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
                .setValue(q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").value());
        };
        db::Query q;
        abre(q, false);
        if (q.recordCount() == 1) {
            aplica(q);
            travaCampo(*DBEdit6, *B_CondicaoPagamento, true);
            CondicaoPagamento_OK = true;
        } else {
            // Reached with no condition or with several. If none is allowed, this narrower query
            // is empty too and nothing is written. If four are allowed and one is principal, that
            // one is filled in and the field stays open.
            db::Query p;
            abre(p, true);
            if (!p.isEmpty()) aplica(p);
            travaCampo(*DBEdit6, *B_CondicaoPagamento, false);
        }
    }
}

// Works in two passes. The first looks at the customer's own kinds whatever the condition, the
// second at those permitted for the condition. The second runs when the kind is still null, or
// when RegistroAlterado reports a change, and can then replace the first one's choice.
void TF_DigitacaoPedidoDetalhe::propoeEspecieCobranca(double representante, double empresa) {
    db::Query& pedido = *MainTable;
    const double busca = parametroVenda("BUSCA_ESPECIE_COBRANCA_VENDA", empresa);
    // 14. The customer's payment kinds (by its client code).
    if (pedido.editing()) {
        // Packs three outcomes into one value: the id for exactly one row, -1 for none, null for
        // several. Callers must test for null before comparing with -1, because toFloatOrZero
        // would turn the null into 0 and let it through as an id.
        auto unica = [&](const std::string& sql, double chave) {
            db::Query q;
            prepara(q, sql);
            q.paramByName("CHAVE").setAsFloat(chave);
            q.open();
            return q.recordCount() == 1 ? q.field(0).value() : (q.isEmpty() ? db::Value(-1.0) : db::Value());
        };
        const db::Value doCliente = unica(
            "SELECT /*PRG#270*/ ID_ESPECIE_COBRANCA FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE"
            " WHERE CODIGO_CLIENTE = :CHAVE",
            campoNumero("CODIGO_CLIENTE"));
        // The kind is checked against the list it came from: the customer's
        // own kinds or, when it has none, the representative's.
        auto usa = [&](const db::Value& especie, bool doProprioCliente) {
            // Set before DBEdit11Exit runs, since the check made there depends on which list the
            // kind came from.
            especie_pagamento_cliente = doProprioCliente ? 1 : 0;
            pedido.fieldByName("ID_ESPECIE_COBRANCA").setValue(especie);
            DBEdit11Exit(DBEdit11);
            DBEdit11->setReadOnly(true);
            B_EspeciePagamento->setEnabled(false);
        };
        // A null, meaning several kinds, fails this test and the two after it, so the choice is
        // left to the second pass.
        if (!db::isNull(doCliente) && db::toFloatOrZero(doCliente) != -1) {
            usa(doCliente, true);
        } else if (!db::isNull(doCliente) && busca != 0) {
            // The customer has no kind and the company parameter is on, so the kind is looked up
            // from the order's category and condition. This path fills the description itself
            // instead of going through DBEdit11Exit.
            const double especie = buscaEspecieCobrancaPadrao(empresa, db::toFloatOrZero(db::Value(DBEdit4->text())),
                                                              campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO"),
                                                              campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO"));
            pedido.fieldByName("ID_ESPECIE_COBRANCA").setAsFloat(especie);
            auto dados =
                RetornaCampos("ORVEX_FIN.ESPECIE_COBRANCA", "DESCRICAO,VALIDA_MINIMO_PARCELAS,VALOR_MINIMO_PARCELA",
                              "ID_ESPECIE_COBRANCA", "", especie);
            // Without a record for the kind, the description is blanked and the minimum text is
            // built from nulls, so neither keeps the text of an earlier kind.
            pedido.fieldByName("DESCRICAO_ESPECIE_COBRANCA")
                .setAsString(dados ? dados->paramByName("DESCRICAO").asString() : std::string());
            pedido.fieldByName("DESCR_VALOR_MIN_PARCELA")
                .setAsString(
                    descricaoValorMinimo(dados ? dados->paramByName("VALIDA_MINIMO_PARCELAS").value() : db::Value(),
                                         dados ? dados->paramByName("VALOR_MINIMO_PARCELA").value() : db::Value()));
            DBEdit11->setReadOnly(true);
            B_EspeciePagamento->setEnabled(false);
        } else if (!db::isNull(doCliente)) {
            const db::Value doRepresentante = unica(
                "SELECT /*PRG#270*/ ID_ESPECIE_COBRANCA FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES"
                " WHERE CODIGO_REPRESENTANTE = :CHAVE",
                representante);
            if (!db::isNull(doRepresentante) && db::toFloatOrZero(doRepresentante) != -1) usa(doRepresentante, false);
        }
    }
    // 15. The default payment kind.
    if ((campoNulo("ID_ESPECIE_COBRANCA") || RegistroAlterado(MainTable)) && !sair) {
        especie_pagamento_cliente_padrao = 0;
        db::Query q;
        // Both window totals are on each row, so the first row carries them: three permitted kinds
        // with PADRAO 0, 1 and null give 3 and 1. The descending order makes that same row the
        // default, which aplica relies on.
        prepara(q,
                "SELECT /*PRG#270*/ EC.ID_ESPECIE_COBRANCA, EC.DESCRICAO, EC.TIPO, EC.VALIDA_MINIMO_PARCELAS,"
                " EC.VALOR_MINIMO_PARCELA, COUNT(*) OVER () ESPECIE_COBRANCA,"
                " SUM(NVL(ECC.PADRAO, 0)) OVER () TOTAL_PADRAO"
                " FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE ECC, ORVEX_FIN.ESPECIE_COBRANCA EC"
                " WHERE EC.ID_ESPECIE_COBRANCA = ECC.ID_ESPECIE_COBRANCA AND ECC.CODIGO_CLIENTE = :CODIGO_CLIENTE"
                " AND ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA,"
                " :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1 ORDER BY NVL(ECC.PADRAO, 0) DESC");
        q.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
        q.paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsFloat(campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        q.open();
        const double quantas = q.isEmpty() ? 0 : q.fieldByName("ESPECIE_COBRANCA").asFloat();
        const double padroes = q.isEmpty() ? 0 : q.fieldByName("TOTAL_PADRAO").asFloat();
        // Replaces the 0 or 1 the first pass may have stored: from here it is the number of
        // permitted kinds.
        especie_pagamento_cliente = static_cast<int>(quantas);
        especie_pagamento_cliente_padrao = static_cast<int>(padroes);
        auto aplica = [&](db::Query& r) {
            preencheEspecie(r.fieldByName("ID_ESPECIE_COBRANCA").asFloat(), r.fieldByName("DESCRICAO").value(),
                            r.fieldByName("TIPO").value(), r.fieldByName("VALIDA_MINIMO_PARCELAS").value(),
                            r.fieldByName("VALOR_MINIMO_PARCELA").value());
        };
        if (quantas == 1) {
            aplica(q);
            travaCampo(*DBEdit11, *B_EspeciePagamento, true);
            EspeciePagamento_OK = true;
        } else {
            // A lone default is applied; two defaults give padroes 2, and neither is picked.
            if (padroes == 1) aplica(q);
            travaCampo(*DBEdit11, *B_EspeciePagamento, busca != 0);
            // Several kinds without a default fall back on the representative's kind, if it has
            // exactly one. A customer with no permitted kind does not reach this query.
            if (quantas > 1 && padroes == 0) {
                db::Query r;
                prepara(r,
                        "SELECT /*PRG#270*/ EC.ID_ESPECIE_COBRANCA, EC.DESCRICAO, EC.TIPO,"
                        " EC.VALIDA_MINIMO_PARCELAS, EC.VALOR_MINIMO_PARCELA"
                        " FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES ER, ORVEX_FIN.ESPECIE_COBRANCA EC"
                        " WHERE EC.ID_ESPECIE_COBRANCA = ER.ID_ESPECIE_COBRANCA"
                        " AND ER.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
                r.paramByName("CODIGO_REPRESENTANTE").setAsFloat(representante);
                r.open();
                if (r.recordCount() == 1) aplica(r);
            }
        }
    }
}

void TF_DigitacaoPedidoDetalhe::verificaCepCliente() {
    if (campoNumero("CODIGO_CLIENTE") == 0) return;
    auto verificaCep = [&](const std::string& origem, bool entidade) {
        db::Query q;
        // origem must return a CEP column and use the CODIGO_CLIENTE parameter. The LEFT JOINs
        // keep the row when the postal code or its city is not registered; inner joins would drop
        // it, and the check would end at isEmpty without a message.
        prepara(q, "SELECT /*PRG#270*/ X.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE FROM (" + origem +
                       ") X LEFT JOIN ORVEX_FIN.CEP CE ON CE.CEP = X.CEP"
                       " LEFT JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = CE.CODIGO_CIDADE");
        q.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
        q.open();
        if (q.isEmpty()) return;
        q.last();
        const std::string cep = q.fieldByName("CEP").asString();
        // The tests follow the chain from postal code to city to IBGE code. A missing link leaves
        // the later columns null as well, so in another order the user would be sent to the wrong
        // register.
        if (cep.empty()) {
            aviso(entidade ? std::string("Verifique o cadastro de entidade!") + kCR +
                                 "CEP da entidade do cliente não informado!"
                           : std::string("Verifique o detalhe do cliente no cadastro de entidade!") + kCR +
                                 "CEP do cliente não informado!");
            throw db::Abort();
        }
        if (q.fieldByName("ID_CIDADE").isNull()) {
            aviso(std::string("Verifique o cadastro de CEP!") + kCR + "Cidade não informada para o CEP " +
                  (entidade ? "da entidade do cliente!" : "do cliente!") + kCR + "CEP: " + cep);
            throw db::Abort();
        }
        if (q.fieldByName("CODIGO_MUNICIPIO_IBGE").isNull()) {
            aviso(std::string("Verifique o cadastro de cidade!") + kCR + "Código do município no IBGE não informado!" +
                  kCR + "Cidade: " + q.fieldByName("ID_CIDADE").asString() + " - " +
                  q.fieldByName("DESCRICAO").asString());
            throw db::Abort();
        }
    };
    // The entity through the customer's own entity link.
    verificaCep(
        "SELECT E.CEP FROM ORVEX_VEN.ENTIDADE E, ORVEX_FIN.CLIENTE C"
        " WHERE E.ID_ENTIDADE = C.ID_ENTIDADE AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE",
        true);
    verificaCep("SELECT C.CEP FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE", false);
}
