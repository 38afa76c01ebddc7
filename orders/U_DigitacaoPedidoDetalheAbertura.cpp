// The order form's showing: every step that sets the form up for the order
// before the user touches anything.
#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

namespace {

// A null value counts as 0, so callers can compare a missing number with 0 or 1 without a null
// test of their own.
double numero(const db::Value& v) { return db::toFloatOrZero(v); }

std::string texto(const db::Value& v) { return db::isNull(v) ? std::string() : db::toText(v); }

// Reads a switch or number from the first query's current row. A closed or empty query, or a
// column it doesn't have, gives 0, so a missing parameter behaves like one that is switched off.
double parametro(db::Query& q, const char* campo) {
    db::Field* f = q.active() && !q.isEmpty() ? q.findField(campo) : nullptr;
    return f ? numero(f->value()) : 0;
}

// A column of the order company's sales parameters.
db::Value parametroVenda(const char* coluna, double empresa) {
    return RetornaCampo("ORVEX_VEN.PARAMETROS", coluna, "CODIGO_EMPRESA", "", empresa);
}

// A null query gives false here and in inserindo. A dataset that is only browsing is neither, so
// an else after editando also takes in the browsing case.
bool editando(const db::Query* q) { return q && q->state() == db::DatasetState::Edit; }
bool inserindo(const db::Query* q) { return q && q->state() == db::DatasetState::Insert; }

}  // namespace

// The steps depend on their order. vFiltro_digitacao_pedido must be read before
// aplicaRepresentanteUsuario tests it, and that method must fill vRepresentanteDigitando and
// vTipoRepresentante before the agent button is decided. Several controls are set more than once
// on the way down, and the last setting wins, so moving a block can change what the user may edit.
void TF_DigitacaoPedidoDetalhe::FormShow(forms::Component* sender) {
    db::Query& pedido = *MainTable;
    db::Query& parametros = *lista_.Q_Parametros;
    const double empresa = campoNumero("CODIGO_EMPRESA");
    const std::string origem = lista_.origem;

    // The base show and the commit hook.
    TF_DetailGrid5::FormShow(sender);
    // The hook captures this form, so it must not be called once the form is gone. It passes the
    // deletion flag on to GravaObservacoesPedido unchanged.
    OnCommit = [this](bool exclusao) { GravaObservacoesPedido(exclusao); };
    // The two price table columns appear only when the configuration value is exactly 1; null or
    // any other number hides them.
    const bool multiTabela = numero(RetornaConfiguracao("MULTI_TABELA_APP_PEDIDO")) == 1;
    for (const char* campo : {"NUMERO_TABELA", "DESCRICAO_TABELA"})
        cxGridItensDBTV->columnByFieldName(campo)->setVisible(multiTabela);
    // Two queries with nearly the same name meet here: Q_Credito_Cliente is closed and takes over
    // the SQL text held by Q_CreditoCliente. It stays closed at this point, and a later step tests
    // whether it has been opened since.
    Q_Credito_Cliente->close();
    Q_Credito_Cliente->sql().setText(Q_CreditoCliente->sql().text());
    // The order's observations, ready to type in.
    db::Query& obs = *lista_.Q_Observacoes;
    // The query is closed and bound again so that it reads this order's row and not the one of an
    // earlier showing.
    obs.close();
    obs.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    obs.open();
    // edit() is called only when opening has not already left the dataset in the edit state.
    if (obs.state() != db::DatasetState::Edit) obs.edit();
    ValidaIndiceDolar();
    vExigeInfPedidoCompraXML = 0;
    vExigeInfQtdeAuxiliar = 0;
    GravandoPedido = false;
    permiteFechar = true;
    exibeMensagem = true;
    // The two flags below both need the unit variation to be 1, and they exclude each other. With
    // type "P" and variation 1 only the product mix flag is true, with "I" only the per-item flag,
    // and with variation 0 both are false.
    const bool variacao = campoNumero("VARIACAO_UNIDADE_VENDIDA") == 1;
    lista_.vExibirQtdeNegociadaMixProduto = campoTexto("TIPO_QTDE_NEGOCIADA") == "P" && variacao;
    lista_.vQtdeNegociadaPorItem = campoTexto("TIPO_QTDE_NEGOCIADA") == "I" && variacao;
    // While an order is being inserted this lookup is skipped, so vUf_Cliente and the Tab_Exp tab
    // stay as they were. This member is separate from v_UF_Cliente, which is filled further down
    // from the order's own UF field.
    if (!inserindo(MainTable)) {
        vUf_Cliente = texto(RetornaCampo("ORVEX_FIN.CLIENTE", "UF", "CODIGO_CLIENTE", "", DBEdit4->text()));
        Tab_Exp->setTabVisible(vUf_Cliente == "EX");
    }
    ConfiguraAbasCategoria();
    // The items' modify statement for this showing.
    vUpdateItemPedido = UpdQ_Item_Pedido->modifySql().text();
    UpdQ_Item_Pedido->modifySql().clear();
    UpdQ_Item_Pedido->modifySql().setText(parametro(parametros, "ALTERA_COMISSAO_ITEM_PEDIDO") != 0
                                              ? Q_UpdateItemPedido->sql().text()
                                              : vUpdateItemPedido);
    const bool cortes = parametro(parametros, "CORTE_AUTOMATICO_PEDIDO") != 0;
    for (forms::Button* b : {btnListaCortesProdutos, btnCortarProdutoPedido}) {
        b->setEnabled(cortes);
        b->setVisible(cortes);
    }
    // Menu entries are addressed by position here and further down (0, 2, 4, 5, 7 and 8), so
    // inserting or reordering entries of PopupMenu5 means adjusting these indexes too.
    PopupMenu5->items()[4]->setVisible(cortes);
    PopupMenu5->items()[5]->setVisible(cortes);
    const int corpo = static_cast<int>(parametro(parametros, "PED_EXIBIR_OBS_CORPO"));
    const int faturamento = static_cast<int>(parametro(parametros, "PED_EXIBIR_OBS_FATURAMENTO"));
    gbObsCorpoNota->setVisible(corpo == 1);
    gbObsFaturamento->setVisible(faturamento == 1);
    // The panel is shared equally: two boxes are always counted, and each optional box adds its
    // parameter value of 0 or 1. A panel 800 wide gives 400 per box with both options off, 266
    // with one on and 200 with both on. The 2 also keeps the divisor above zero when both
    // parameters are missing.
    const int largura = Panel_Observacoes->width() / (corpo + faturamento + 2);
    for (forms::GroupBox* g : {gbObsPedido, gbObsCorpoNota, gbObsExpedicao, gbObsFaturamento})
        g->setBounds(g->left(), g->top(), largura, g->height());
    vFiltroCategoriaVenda = static_cast<int>(numero(parametroVenda("FILTRO_CATEGORIA_PEDIDO", empresa)));
    vFiltro_digitacao_pedido = texto(parametroVenda("FILTRO_DIGITACAO_PEDIDO", empresa));
    vCota_Estoque_Segmentar = texto(parametroVenda("COTA_ESTOQUE_SEGMENTAR", empresa));
    // Typing by sales team (filter "E") is the one mode that shows the team panel. The next line
    // reads that visibility to choose the first focus, so the two must stay in this order.
    Panel_EquipeVenda->setVisible(vFiltro_digitacao_pedido == "E");
    setActiveControl(Panel_EquipeVenda->visible() ? static_cast<forms::Control*>(dbEquipeVenda) : DBEdit1);
    limite_itens_pedido = static_cast<int>(numero(RetornaConfiguracao("limite_itens_pedido")));
    pnlNumeroReservado->setVisible(false);
    vUtilizaReplicacaoDados = RetornaConfiguracao("utiliza_replicacao_dados");
    // A missing setting is stored as 0, so later readers of this member find a number and not a
    // null.
    if (db::isNull(vUtilizaReplicacaoDados)) vUtilizaReplicacaoDados = 0.0;
    vUtilizaLimiteCreditoRpl = parametro(parametros, "UTILIZA_LIMITE_CREDITO_RPL");
    vcodClienteAntigo = pedido.fieldByName("CODIGO_ENTIDADE_CLIENTE").value();
    v_UF_Cliente = campoTexto("UF");
    pnlOrdem->setVisible(lista_.vGerarRomaneioPedido == 0);
    // The header fields start unvalidated.
    modifica_item = inseriu = Agente_OK = Cliente_OK = Categoria_OK = TabelaPreco_OK = false;
    CondicaoPagamento_OK = EspeciePagamento_OK = Secao_OK = false;
    // These two start as passed, unlike the flags above. NotaDevolucao_Ok is decided again further
    // down, once it is known whether the order carries a return note.
    NotaDevolucao_Ok = QuantidadePrevista_OK = true;
    // Only export layout 3 makes the delivery date start as unvalidated; with any other layout, or
    // none, it counts as passed.
    DataEntrega_OK = parametro(parametros, "LAYOUT_EXPORTACAO_DADOS") != 3;
    // The category can be changed only while SITUACAO is not "F" and the order did not come from
    // another order. The edit and its lookup button follow the same condition, so neither gives a
    // way round the other.
    const bool categoriaLivre = campoTexto("SITUACAO") != "F" && campoNulo("SEQUENCIAL_PEDIDO_ORIGEM");
    Ativa_Desativa_Campo(*DBEdit3, categoriaLivre ? 1 : 0);
    DBEdit3->setEnabled(categoriaLivre);
    B_Categoria->setEnabled(categoriaLivre);
    Panel_Secao->setVisible(false);
    // A stored order: discounts, reserved number, customer.
    if (editando(MainTable)) {
        Visualiza_Descontos();
        vExigeInfQtdeAuxiliar = static_cast<int>(campoNumero("INFORMAR_QTDE_AUX_MOV_ESTOQUE"));
        VerificaNumeroNotaReservado();
        Q_Cliente->close();
        Q_Cliente->paramByName("CODIGO_ENTIDADE").setAsFloat(campoNumero("CODIGO_ENTIDADE_CLIENTE"));
        Q_Cliente->paramByName("CODIGO_EMPRESA").setAsFloat(empresa);
        Q_Cliente->open();
        // Type "D" labels the limit as per day; every other value, an empty one included, labels
        // it as per order.
        Label20->setCaption(Q_Cliente->fieldByName("TIPO_LIMITE_PEDIDO").asString() == "D" ? "Limite p/ Dia"
                                                                                           : "Limite p/ Pedido");
        ExibeLimitesRede();
    } else {
        TabSheet1->setTabVisible(false);
        tabRemessaContaOrdem->setTabVisible(false);
    }
    // The delivery address.
    Q_LocalEntrega->close();
    Q_LocalEntrega->paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
    Q_LocalEntrega->paramByName("SEQUENCIAL_LOCAL_ENTREGA").setAsFloat(0);
    // An order without a delivery location of its own uses the customer's main address. The same
    // test sets the query's LOCAL_ENTREGA parameter and the two check boxes, which are opposites
    // here.
    const bool semLocal = campoNulo("SEQUENCIAL_LOCAL_ENTREGA");
    Q_LocalEntrega->paramByName("LOCAL_ENTREGA").setAsFloat(semLocal ? 0 : 1);
    check_enderecoprincipal->setChecked(semLocal);
    check_outro->setChecked(!semLocal);
    Q_LocalEntrega->open();
    const bool temLocal = !Q_LocalEntrega->isEmpty();
    // With no address row every caption is set to empty text, which also removes the address left
    // by an earlier showing.
    auto local = [&](const char* campo) { return temLocal ? Q_LocalEntrega->fieldByName(campo).asString() : ""; };
    lb_endereco_local_entrega->setCaption(local("ENDERECO_CLIENTE"));
    lb_bairro_local_entrega->setCaption(local("BAIRRO_CLIENTE"));
    lb_cidade_local_entrega->setCaption(local("CIDADE_CLIENTE"));
    lb_cep_local_entrega->setCaption(local("CEP_CLIENTE"));
    lb_uf_local_entrega->setCaption(local("UF_CLIENTE"));
    // Credit, items and weight.
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaCreditoCliente();
    ReabreItens();
    ReabrePeso();
    sair = false;
    // Only a stored order sets especie_pagamento_cliente here. It becomes 1 when at least one of
    // the customer's payment kinds is allowed for the order's payment condition. COUNT(*) returns
    // a row even when nothing matches, so QTDE can be read without an empty test.
    if (editando(MainTable)) {
        db::Query especies;
        especies.setDatabaseName("Data_Base");
        especies.sql().setText(
            "SELECT /*PRG#270*/ COUNT(*) QTDE FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE EC"
            " WHERE EC.CODIGO_CLIENTE = :CODIGO_CLIENTE"
            " AND ORVEX_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(EC.ID_ESPECIE_COBRANCA,"
            " :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1");
        especies.paramByName("CODIGO_CLIENTE").setAsFloat(campoNumero("CODIGO_CLIENTE"));
        especies.paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setAsFloat(campoNumero("SEQUENCIAL_CONDICAO_PAGAMENTO"));
        especies.open();
        especie_pagamento_cliente = especies.fieldByName("QTDE").asFloat() > 0 ? 1 : 0;
    }
    CheckBox1->setChecked(!campoNulo("DATA_ENTREGA"));
    HabilitaDataEntrega();
    btnHabilitaPedido->setEnabled(campoTexto("SITUACAO_SINTEGRA") == "N");
    txtSituacaoConsultaSefaz->setCaption(campoTexto("DESCRICAO_SITUACAO_SINTEGRA"));
    {
        // Freight needs both the order parameter and the user's own permission to be 1. With the
        // parameter off, the employee lookup is not run at all.
        const bool frete = parametro(parametros, "UTILIZA_FRETE_PEDIDO") == 1 &&
                           numero(RetornaCampo("ORVEX_RH.FUNCIONARIO", "VISUALIZA_FRETE_PEDIDO", "USERNAME", "",
                                               RetornaUsuario())) == 1;
        chkCobrarFrete->setVisible(frete);
        edtValorFrete->setVisible(frete);
        lblValorFrete->setVisible(frete);
    }
    // The item buttons.
    ConfiguraBotoesItens();
    // The representative the user is.
    aplicaRepresentanteUsuario();
    // Customer and agent are fixed once the order exists.
    TabFretes->setTabVisible(true);
    // This runs after aplicaRepresentanteUsuario, which may have enabled the agent edit and button
    // for an open order. For a stored order the lock here has to come last, or agent and customer
    // could be changed.
    if (editando(MainTable)) {
        for (forms::DBEdit* e : {DBEdit1, DBEdit4}) {
            Ativa_Desativa_Campo(*e, 0);
            e->setEnabled(false);
        }
        b_representante->setEnabled(false);
        B_Cliente->setEnabled(false);
    } else {
        for (forms::DBEdit* e : {DBEdit1, DBEdit4}) {
            Ativa_Desativa_Campo(*e, 1);
            e->setEnabled(true);
        }
        B_Cliente->setEnabled(true);
        // On a new order the button is off only when a representative types under filter "E" and
        // his type is neither "S" nor "G". For example, filter "E" with type "V" disables it,
        // while filter "R" with the same type leaves it on.
        b_representante->setEnabled(!(vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando) ||
                                    vTipoRepresentante == "S" || vTipoRepresentante == "G");
    }
    B_Altera->setEnabled(true);
    const bool boletim = origem == "BO";
    gbAdicionaItensBO->setVisible(boletim);
    PopupMenu5->items()[7]->setVisible(boletim);
    PopupMenu5->items()[8]->setVisible(boletim);
    // Composition and item adding need all three: origin "BO", a dataset being edited or inserted,
    // and an order not yet "Faturado".
    const bool boletimEditavel = boletim && pedido.editing() && campoTexto("SITUACAO_PED") != "Faturado";
    b_Composicao->setEnabled(boletimEditavel);
    B_AdicionaItens->setEnabled(boletimEditavel);
    cxGridItensDBTV->columnByFieldName("QUANTIDADE_EXPEDIDO")->setVisible(boletim);
    // A failure in the SEFAZ check only hides its box; the exception is swallowed so that the rest
    // of the form is still set up.
    try {
        gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO")));
    } catch (const std::exception&) {
        gbConsultaSefaz->setVisible(false);
    }
    AjustaPainelSituacaoCliente();
    Q_Item_Pedido->first();
    v_codigo_pais_empresa = RetornaConfiguracao("codigo_pais_empresa");
    v_total_itens_nota = RetornaConfiguracao("total_itens_nota");
    // Only a stored order flagged as a return note shows the panel, and then NotaDevolucao_Ok goes
    // back to false so that the note has to be validated.
    const bool notaDevolucao = editando(MainTable) && campoNumero("NOTA_DEVOLUCAO") != 0;
    pnlNotaDevolucao->setVisible(notaDevolucao);
    NotaDevolucao_Ok = !notaDevolucao;
    // A consultation from a load saves nothing.
    if (origem == "CO") {
        B_Sair->setEnabled(true);
        Novo1->setEnabled(false);
        Grava1->setEnabled(false);
        PopupMenu5->items()[0]->setEnabled(false);
        PopupMenu5->items()[2]->setEnabled(false);
    }
    // Orders of a transfer order are only shown.
    VerificaOrdemTransferencia(campoNumero("SEQUENCIAL_PEDIDO"));
    BloqueiaPedidoOrdemTransferencia();
    ConfiguraQuantidadeNegociada();
    vPERMITE_LIBERAR_PRECO_VENDA = numero(RetornaCampo("ORVEX_RH.FUNCIONARIO", "PERMITE_LIBERAR_PRECO_VENDA",
                                                       "USERNAME", "", RetornaUsuario())) == 1;
    const bool variacaoUnidade = campoNumero("VARIACAO_UNIDADE_VENDIDA") > 0;
    cxGridItensDBTV->columnByFieldName("PRECO_MINIMO")->setVisible(variacaoUnidade);
    for (grid::GridColumn* c : cxGridItensDBTV->columns())
        if (c->name() == "cxGridItensDBTVUNIDADES_VENDIDAS") c->setVisible(variacaoUnidade);
    // The caption of B_FecharPedido serves as state: only while it reads exactly "&Fechar" can a
    // price be released. Changing that text, even its accelerator, would disable the release
    // button. The user's permission decides separately whether the button is visible.
    btnLiberarPrecoVenda->setEnabled(B_FecharPedido->caption() == "&Fechar" && campoNulo("SEQUENCIAL_PEDIDO_ORIGEM"));
    btnLiberarPrecoVenda->setVisible(vPERMITE_LIBERAR_PRECO_VENDA);
    CalculaPrecoMinimoItens();
    // Chain distribution.
    const bool rede = campoNumero("DISTRIBUICAO_REDE") == 1;
    ckbDistribuicaoRede->setChecked(rede);
    // The distribution query is opened only for orders that use it; for the others the tab is
    // hidden below and the query is left alone.
    if (rede) {
        Q_ItemDistribuicaoRede->close();
        Q_ItemDistribuicaoRede->paramByName("sequencial_pedido").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
        Q_ItemDistribuicaoRede->open();
    }
    tabDistribuicaoRede->setTabVisible(rede);
    // Situation, colour, editability and freight.
    ConfiguraEdicaoPedido();
    atualizaCorSituacaoPedido();
    CarregaModalidadeFrete();
    // The stored freight mode goes into the combo first, because the close-up handler is then
    // called by hand as if the user had just chosen it. The handler also runs when the order has
    // no mode.
    if (!campoNulo("CODIGO_MODALIDADE_FRETE"))
        dblkModalidadeFrete->setKeyValue(pedido.fieldByName("CODIGO_MODALIDADE_FRETE").value());
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    AjustaAlturaCabecalho();
    // The credit request button.
    Q_ValidaBotaoSolicitaCredito->close();
    Q_ValidaBotaoSolicitaCredito->paramByName("CODIGO_EMPRESA").setAsFloat(numero(RetornaEmpresaAtual()));
    Q_ValidaBotaoSolicitaCredito->open();
    // An empty result reads as 0 in both tests, so the button is then hidden as well as disabled.
    // The hint tells a user without permission why it can't be pressed.
    B_SolicitaCredito->setVisible(parametro(*Q_ValidaBotaoSolicitaCredito, "ATIVAR_CONTROLE_ANALI_CREDITO") == 1);
    const bool solicita = parametro(*Q_ValidaBotaoSolicitaCredito, "SOLICITAR_CREDITO") == 1;
    B_SolicitaCredito->setEnabled(solicita);
    B_SolicitaCredito->setHint(solicita ? "Criar Solicitação de Crédito"
                                        : "Você não possui permissão para Solicitar Crédito!");
    // A customer analysed outside keeps the panel its credit position gave.
    if (Q_Credito_Cliente->active()) Q_Credito_ClienteAfterOpen();
    // When the charge kind is looked up by the system, the user may not type or pick one.
    if (parametro(parametros, "BUSCA_ESPECIE_COBRANCA_VENDA") == 1) {
        Ativa_Desativa_Campo(*DBEdit11, 0);
        DBEdit11->setEnabled(false);
        B_EspeciePagamento->setEnabled(false);
    }
    // This step only opens the field: a false answer leaves DBEdit12 as the earlier steps set it.
    if (PermiteAlterarPedidoCliente()) {
        DBEdit12->setReadOnly(false);
        DBEdit12->setEnabled(true);
    }
    if (Tab_LocalEntrega->tabVisible()) PageControl1->setActivePage(Tab_LocalEntrega);
    PageControl1->setActivePage(Tab_Produto);
    pnlSituacaoPagamento->setVisible(campoTexto("TIPO_ESPECIE_COBRANCA") == "CT");
    AjustaPainelSituacaoCliente();
    vValidarCotaEstoqueComercial = campoNumero("UTILIZA_COTA_ESTOQUE") == 1;
    // The redelivery history.
    PgC_LocalEntrega->setActivePage(TbS_Local);
    // The history tab is hidden first and comes back only for a redelivery order that really has
    // history rows, so an earlier order's tab can't stay visible.
    TbS_HistoricoReentrega->setTabVisible(false);
    if (campoNumero("REENTREGA") == 1) {
        Q_HistoricoReentrega->close();
        Q_HistoricoReentrega->paramByName("sequencial_pedido").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
        Q_HistoricoReentrega->open();
        if (!Q_HistoricoReentrega->isEmpty()) {
            TbS_HistoricoReentrega->setTabVisible(true);
            cxGridHistoricoReentrega->setEnabled(true);
        }
    }
}

// The item buttons by the installation's invoicing way and the order's
// origin; with the "METODO_C" calculation they keep their state.
void TF_DigitacaoPedidoDetalhe::ConfiguraBotoesItens() {
    const std::string origem = lista_.origem;
    // Leaving here skips every rule below, so the buttons keep whatever state they had before the
    // call.
    if (texto(RetornaConfiguracao("CALCULO_FATURAMENTO")) == "METODO_C") return;
    const std::string forma = texto(RetornaConfiguracao("forma_faturamento"));
    const std::string situacao = campoTexto("SITUACAO_PED");
    const bool refaturado = campoNumero("PEDIDO_REFATURADO") == 1;
    // Under way "R" an order of origin "CA" without a seal number may add and change items. So may
    // any order with a shipping mode above 0 that is neither "Faturado" nor re-invoiced. An order
    // of origin "CA" with a seal and mode 0 loses both add and delete.
    if (forma == "R") {
        if (origem == "BO" && situacao != "Faturado") habilitaItens(false, true, true);
        else if ((campoNulo("NUMERO_LACRE") && origem == "CA") ||
                 (campoNumero("MODO_EMBARQUE") > 0 && situacao != "Faturado" && !refaturado)) {
            habilitaItens(true, true, false);
            defineExclusaoItem();
        } else {
            B_Adiciona->setEnabled(false);
            B_Exclui->setEnabled(false);
        }
    } else if (campoTexto("CONDICAO_PEDIDO") == "FATURADO" || (refaturado && origem != "BO")) {
        B_Adiciona->setEnabled(false);
        B_Exclui->setEnabled(false);
    } else if (origem == "CA") {
        habilitaItens(true, true, false);
        defineExclusaoItem();
    } else if (origem == "BO") {
        habilitaItens(false, true, true);
    } else {
        B_Adiciona->setEnabled(false);
        B_Exclui->setEnabled(false);
    }
}

void TF_DigitacaoPedidoDetalhe::habilitaItens(bool adiciona, bool altera, bool exclui) {
    B_Adiciona->setEnabled(adiciona);
    B_Altera->setEnabled(altera);
    B_Exclui->setEnabled(exclui);
}

// Delete only while the current item has no batch rows.
void TF_DigitacaoPedidoDetalhe::defineExclusaoItem() {
    // This replaces the delete state habilitaItens has just set, so it must be called after it.
    // Only an EXPEDIDO above 0 on the current row blocks deletion; a closed or empty item query
    // leaves the button enabled.
    const bool expedido =
        Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() && Q_Item_Pedido->fieldByName("EXPEDIDO").asFloat() > 0;
    B_Exclui->setEnabled(!expedido);
}

// Links the database user to a representative through the employee's entity, then fills the
// members that FormShow and DBEdit1Exit read. On a new order it also writes or clears the agent's
// columns, so a stored order keeps its own agent.
void TF_DigitacaoPedidoDetalhe::aplicaRepresentanteUsuario() {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(
        "SELECT /*PRG#270*/ E.CODIGO_ENTIDADE, R.CODIGO_REPRESENTANTE, R.TIPO_AGENTE, R.NOME_FANTASIA FANTASIA,"
        " R.VENDA_PADRAO FROM ORVEX_FIN.REPRESENTANTE R JOIN ORVEX_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE"
        " JOIN ORVEX_RH.FUNCIONARIO F ON F.ID_ENTIDADE = R.ID_ENTIDADE WHERE F.USERNAME = USER");
    q.open();
    // The members are reset before the row is read, so a user who is no representative ends with
    // code 0 and an empty type, not with values from an earlier call.
    vRepresentanteDigitando = !q.isEmpty();
    vCodigoRepresentanteConectado = 0;
    vTipoRepresentante.clear();
    const std::string condicao = campoTexto("CONDICAO_PEDIDO");
    const bool aberto = condicao != "FATURADO" && condicao != "CANCELADO" && campoNumero("PEDIDO_REFATURADO") != 1;
    db::Query& pedido = *MainTable;
    if (vRepresentanteDigitando) {
        vCodigoRepresentanteConectado = q.fieldByName("CODIGO_ENTIDADE").asFloat();
        vTipoRepresentante = q.fieldByName("TIPO_AGENTE").asString();
        if (inserindo(MainTable)) {
            pedido.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(q.fieldByName("CODIGO_ENTIDADE").value());
            pedido.fieldByName("CODIGO_REPRESENTANTE").setValue(q.fieldByName("CODIGO_REPRESENTANTE").value());
            pedido.fieldByName("NOME_FANTASIA_REPRESENTANTE").setValue(q.fieldByName("FANTASIA").value());
            pedido.fieldByName("FORMA_PEDIDO").setValue(q.fieldByName("VENDA_PADRAO").value());
            // A team already chosen is kept. The team's exit handler is called by hand even when
            // no team was found for the representative.
            if (campoNulo("CODIGO_EQUIPE_VENDA") && vFiltro_digitacao_pedido == "E") {
                const std::string equipe =
                    RetornaEquipeVendaRepresentante(q.fieldByName("CODIGO_REPRESENTANTE").asFloat());
                if (!equipe.empty()) pedido.fieldByName("CODIGO_EQUIPE_VENDA").setAsString(equipe);
                dbEquipeVendaExit(dbEquipeVenda);
            }
        }
        if (vFiltro_digitacao_pedido == "E" && aberto) {
            // Types "S" and "G" may type for other representatives; the rest are held to their own
            // code while the order is open.
            const bool livre = vTipoRepresentante == "S" || vTipoRepresentante == "G";
            Ativa_Desativa_Campo(*DBEdit1, livre ? 1 : 0);
            b_representante->setEnabled(livre);
        }
    } else {
        // A user who is no representative starts a new order with no agent, so one has to be
        // picked.
        if (inserindo(MainTable))
            for (const char* campo : {"CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE",
                                      "CODIGO_REPRESENTANTE", "FORMA_PEDIDO"})
                pedido.fieldByName(campo).clear();
        if (aberto) {
            Ativa_Desativa_Campo(*DBEdit1, 1);
            b_representante->setEnabled(true);
        }
    }
}
