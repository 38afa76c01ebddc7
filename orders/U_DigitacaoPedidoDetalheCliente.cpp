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
    // Rows left under key 2 by an earlier representative would let that one's regions through, so
    // the key is emptied first. The customer queries read ORVEX.CLAUSULA_IN with CHAVE = 2, so
    // this call has to come before they run.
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

// Ends inside its WHERE clause, so filters are added as " AND ..." and the ORDER BY comes last.
// DISTINCT is needed because the join gives a row per representative link: a customer with three
// representatives would show three times.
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

// std::stod reads as far as it can, so the count of characters used is compared with the length:
// "12a" gives 12 with 2 of 3 used and is refused. Blank text and a number too large make stod
// throw, and the catch leads both to the same message. A text such as "1e3" is accepted as 1000.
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
    // Outside "R" the representative alone narrows the list; with "R" and an agent the sales
    // region narrows it too, and both leave out ended links. Without a representative the base
    // query stays as it is, with customers of ended links included.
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
    // DBEdit4Exit is called directly just after a search under "R" with an agent; after the others
    // CarregaRegiaoAgenteCliente takes over, the same routine the exit uses when the order has no
    // agent.
    if (exitDoCliente) DBEdit4Exit(sender);
    else CarregaRegiaoAgenteCliente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Enter(forms::Component*) {
    // Kept for DBEdit4Exit, which compares it with the code on leaving to tell whether the
    // customer changed. A null is kept as null, since the comparison treats it apart from 0.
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
    // The flags are copied when the array is built, and the first false one in this order ends the
    // search, so the position of a pair is its priority.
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
        // A control that refuses the focus does not stop the exit: the error is dropped, and the
        // return below keeps later controls from being tried.
        try {
            if (controle->canFocus()) controle->setFocus();
        } catch (const std::exception&) {}
        return;
    }
}

// Goes from refusals to proposals: blank text, missing agent, the match of customer and
// representative, then the customer's data and the proposed values, and then the item entry. Later
// steps read what earlier ones wrote to the order, so their sequence matters. A refusal leaves by
// db::Abort, and fields written before it are not put back here.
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
    if (campoNumero("CODIGO_ENTIDADE_REPRESENTANTE") == 0 && !campoNulo("CODIGO_ENTIDADE_CLIENTE") && alterado) {
        CarregaRegiaoAgenteCliente();
        // The customer's only agent was taken and both exits ran again with
        // it: the header has been checked and completed once already.
        if (campoNumero("CODIGO_ENTIDADE_REPRESENTANTE") != 0) return;
    }
    // 3.
    vcodClienteNovo = pedido.fieldByName("CODIGO_ENTIDADE_CLIENTE").value();
    // Null counts as 0 in the number comparison, so the null test is added: an order that had no
    // customer and now has code 0 is a change, not the same customer.
    const bool mesmoCliente = db::toFloatOrZero(vcodClienteAntigo) == db::toFloatOrZero(vcodClienteNovo) &&
                              db::isNull(vcodClienteAntigo) == db::isNull(vcodClienteNovo);
    const double empresa = campoNumero("CODIGO_EMPRESA");
    // 4.
    if (campoNumero("CODIGO_ENTIDADE_REPRESENTANTE") != 0 && !campoNulo("CODIGO_ENTIDADE_CLIENTE") &&
        RegistroAlterado(MainTable)) {
        // Two kinds of code are in play: the representative is searched by CODIGO_REPRESENTANTE,
        // the customer by the entity code. The order's CODIGO_CLIENTE may still be the former
        // customer's, as it is written further down from Q_Cliente.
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
            // The order's region binds just an unchanged customer. For a changed one it may still
            // be the previous customer's, so the regions of the representative are taken instead,
            // and step 10 then replaces the one on the order.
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
                    // Under "R" the refused code is also removed from the order; in the other case
                    // it stays to be corrected. Both then abort, so the steps below do not run.
                    pedido.fieldByName("CODIGO_ENTIDADE_CLIENTE").clear();
                    if (DBEdit4->canFocus()) DBEdit4->setFocus();
                }
                throw db::Abort();
            }
        }
        // 6.
        if (!campoNulo("CODIGO_ENTIDADE_CLIENTE") && RegistroAlterado(MainTable) && !sair) {
            // A destructor runs on the way out by exception as well, so the quantities are
            // configured even when a step below aborts. It is declared before the rollback and
            // therefore destroyed after it, when adiaInclusaoItem_ has its old value again.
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
            // Written early because the region lookup and the category query below read
            // CODIGO_CLIENTE from the order.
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
                // Reached unless the same customer already has a region on the order, so a region
                // chosen for that customer survives a second pass through the edit.
                const db::Value regiao = RetornaCampo("ORVEX_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE",
                                                      "", campoNumero("CODIGO_CLIENTE"));
                pedido.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(regiao);
                // The null is already on the order when this aborts, so the next pass looks the
                // region up again, even for the same customer.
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
                    // Codes are counted, not rows, since a category of both sources comes twice:
                    // rows 7/R and 7/C make one code and count as a single choice.
                    std::set<double> codigos;
                    for (q.first(); !q.eof(); q.next()) codigos.insert(q.fieldByName("Código").asFloat());
                    q.first();
                    // The loop has run to the end, so first() above is needed before reading. With
                    // several codes the first row decides, as the sort puts defaults first, within
                    // TIPO when both sources are joined. From one source, codes 3 and 8 with 8 as
                    // default propose 8; without a default nothing is proposed.
                    const bool unica = codigos.size() == 1 || q.fieldByName("Padrão").asFloat() == 1;
                    if (unica && (pedido.state() == db::DatasetState::Insert ||
                                  campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO") == 0)) {
                        pedido.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(q.fieldByName("Código").value());
                        pedido.fieldByName("DESCRICAO_CATEGORIA").setValue(q.fieldByName("Descrição").value());
                        // Runs the category's own check at once; a refusal there throws and ends
                        // this exit too.
                        DBEdit3Exit(DBEdit3);
                    }
                }
                Categoria_OK = campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO") != 0;
            }
            // 12 to 15. Section, price table, payment condition and payment kinds.
            if (temCliente && Q_Cliente->fieldByName("TEM_SECAO").asFloat() == 0)
                propoeTabelaPreco(representante, empresa);
            propoeCondicaoPagamento();
            propoeEspecieCobranca(representante, empresa);
            // 16 and 17. The postal codes of the customer's entity and record.
            verificaCepCliente();
            // 18.
            pnlSituacaoPagamento->setVisible(campoTexto("TIPO_ESPECIE_COBRANCA") == "CT");
            AjustaPainelSituacaoCliente();
            // 19. A complete new header opens the first item.
            adiaInclusaoItem_ = false;
            // The suspension is lifted by hand just above, as CompletaCabecalho tests it and the
            // rollback acts later, at the end of the block. An existing order, or one without an
            // agent, opens no item and moves no focus here.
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
    // The flag is lowered before the credit call below, and freight is loaded again just for a
    // changed customer, so passing through the edit without a change does not trigger either.
    if (!mesmoCliente) {
        vExecutouAtualizacaoLimiteCredCliente = false;
        CarregaModalidadeFrete();
    }
    if (!campoNulo("CODIGO_ENTIDADE_CLIENTE")) AtualizaCreditoCliente();
    if (Cliente_OK) {
        const db::Value entidade =
            RetornaCampo("orvex_fin.cliente", "id_entidade", "codigo_cliente", "", campoNumero("CODIGO_CLIENTE"));
        // Comes last, so the header is already filled when the message appears. Results other than
        // 1 abort, and a missing entity is passed as 0.
        if (EntidadeAtiva(db::toFloatOrZero(entidade)) != 1) {
            forms::messageDlg(
                "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                forms::MsgKind::error, {forms::MsgButton::ok});
            throw db::Abort();
        }
    }
}
