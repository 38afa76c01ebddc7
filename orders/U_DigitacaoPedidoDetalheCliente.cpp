// The order's customer: its lookup in four variants, the keys of its edit and
// the checks and proposals made on leaving it.
#include "framework/U_PesquisaGlobal5.h"
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/core/ValueRollback.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/DisplayFormat.h"

#include <QVariant>

#include <set>

using namespace orders::cabecalho;

namespace {

const char kCR[] = "\r";

void aviso(const std::string& texto) { forms::messageDlg(texto, forms::MsgKind::warning, {forms::MsgButton::ok}); }

// The representative's sales regions under key 2 of the key list (0 when it has none).
void carregaRegioesRepresentante(double representante) {
    LimpaClausulaIn(2);
    db::Query q;
    prepara(q,
            "SELECT /*PRG#270*/ SEQUENCIAL_REGIAO_VENDA FROM ORVEX_FIN.REGIAO_REPRESENTANTE"
            " WHERE CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    q.paramByName("CODIGO_REPRESENTANTE").setAsFloat(representante);
    q.open();
    if (q.isEmpty()) InsereClausulaIn(2, QVariant(0.0));
    for (q.first(); !q.eof(); q.next()) InsereClausulaIn(2, QVariant(q.field(0).asFloat()));
}

const char* kSqlClientes =
    "SELECT /*PRG#270*/ DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
    " E.CPF_CNPJ \"CNPJ\" FROM ORVEX_VEN.V_ENTIDADE E, ORVEX_FIN.CLIENTE C, ORVEX_FIN.CLIENTE_REPRESENTANTE CR"
    " WHERE C.ID_ENTIDADE = E.ID_ENTIDADE AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE";
const char* kLigacaoAtiva = " AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL";

}  // namespace

namespace orders::cabecalho {

std::string descricaoValorMinimo(const db::Value& valida, const db::Value& valor) {
    if (db::toFloatOrZero(valida) != 1) return "Não há";
    return grid::formatNumber(db::toFloatOrZero(valor), ",0.00");
}

double codigoDigitado(const std::string& textoDigitado, const std::string& campo) {
    const std::string t = db::trimmed(textoDigitado);
    try {
        std::size_t fim = 0;
        const double v = std::stod(t, &fim);
        if (fim == t.size()) return v;
    } catch (const std::exception&) {}
    forms::messageDlg("\"" + t + "\" não é um código válido para o campo \"" + campo + "\".", forms::MsgKind::error,
                      {forms::MsgButton::ok});
    throw db::Abort();
}

}  // namespace orders::cabecalho

void TF_DigitacaoPedidoDetalhe::B_ClienteClick(forms::Component* sender) {
    if (DBEdit4->canFocus()) DBEdit4->setFocus();
    const double representante = campoNumero("CODIGO_REPRESENTANTE");
    std::string sql = kSqlClientes;
    bool exitDoCliente = false;
    if (vFiltro_digitacao_pedido != "R") {
        if (representante != 0)
            sql += std::string(kLigacaoAtiva) + " AND CR.CODIGO_REPRESENTANTE = " + inteiro(representante);
    } else if (campoNumero("CODIGO_ENTIDADE_REPRESENTANTE") != 0) {
        exitDoCliente = true;
        sql += std::string(kLigacaoAtiva) + " AND CR.CODIGO_REPRESENTANTE = " + inteiro(representante);
        const double regiao = campoNumero("SEQUENCIAL_REGIAO_VENDA");
        if (regiao != 0) {
            sql += " AND C.SEQUENCIAL_REGIAO_VENDA = " + inteiro(regiao);
        } else {
            carregaRegioesRepresentante(representante);
            sql += " AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2)";
        }
    }
    sql += " ORDER BY E.FANTASIA";
    if (!F_PesquisaGlobal5) return;
    const db::Value escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    if (db::isNull(escolhido)) return;
    if (!MainTable->editing()) MainTable->edit();
    MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(escolhido);
    if (exitDoCliente) DBEdit4Exit(sender);
    else CarregaRegiaoAgenteCliente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Enter(forms::Component*) {
    vcodClienteAntigo = MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").value();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    if (key == forms::keys::f3 && B_Cliente->enabled()) {
        B_Cliente->click();
    } else if (key == forms::keys::escape) {
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        else if (Panel_AgenteCliente->canFocus()) Panel_AgenteCliente->setFocus();
    }
}

void TF_DigitacaoPedidoDetalhe::focaPrimeiroPendente() {
    const std::pair<bool, forms::Control*> ordem[] = {{Cliente_OK, DBEdit1},
                                                      {Secao_OK, DBEdit4},
                                                      {Categoria_OK, DBEdit9},
                                                      {TabelaPreco_OK, DBEdit3},
                                                      {CondicaoPagamento_OK, DBEdit5},
                                                      {EspeciePagamento_OK, DBEdit6},
                                                      {NotaDevolucao_Ok, DBEdit11},
                                                      {DataEntrega_OK, DBNotaDevolucao},
                                                      {QuantidadePrevista_OK, edtQuantidadePrevista}};
    for (const auto& [ok, controle] : ordem) {
        if (ok) continue;
        try {
            if (controle->canFocus()) controle->setFocus();
        } catch (const std::exception&) {}
        return;
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit(forms::Component*) {
    db::Query& pedido = *MainTable;
    // 1. An empty customer clears its code and name.
    if (db::trimmed(DBEdit4->text()).empty()) {
        if (pedido.editing()) {
            pedido.fieldByName("CODIGO_CLIENTE").clear();
            pedido.fieldByName("NOME_CLIENTE").clear();
            v_UF_Cliente.clear();
        }
        return;
    }
    const bool alterado = RegistroAlterado(MainTable);
    // 2. Without an agent the customer's own one is taken.
    if (campoNumero("CODIGO_ENTIDADE_REPRESENTANTE") == 0 && !campoNulo("CODIGO_ENTIDADE_CLIENTE") && alterado)
        CarregaRegiaoAgenteCliente();
    // 3.
    vcodClienteNovo = pedido.fieldByName("CODIGO_ENTIDADE_CLIENTE").value();
    const bool mesmoCliente = db::toFloatOrZero(vcodClienteAntigo) == db::toFloatOrZero(vcodClienteNovo) &&
                              db::isNull(vcodClienteAntigo) == db::isNull(vcodClienteNovo);
    const double empresa = campoNumero("CODIGO_EMPRESA");
    // 4.
    if (campoNumero("CODIGO_ENTIDADE_REPRESENTANTE") != 0 && !campoNulo("CODIGO_ENTIDADE_CLIENTE") &&
        RegistroAlterado(MainTable)) {
        const double representante = campoNumero("CODIGO_REPRESENTANTE");
        const double cliente = campoNumero("CODIGO_ENTIDADE_CLIENTE");
        // 5. Customer and representative must match.
        {
            db::Query q;
            std::string sql =
                "SELECT /*PRG#270*/ 1 FROM ORVEX_FIN.CLIENTE_REPRESENTANTE CR, ORVEX_FIN.CLIENTE C, ORVEX_VEN.ENTIDADE "
                "E"
                " WHERE C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE AND E.ID_ENTIDADE = C.ID_ENTIDADE"
                " AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL"
                " AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE";
            const double regiao = campoNumero("SEQUENCIAL_REGIAO_VENDA");
            const bool porRegiao = vFiltro_digitacao_pedido == "R";
            const bool mesmaRegiao = porRegiao && regiao != 0 && mesmoCliente;
            if (mesmaRegiao) sql += " AND C.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA";
            else if (porRegiao) {
                carregaRegioesRepresentante(representante);
                sql += " AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2)";
            }
            prepara(q, sql);
            q.paramByName("CODIGO_REPRESENTANTE").setAsFloat(representante);
            q.paramByName("CODIGO_ENTIDADE").setAsFloat(cliente);
            if (mesmaRegiao) q.paramByName("SEQUENCIAL_REGIAO_VENDA").setAsFloat(regiao);
            q.open();
            if (q.isEmpty()) {
                if (!porRegiao) {
                    aviso("Este Cliente não é deste Representante!");
                    if (DBEdit4->canFocus()) DBEdit4->setFocus();
                } else {
                    aviso(
                        "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda "
                        "informada!");
                    pedido.fieldByName("CODIGO_ENTIDADE_CLIENTE").clear();
                    if (DBEdit4->canFocus()) DBEdit4->setFocus();
                }
                throw db::Abort();
            }
        }
        // 6.
        if (!campoNulo("CODIGO_ENTIDADE_CLIENTE") && RegistroAlterado(MainTable) && !sair) {
            struct Quantidade {
                TF_DigitacaoPedidoDetalhe* f;
                ~Quantidade() { f->ConfiguraQuantidadeNegociada(); }  // 20, also on a refusal
            } quantidade{this};
            // The exits run below for the proposed values open no item: this
            // exit opens it once, at its end.
            core::ValueRollback<bool> adiada(adiaInclusaoItem_, true);
            pedido.fieldByName("ID_ESPECIE_COBRANCA").clear();
            Q_Entidade->close();
            Q_Entidade->paramByName("CODIGO_ENTIDADE").setAsFloat(cliente);
            Q_Entidade->open();
            Q_Cliente->close();
            Q_Cliente->paramByName("CODIGO_ENTIDADE").setAsFloat(cliente);
            Q_Cliente->paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
            Q_Cliente->open();
            const bool temCliente = !Q_Cliente->isEmpty();
            pedido.fieldByName("CODIGO_CLIENTE")
                .setValue(temCliente ? Q_Cliente->fieldByName("CODIGO_CLIENTE").value() : db::Value());
            pedido.fieldByName("NOME_CLIENTE")
                .setValue(temCliente ? Q_Cliente->fieldByName("NOME").value() : db::Value());
            v_UF_Cliente = temCliente ? Q_Cliente->fieldByName("UF").asString() : std::string();
            // 7.
            Tab_Exp->setTabVisible(v_UF_Cliente == "EX");
            // 8.
            if (temCliente) {
                ExibeLimitesRede();
                Label20->setCaption(Q_Cliente->fieldByName("TIPO_LIMITE_PEDIDO").asString() == "D"
                                        ? "Limite p/ Dia"
                                        : "Limite p/ Pedido");
                Visualiza_Descontos();
                Cliente_OK = true;
            }
            // 9. The delivery address.
            abreLocalEntrega(0, campoNulo("SEQUENCIAL_LOCAL_ENTREGA") ? 0 : 1);
            check_enderecoprincipal->setChecked(campoNulo("SEQUENCIAL_LOCAL_ENTREGA"));
            check_outro->setChecked(!campoNulo("SEQUENCIAL_LOCAL_ENTREGA"));
            mostraLocalEntrega();
            // 10. The sales region.
            if (!(campoNumero("SEQUENCIAL_REGIAO_VENDA") != 0 && mesmoCliente)) {
                const db::Value regiao = RetornaCampo("ORVEX_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE",
                                                      "", campoNumero("CODIGO_CLIENTE"));
                pedido.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(regiao);
                if (db::isNull(regiao)) {
                    forms::messageDlg(std::string(" Este cliente não tem uma região de venda cadastrada.") + kCR +
                                          " Cadastre uma região para o cliente ou informe uma região " + kCR +
                                          " na tela de seleção de pedidos.",
                                      forms::MsgKind::information, {forms::MsgButton::ok});
                    throw db::Abort();
                }
                pedido.fieldByName("REGIAO_VENDA")
                    .setAsString(
                        texto(RetornaCampo("ORVEX_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", regiao)));
            }
            // 11. The category.
            if ((campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO") == 0 || RegistroAlterado(MainTable)) && !sair) {
                db::Query q;
                prepara(q, sqlCategorias(false, false));
                if (q.params().findParam("REPRESENTANTE")) q.paramByName("REPRESENTANTE").setAsFloat(representante);
                if (q.params().findParam("CLIENTE")) q.paramByName("CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
                q.open();
                if (!q.isEmpty()) {
                    std::set<double> codigos;
                    for (q.first(); !q.eof(); q.next()) codigos.insert(q.fieldByName("Código").asFloat());
                    q.first();
                    const bool unica = codigos.size() == 1 || q.fieldByName("Padrão").asFloat() == 1;
                    if (unica && (pedido.state() == db::DatasetState::Insert ||
                                  campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO") == 0)) {
                        pedido.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(q.fieldByName("Código").value());
                        pedido.fieldByName("DESCRICAO_CATEGORIA").setValue(q.fieldByName("Descrição").value());
                        DBEdit3Exit(DBEdit3);
                    }
                }
                Categoria_OK = campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO") != 0;
            }
            // 12. Section and price table.
            if (temCliente && Q_Cliente->fieldByName("TEM_SECAO").asFloat() == 0) {
                Secao_OK = true;
                if ((campoNumero("NUMERO_TABELA") == 0 || RegistroAlterado(MainTable)) && !sair) {
                    const bool descentralizada = parametroVenda("TABELA_PRECO_DESCENTRALIZADA", empresa) == 1;
                    const std::string empresaTabela = descentralizada ? " AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA" : "";
                    db::Query t;
                    prepara(
                        t,
                        "SELECT /*PRG#270*/ T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_QTDE_NEGOCIADA,"
                        " T.VARIACAO_UNIDADE_VENDIDA FROM ORVEX_VEN.TABELA_PRECO T, ORVEX_FIN.CLIENTE_TABELA_PRECO CT"
                        " WHERE CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
                        " AND CT.CODIGO_CLIENTE = :CODIGO_CLIENTE AND NVL(T.CANCELADO, 0) <> 1" +
                            empresaTabela + " ORDER BY NVL(CT.PADRAO, 0) DESC");
                    t.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
                    if (descentralizada) t.paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
                    t.open();
                    auto aplica = [&](db::Query& r) {
                        pedido.fieldByName("NUMERO_TABELA").setValue(r.fieldByName("NUMERO_TABELA").value());
                        pedido.fieldByName("DESCRICAO_TABELA_PRECO").setValue(r.fieldByName("DESCRICAO").value());
                        pedido.fieldByName("TIPO_QTDE_NEGOCIADA")
                            .setValue(r.fieldByName("TIPO_QTDE_NEGOCIADA").value());
                        pedido.fieldByName("VARIACAO_UNIDADE_VENDIDA")
                            .setValue(r.fieldByName("VARIACAO_UNIDADE_VENDIDA").value());
                        TabelaPreco_OK = true;
                        aplicaTabelaPreco(r.fieldByName("TIPO_QTDE_NEGOCIADA").asString(),
                                          db::toFloatOrZero(r.fieldByName("VARIACAO_UNIDADE_VENDIDA").value()));
                    };
                    if (!t.isEmpty()) {
                        aplica(t);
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
                            aplica(r);
                            travaCampo(*DBEdit5, *B_TabelaPreco, true);
                        }
                    }
                }
            }
            // 13. The payment condition.
            if ((campoNulo("CODIGO_CONDICAO_PAGAMENTO") || RegistroAlterado(MainTable)) && !sair) {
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
                    db::Query p;
                    abre(p, true);
                    if (!p.isEmpty()) aplica(p);
                    travaCampo(*DBEdit6, *B_CondicaoPagamento, false);
                }
            }
            const double busca = parametroVenda("BUSCA_ESPECIE_COBRANCA_VENDA", empresa);
            // 14. The customer's payment kinds (by its client code).
            if (pedido.editing()) {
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
                auto usa = [&](const db::Value& especie) {
                    pedido.fieldByName("ID_ESPECIE_COBRANCA").setValue(especie);
                    DBEdit11Exit(DBEdit11);
                    DBEdit11->setReadOnly(true);
                    B_EspeciePagamento->setEnabled(false);
                };
                if (!db::isNull(doCliente) && db::toFloatOrZero(doCliente) != -1) {
                    usa(doCliente);
                } else if (!db::isNull(doCliente) && busca != 0) {
                    const double especie = buscaEspecieCobrancaPadrao(
                        empresa, db::toFloatOrZero(db::Value(DBEdit4->text())),
                        campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO"), campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO"));
                    pedido.fieldByName("ID_ESPECIE_COBRANCA").setAsFloat(especie);
                    auto dados = RetornaCampos("ORVEX_FIN.ESPECIE_COBRANCA",
                                               "DESCRICAO,VALIDA_MINIMO_PARCELAS,VALOR_MINIMO_PARCELA",
                                               "ID_ESPECIE_COBRANCA", "", especie);
                    pedido.fieldByName("DESCRICAO_ESPECIE_COBRANCA")
                        .setAsString(dados ? dados->paramByName("DESCRICAO").asString() : std::string());
                    pedido.fieldByName("DESCR_VALOR_MIN_PARCELA")
                        .setAsString(descricaoValorMinimo(
                            dados ? dados->paramByName("VALIDA_MINIMO_PARCELAS").value() : db::Value(),
                            dados ? dados->paramByName("VALOR_MINIMO_PARCELA").value() : db::Value()));
                    DBEdit11->setReadOnly(true);
                    B_EspeciePagamento->setEnabled(false);
                } else if (!db::isNull(doCliente)) {
                    const db::Value doRepresentante = unica(
                        "SELECT /*PRG#270*/ ID_ESPECIE_COBRANCA FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES"
                        " WHERE CODIGO_REPRESENTANTE = :CHAVE",
                        representante);
                    if (!db::isNull(doRepresentante) && db::toFloatOrZero(doRepresentante) != -1) usa(doRepresentante);
                }
            }
            // 15. The default payment kind.
            if ((campoNulo("ID_ESPECIE_COBRANCA") || RegistroAlterado(MainTable)) && !sair) {
                especie_pagamento_cliente_padrao = 0;
                db::Query q;
                prepara(
                    q,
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
                    if (padroes == 1) aplica(q);
                    travaCampo(*DBEdit11, *B_EspeciePagamento, busca != 0);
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
            // 16 and 17. The postal codes of the customer's entity and record.
            if (campoNumero("CODIGO_CLIENTE") != 0) {
                auto verificaCep = [&](const std::string& origem, bool entidade) {
                    db::Query q;
                    prepara(q, "SELECT /*PRG#270*/ X.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE FROM (" +
                                   origem +
                                   ") X LEFT JOIN ORVEX_FIN.CEP CE ON CE.CEP = X.CEP"
                                   " LEFT JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = CE.CODIGO_CIDADE");
                    q.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
                    q.open();
                    if (q.isEmpty()) return;
                    q.last();
                    const std::string cep = q.fieldByName("CEP").asString();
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
                        aviso(std::string("Verifique o cadastro de cidade!") + kCR +
                              "Código do município no IBGE não informado!" + kCR + "Cidade: " +
                              q.fieldByName("ID_CIDADE").asString() + " - " + q.fieldByName("DESCRICAO").asString());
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
            // 18.
            pnlSituacaoPagamento->setVisible(campoTexto("TIPO_ESPECIE_COBRANCA") == "CT");
            AjustaPainelSituacaoCliente();
            // 19. A complete new header opens the first item.
            adiaInclusaoItem_ = false;
            if (pedido.state() == db::DatasetState::Insert && Agente_OK) {
                if (Cliente_OK && Secao_OK && Categoria_OK && TabelaPreco_OK && CondicaoPagamento_OK &&
                    EspeciePagamento_OK && NotaDevolucao_Ok && DataEntrega_OK && QuantidadePrevista_OK)
                    CompletaCabecalho();
                else focaPrimeiroPendente();
            }
        }
    }
    // 21.
    Visualiza_Descontos();
    if (!mesmoCliente) {
        vExecutouAtualizacaoLimiteCredCliente = false;
        CarregaModalidadeFrete();
    }
    if (!campoNulo("CODIGO_ENTIDADE_CLIENTE")) AtualizaCreditoCliente();
    if (Cliente_OK) {
        const db::Value entidade =
            RetornaCampo("orvex_fin.cliente", "id_entidade", "codigo_cliente", "", campoNumero("CODIGO_CLIENTE"));
        if (EntidadeAtiva(db::toFloatOrZero(entidade)) != 1) {
            forms::messageDlg(
                "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                forms::MsgKind::error, {forms::MsgButton::ok});
            throw db::Abort();
        }
    }
}
