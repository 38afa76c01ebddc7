// The order form's state: the situation and its colour, what may be changed,
// the header panels' height, the freight modality, the immediate save of a
// changed delivery date and the invoice tests of an order generated from
// another one.
#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <map>

namespace {

// A query on the shared connection with its text set.
void prepara(db::Query& q, const std::string& sql) {
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
}

// Gives the same switch to the library helper, as 1 or 0, and to the control's own enabled state,
// so that the two agree.
void habilitaEdit(forms::DBEdit& e, bool habilita) {
    Ativa_Desativa_Campo(e, habilita ? 1 : 0);
    e.setEnabled(habilita);
}

}  // namespace

// Reads the situation again from the database and applies it to the form. The copy into the record
// comes first because the colour and the permissions are both worked out from the record's fields.
// Outside edit nothing is copied, and they follow the values the record already has.
void TF_DigitacaoPedidoDetalhe::atualizaSituacao() {
    Q_BuscaSituacao->close();
    Q_BuscaSituacao->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    Q_BuscaSituacao->open();
    if (MainTable->editing() && !Q_BuscaSituacao->isEmpty()) {
        MainTable->fieldByName("SITUACAO_PED").setValue(Q_BuscaSituacao->fieldByName("SITUACAO_PED").value());
        MainTable->fieldByName("CONDICAO_PEDIDO").setValue(Q_BuscaSituacao->fieldByName("CONDICAO_PEDIDO").value());
    }
    atualizaCorSituacaoPedido();
    ConfiguraEdicaoPedido();
}

void TF_DigitacaoPedidoDetalhe::atualizaCorSituacaoPedido() {
    static const std::map<std::string, unsigned> cores = {
        {"Pendente", 0x1E90FF}, {"Incompleto", 0xFF0000}, {"Em Expedição", 0x3CB371}, {"Expedido", 0x008000},
        {"Aprovado", 0x0000FF}, {"Cancelado", 0x8C008C},  {"Faturado", 0x808080},     {"Reprovado", 0xFF6F28}};
    const auto cor = cores.find(campoTexto("SITUACAO_PED"));
    // The text must match a key exactly, accents and case included. A situation that is not in the
    // map keeps the colour set before.
    if (cor != cores.end()) txtSituacaoPedido->setFontColor(cor->second);
}

// Decides what can be used on the form, in steps where a later one overrides an earlier one: first
// the origin of the call, then the order's own state, the charge kind, the transfer order and last
// the order generated from another. The order of the steps is part of the rule, since
// HabilitaControles switches the whole form and would undo exceptions made before it.
void TF_DigitacaoPedidoDetalhe::ConfiguraEdicaoPedido() {
    const std::string origem = lista_.origem;
    if ((origem != "CA" && origem != "BO") || digitacao_pedido::vSomenteVisualizacao) {
        HabilitaControles(*this, false);
        B_Sair->setEnabled(true);
        btnSituacaoPagamento->setEnabled(true);
        return;
    }
    const std::string condicao = campoTexto("CONDICAO_PEDIDO");
    const bool fechado = campoNumero("FECHADO") == 1;
    const bool rede = campoNumero("DISTRIBUICAO_REDE") == 1;
    const bool comOrigem = !campoNulo("SEQUENCIAL_PEDIDO_ORIGEM");
    // A reinvoiced order can be edited just from origin BO: with PEDIDO_REFATURADO at 1, an open
    // and pending order is editable for BO and not for CA.
    const bool editavel = !fechado && condicao != "FATURADO" && condicao != "CANCELADO" &&
                          (campoNumero("PEDIDO_REFATURADO") != 1 || origem == "BO");
    // A quantity column that the grid does not have is skipped, so the loop does not depend on how
    // many were created.
    auto colunasRede = [this](bool digitaveis) {
        for (int i = 1; i <= 50; ++i)
            if (auto* c = cxGridDistribuicaoRede->columnByFieldName("QUANTIDADE_" + std::to_string(i)))
                c->setEditable(digitaveis);
    };
    if (editavel) {
        B_FecharPedido->setCaption("&Fechar");
        if (!comOrigem) {
            HabilitaControles(*this, true);
            // Enabling the whole form leaves alone what the order's own
            // state keeps fixed: the registry enabling only for an order
            // not consulted, and the customer and agent of a stored order.
            btnHabilitaPedido->setEnabled(campoTexto("SITUACAO_SINTEGRA") == "N");
            if (MainTable->state() == db::DatasetState::Edit) {
                for (forms::DBEdit* e : {DBEdit1, DBEdit4}) habilitaEdit(*e, false);
                b_representante->setEnabled(false);
                B_Cliente->setEnabled(false);
            }
        }
        // The network box stays open while no customer has been read. Once there is one, it must
        // have a CGC_MATRIZ, and an order generated from another cannot be switched at all.
        ckbDistribuicaoRede->setEnabled(!comOrigem && (!Q_Cliente->active() || Q_Cliente->isEmpty() ||
                                                       !Q_Cliente->fieldByName("CGC_MATRIZ").isNull()));
        // The section can be chosen while the order is being inserted; a stored order keeps the
        // one it has.
        const bool inserindo = MainTable->state() == db::DatasetState::Insert;
        habilitaEdit(*DBEdit9, inserindo);
        b_secao->setEnabled(inserindo);
        const bool tabelaLivre = campoNulo("TABELA_CLIENTE") && inserindo;
        habilitaEdit(*DBEdit5, tabelaLivre);
        B_TabelaPreco->setEnabled(tabelaLivre);
        HabilitaCondicaoPagamento();
        // While the item query is closed, the item quantity in the order's header answers instead.
        // An order that has items cannot change its price table.
        const bool semItens = Q_Item_Pedido->active() ? Q_Item_Pedido->isEmpty() : campoNumero("QUANTIA_ITENS") == 0;
        habilitaEdit(*DBEdit5, semItens);
        B_TabelaPreco->setEnabled(semItens);
        if (rede) colunasRede(true);
    } else {
        // A closed order is disabled as a whole and then gets back the item grid, so that its
        // items can still be looked through, and the payment situation.
        if (fechado) {
            B_FecharPedido->setCaption("&Reabrir");
            HabilitaControles(*this, false);
            cxGridItensDBTV->setEnabled(true);
            btnSituacaoPagamento->setEnabled(true);
        }
        B_Sair->setEnabled(true);
        // A cancelled order can still use this button if it is distributed over a network:
        // CANCELADO with DISTRIBUICAO_REDE at 1 leaves it enabled, while FATURADO disables it in
        // both cases.
        B_FecharPedido->setEnabled(!((condicao == "CANCELADO" && !rede) || condicao == "FATURADO"));
        // Reset before the query, so that the flag speaks for the present order and not for the
        // one configured before it.
        exibeMensagem = false;
        db::Query negada;
        prepara(negada,
                " SELECT /*PRG#270*/ f.situacao FROM ORVEX_MAT.nota_saida n, ORVEX_NFE.nota_fiscal f"
                " WHERE n.sequencial_pedido = :SEQUENCIAL_PEDIDO AND f.sequencial_nota = n.sequencial_nota_saida"
                " AND f.situacao = 'D'");
        negada.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
        negada.open();
        // An invoice in situation D reopens the memo and the save button on an order that is
        // otherwise locked. This has to follow the HabilitaControles call above, which would
        // disable them again.
        if (!negada.isEmpty()) {
            DBMemo5->setEnabled(true);
            DBMemo5->setReadOnly(false);
            B_Grava->setEnabled(true);
            exibeMensagem = true;
        }
        if (rede) colunasRede(false);
        Q_Item_PedidoAfterScroll();
    }

    // Counts the charge kinds the customer may use with the order's payment condition. With
    // exactly one there is nothing to choose and the field is closed. With three, it opens if the
    // order has no origin order and the parameter is missing, null or 0.
    if (!campoNulo("ID_ESPECIE_COBRANCA") && campoNumero("FECHADO") == 0) {
        db::Query especies;
        prepara(especies,
                "SELECT /*PRG#270*/ COUNT(*) ESPECIE_COBRANCA FROM (SELECT DISTINCT E.ID_ESPECIE_COBRANCA,"
                " E.DESCRICAO FROM ORVEX_FIN.ESPECIE_COBRANCA E, ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE EC"
                " WHERE EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA AND EC.CODIGO_CLIENTE = :CODIGO_CLIENTE"
                " AND ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA,"
                " :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1)");
        especies.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
        especies.paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsFloat(campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        especies.open();
        especie_pagamento_cliente = static_cast<int>(especies.fieldByName("ESPECIE_COBRANCA").asInteger());
        bool habilita = false;
        if (especie_pagamento_cliente != 1 && !comOrigem) {
            const db::Field* busca = lista_.Q_Parametros->active() && !lista_.Q_Parametros->isEmpty()
                                         ? lista_.Q_Parametros->findField("BUSCA_ESPECIE_COBRANCA_VENDA")
                                         : nullptr;
            habilita = !busca || busca->isNull() || busca->asFloat() == 0;
        }
        habilitaEdit(*DBEdit11, habilita);
        B_EspeciePagamento->setEnabled(habilita);
    }

    // An order generated by a transfer order stays read-only whatever its state.
    if (v_gerado_automatico_ordem_transferencia) {
        // This stands after the charge kind step, which may enable its field, and returns before
        // the last step, which would open the delivery date.
        HabilitaControles(*this, false);
        B_Sair->setEnabled(true);
        return;
    }

    if (comOrigem) {
        // The disabled button is also a signal: AdrockDBDateTimeEdit1PropertiesChange saves a new
        // delivery date just while this button is disabled.
        B_FecharPedido->setEnabled(false);
        if (condicao != "FATURADO") {
            CheckBox1->setChecked(!campoNulo("DATA_ENTREGA"));
            pnlDataEntrega->setEnabled(true);
            CheckBox1->setEnabled(true);
            AdrockDBDateTimeEdit1->setEnabled(true);
            AdrockDBDateTimeEdit1->setReadOnly(false);
        }
    }
}

// Sizes the header from the inside out. The height of Panel_Categoria_Tabela_Condi_Esp is settled
// first because it enters the outer total, and hidden panels count as nothing. With visible panels
// of 100 and 30 the sum is 130, which is raised to 170 if gbConsultaSefaz is showing.
void TF_DigitacaoPedidoDetalhe::AjustaAlturaCabecalho() {
    auto soma = [](std::initializer_list<forms::Control*> paineis) {
        int total = 0;
        for (forms::Control* p : paineis)
            if (p->visible()) total += p->height();
        return total;
    };
    int altura = soma({Panel4, pnlNotaDevolucao, pnlDataEntrega});
    if (gbConsultaSefaz->visible() && altura < 170) altura = 170;
    Panel_Categoria_Tabela_Condi_Esp->setBounds(Panel_Categoria_Tabela_Condi_Esp->left(),
                                                Panel_Categoria_Tabela_Condi_Esp->top(),
                                                Panel_Categoria_Tabela_Condi_Esp->width(), altura);
    const int total = soma({Panel7, Panel_Agente_Cliente, Panel_EquipeVenda, Panel_AgenteCliente, Panel_Secao,
                            Panel_Categoria_Tabela_Condi_Esp});
    Panel_Abaixo_DbEdits->setBounds(Panel_Abaixo_DbEdits->left(), Panel_Abaixo_DbEdits->top(),
                                    Panel_Abaixo_DbEdits->width(), total);
    // Pending events are handled inside this call, so other handlers of the form can run before
    // the method returns.
    forms::application().processMessages();
}

// Saves the delivery date of an order generated from another as soon as it changes, without
// waiting for the save button.
void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1PropertiesChange(forms::Component*) {
    if (!MainTable || !MainTable->active() || campoNulo("SEQUENCIAL_PEDIDO_ORIGEM") || B_FecharPedido->enabled())
        return;
    // Only a whole date that differs from the order's is saved.
    if (AdrockDBDateTimeEdit1->empty()) return;
    const db::DateTime digitada = AdrockDBDateTimeEdit1->date();
    db::Field& campo = MainTable->fieldByName("DATA_ENTREGA");
    // The comparison is by day: a change in the time alone does not save. It also ends the call
    // when the control is merely showing the date already stored.
    if (!campo.isNull() && campo.asDateTime().days == digitada.days) return;
    if (!MainTable->editing()) MainTable->edit();
    campo.setAsDateTime(digitada);
    Grava();
    // The record goes back into edit after the save, so the user can go on changing it.
    MainTable->edit();
}

// True for an order that has an origin order and no invoice of document type 1 in situation A. An
// order without an origin gives false, so a false result does not by itself mean that an
// authorised invoice exists.
bool TF_DigitacaoPedidoDetalhe::PedidoOrigemSemNotaAutorizada() {
    if (campoNulo("SEQUENCIAL_PEDIDO_ORIGEM")) return false;
    db::Query q;
    prepara(q,
            "select 1 nota from orvex_nfe.nota_fiscal n, orvex_mat.nota_saida s"
            " where s.sequencial_pedido = :SEQUENCIAL_PEDIDO and n.sequencial_nota = s.sequencial_nota_saida"
            " and n.tipo_documento = 1 and n.situacao = 'A'");
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    q.open();
    return q.isEmpty();
}

// The customer's order number of an order generated from another stays
// open to change until its invoice is authorised.
bool TF_DigitacaoPedidoDetalhe::PermiteAlterarPedidoCliente() { return PedidoOrigemSemNotaAutorizada(); }

// Tells whether the category asks for the customer's SEFAZ check. No category (0) counts as yes,
// and so does a category whose setting is null; a number not found in the table counts as no.
bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(double categoriaPedido) {
    if (categoriaPedido == 0) return true;
    db::Query q;
    prepara(q,
            "SELECT /*PRG#270*/ 1 FROM ORVEX_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA"
            " AND NVL(CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1");
    q.paramByName("CATEGORIA").setAsFloat(categoriaPedido);
    q.open();
    return !q.isEmpty();
}

// Proposes the freight modality set for this customer and company. The query is opened in every
// state, but its values are written in an insert alone, so a stored order keeps its own.
void TF_DigitacaoPedidoDetalhe::CarregaModalidadeFrete() {
    Q_ModalidadePadrao->close();
    Q_ModalidadePadrao->paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
    Q_ModalidadePadrao->paramByName("CODIGO_EMPRESA").setAsFloat(campoNumero("CODIGO_EMPRESA"));
    Q_ModalidadePadrao->open();
    if (Q_ModalidadePadrao->isEmpty() || MainTable->state() != db::DatasetState::Insert) return;
    const db::Value modalidade = Q_ModalidadePadrao->fieldByName("CODIGO_MODALIDADE_FRETE").value();
    dblkModalidadeFrete->setKeyValue(modalidade);
    MainTable->fieldByName("CODIGO_MODALIDADE_FRETE").setValue(modalidade);
    // Called after the field is set because it reads the modality from there and decides whether
    // chkCobrarFrete is enabled. The test below relies on that result: with modality 1 the box is
    // disabled and the proposed charge is ignored.
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    if (!chkCobrarFrete->enabled()) return;
    chkCobrarFrete->setChecked(Q_ModalidadePadrao->fieldByName("COBRAR_FRETE_VENDA").asFloat() == 1);
    MainTable->fieldByName("COBRAR_FRETE_VENDA").setAsFloat(chkCobrarFrete->checked() ? 1 : 0);
}

// Modalities 0 and 3 leave the charge open to choice, unless the order is closed; another one
// unticks and disables the box. The charge is settled before chkCobrarFreteClick runs, since that
// method reads both the box and the field to open or close the freight value.
void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp(forms::Component* sender) {
    const double modalidade = campoNumero("CODIGO_MODALIDADE_FRETE");
    if (modalidade != 0 && modalidade != 3) {
        chkCobrarFrete->setChecked(false);
        // Only a charge is taken back: an order that charges nothing is not
        // changed by being shown.
        if (MainTable->editing() && campoNumero("COBRAR_FRETE_VENDA") != 0)
            MainTable->fieldByName("COBRAR_FRETE_VENDA").setAsFloat(0);
        chkCobrarFrete->setEnabled(false);
    } else if (campoNumero("FECHADO") == 0) {
        chkCobrarFrete->setEnabled(true);
    }
    chkCobrarFreteClick(sender);
}

// Either sign of a charge, the field at 1 or the box ticked, is enough to open the freight value.
// On a closed order a charge leaves the value control as it was.
void TF_DigitacaoPedidoDetalhe::chkCobrarFreteClick(forms::Component*) {
    if (campoNumero("COBRAR_FRETE_VENDA") != 1 && !chkCobrarFrete->checked()) {
        Ativa_Desativa_Campo(*edtValorFrete, 0);
        edtValorFrete->setReadOnly(true);
        // Freight not charged to the customer carries no value.
        if (MainTable->editing() && campoNumero("VALOR_FRETE") > 0) MainTable->fieldByName("VALOR_FRETE").setAsFloat(0);
    } else if (campoNumero("FECHADO") == 0) {
        Ativa_Desativa_Campo(*edtValorFrete, 1);
        edtValorFrete->setReadOnly(false);
    }
}
