/*
 * Drives the window that prints orders: it prepares two SQL queries, reacts to the layout choices
 * and sends the result to a preview or a printer. The constructor sets up queries, reports and
 * handlers once; NomeEmpresa and ModeloImpressao must be filled before the window is shown,
 * because FormShow reads them. Both buttons enter B_ImprimeClick, which reopens Q_Pedidos, loads
 * the items of its current order and hands over to a report or to the dot-matrix sheet. The
 * reports read these same queries, so the position in Q_Pedidos decides what Q_ItemPedido holds. A
 * finished report print calls back to mark the orders.
 */
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"

#include "dbutil/U_Global_Library.h"
#include "host/InstallationSettings.h"
#include "orders/PedidoSql.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/PrintDialog.h"
#include "platform/forms/RadioGroup.h"
#include "platform/report/Report.h"

TF_DigitacaoPedidoParametroRelatorio* F_DigitacaoPedidoParametroRelatorio = nullptr;

namespace {

// The chosen orders with their situation worded as the order list words it.
std::string sqlPedidos() {
    // The situation is worded in the outer SELECT because it needs columns that the inner one
    // computes under alias D. The (+) joins keep an order whose customer, agent or price table is
    // not found; those columns are then null. The address gets its comma only when there is a
    // number: "Rua A" and 12 give "Rua A, 12", a null number gives "Rua A". IMPRESSO is turned
    // from null into 0, which the filter for unprinted orders relies on.
    return "SELECT /*PRG# 0263*/ D.*,\n"
           "       " +
           orders::SituacaoPedido(orders::RegraSituacao::lista) +
           " SITUACAO_PED\n"
           "  FROM (SELECT PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO, PEDIDO.CODIGO_EMPRESA,\n"
           "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.CGC CGC_EMPRESA,\n"
           "       PEDIDO.DATA_EMISSAO, PEDIDO.DATA_ENTREGA, PEDIDO.DATA_FATURAMENTO,\n"
           "       PEDIDO.SITUACAO, PEDIDO.SITUACAO_SINTEGRA,\n" +
           orders::ColunasSituacaoPedido(orders::ValorItemPedidoRamo()) +
           "       PEDIDO.CODIGO_CLIENTE, NVL(C.NOME_FANTAZIA, C.RAZAO_SOCIAL) NOME_CLIENTE,\n"
           "       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE,\n"
           "       C.ENDERECO || DECODE(C.NUMERO, NULL, NULL, ', ' || C.NUMERO) CLIENTE_ENDERECO_NUMERO,\n"
           "       C.BAIRRO CLIENTE_BAIRRO, C.CIDADE CLIENTE_CIDADE, C.UF CLIENTE_UF, C.CEP CLIENTE_CEP,\n"
           "       EN.FONE FONE_CLIENTE,\n"
           "       PEDIDO.CODIGO_REPRESENTANTE, R.NOME_FANTASIA NOME_FANTASIA_REPRESENTANTE,\n"
           "       PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO, CAT.DESCRICAO DESCRICAO_CATEGORIA,\n"
           "       TP.DESCRICAO DESCRICAO_TABELA_PRECO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,\n"
           "       EC.DESCRICAO ESPECIE_COBRANCA,\n"
           "       PEDIDO.SEQUENCIAL_ROMANEIO, PEDIDO.ORDEM_CARREGAMENTO, NVL(PEDIDO.IMPRESSO, 0) IMPRESSO,\n"
           "       PEDIDO.USUARIO_DIGITACAO, PEDIDO.TIPO_FRETE, NVL(PEDIDO.VALOR_FRETE, 0) VALOR_FRETE,\n"
           "       PEDIDO.OBSERVACAO_PEDIDO, PEDIDO.OBSERVACAO OBSERVACAO_EXPEDICAO, PEDIDO.OBSERVACAO_NOTA\n"
           "  FROM ORVEX_VEN.PEDIDO PEDIDO, ORVEX_FIS.EMPRESA E, ORVEX_FIN.CLIENTE C, ORVEX_VEN.ENTIDADE EN,\n"
           "       ORVEX_FIN.REPRESENTANTE R, ORVEX_VEN.CATEGORIA_PEDIDO CAT, ORVEX_VEN.TABELA_PRECO TP,\n"
           "       ORVEX_VEN.CONDICAO_PAGAMENTO CP, ORVEX_FIN.ESPECIE_COBRANCA EC, ORVEX_VEN.PARAMETROS PAR\n"
           " WHERE E.CODIGO_EMPRESA(+) = PEDIDO.CODIGO_EMPRESA\n"
           "   AND C.CODIGO_CLIENTE(+) = PEDIDO.CODIGO_CLIENTE\n"
           "   AND EN.ID_ENTIDADE(+) = C.ID_ENTIDADE\n"
           "   AND R.CODIGO_REPRESENTANTE(+) = PEDIDO.CODIGO_REPRESENTANTE\n"
           "   AND CAT.SEQUENCIAL_CATEGORIA_PEDIDO(+) = PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO\n"
           "   AND TP.SEQUENCIAL_TABELA_PRECO(+) = PEDIDO.SEQUENCIAL_TABELA_PRECO\n"
           "   AND CP.SEQUENCIAL_CONDICAO_PAGAMENTO(+) = PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
           "   AND EC.ID_ESPECIE_COBRANCA(+) = PEDIDO.ID_ESPECIE_COBRANCA\n"
           "   AND PAR.CODIGO_EMPRESA(+) = PEDIDO.CODIGO_EMPRESA\n"
           "/*FILTRO*/\n"
           "       ) D\n"
           " ORDER BY D.SEQUENCIAL_PEDIDO";
}

// The item's value, as the order list sums it.
const char* kValorItem = "ROUND(NVL(IT.QUANTIDADE, 0) * NVL(IT.VALOR_UNITARIO, 0), 2)";

// Builds the item query from text fragments, so that value, IPI and freight use the same
// expressions in their own columns and in TOTAL_ITEM. The fragments name the aliases IT, PR and P
// and work only inside a statement that defines them.
std::string sqlItemPedido() {
    const std::string valor = kValorItem;
    // Repeats the formula of kValorItem under alias I2, because this subquery adds up the whole
    // order while IT stands for the one item being read. Change both together, or the freight
    // shares no longer rest on the printed values.
    const std::string valorPedido =
        "(SELECT SUM(ROUND(NVL(I2.QUANTIDADE, 0) * NVL(I2.VALOR_UNITARIO, 0), 2)) FROM ORVEX_VEN.ITEM_PEDIDO I2"
        " WHERE I2.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)";
    // Freight is spread over the items by value, and only for freight type 'C'. An item of 50.00
    // in an order of 200.00 with freight 30.00 carries 50 / 200 * 30 = 7.50. The test for zero
    // avoids a division by zero in an order without value. Each share is rounded by itself, so
    // three equal items sharing 10.00 get 3.33 each, 9.99 together.
    const std::string frete = "CASE WHEN P.TIPO_FRETE = 'C' AND NVL(" + valorPedido + ", 0) <> 0 THEN ROUND(" + valor +
                              " / " + valorPedido + " * NVL(P.VALOR_FRETE, 0), 2) ELSE 0 END";
    // The IPI on the item's value at the product's rate.
    const std::string ipi = "ROUND(" + valor + " * NVL(PR.ALIQUOTA_IPI, 0) / 100, 2)";
    // With value 50.00, IPI at 10 % and freight 7.50, TOTAL_ITEM is 50.00 + 5.00 + 7.50 = 62.50.
    // ICMS shows 0 both for a zero rate and for a missing one; PROBLEMA_CADASTRAL tells them apart
    // by testing the rate before NVL. QTDE_DECIMAL is the largest number of decimals among the
    // order's prices, the same on each of its rows: prices 12.5 and 12.345 give 3. The ICMS tables
    // are left-joined so that an item without a rate still prints.
    return "SELECT /*PRG# 0263*/ IT.SEQUENCIAL_ITEM_PEDIDO, PR.CODIGO_PRODUTO, PR.DESCRICAO NOME,\n"
           "       IT.QUANTIDADE, IT.VALOR_UNITARIO, " +
           valor +
           " VALOR_TOTAL,\n"
           "       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'P', IT.QUANTIDADE, IT.QUANTIDADE * NVL(PR.PESO_LIQUIDO, 0)) "
           "PESO_LIQUIDO,\n"
           "       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'P', IT.QUANTIDADE, IT.QUANTIDADE * NVL(PR.PESO_BRUTO, 0)) "
           "PESO_BRUTO,\n"
           "       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'Und', 'Peso') TIPO_UNIDADE,\n"
           "       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)\n"
           "            WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 'PC' ELSE 'CX' END TIPO_UNIDADE_MEDIDA_PRODUTO,\n"
           "       NVL(IGI.ALIQUOTA_ICMS, 0) ICMS, NVL(PR.ALIQUOTA_IPI, 0) IPI, " +
           ipi +
           " VALOR_IPI,\n"
           "       " +
           frete + " VALOR_FRETE,\n       " + valor + " + " + ipi + " + " + frete +
           " TOTAL_ITEM,\n"
           // No ICMS rate of the product's group for the order's category and the customer's state.
           "       CASE WHEN IGI.ALIQUOTA_ICMS IS NULL THEN '*' END PROBLEMA_CADASTRAL,\n"
           "       (SELECT MAX(CASE WHEN ROUND(I3.VALOR_UNITARIO, 0) = I3.VALOR_UNITARIO THEN 0\n"
           "                        WHEN ROUND(I3.VALOR_UNITARIO, 1) = I3.VALOR_UNITARIO THEN 1\n"
           "                        WHEN ROUND(I3.VALOR_UNITARIO, 2) = I3.VALOR_UNITARIO THEN 2\n"
           "                        WHEN ROUND(I3.VALOR_UNITARIO, 3) = I3.VALOR_UNITARIO THEN 3 ELSE 4 END)\n"
           "          FROM ORVEX_VEN.ITEM_PEDIDO I3 WHERE I3.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QTDE_DECIMAL\n"
           "  FROM ORVEX_VEN.ITEM_PEDIDO IT\n"
           "  JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
           "  JOIN ORVEX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO\n"
           "  LEFT JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
           "  LEFT JOIN ORVEX_MAT.ESTADO EST ON EST.UF = C.UF\n"
           "  LEFT JOIN ORVEX_VEN.ITEM_GRUPO_ICMS IGI ON IGI.SEQUENCIAL_GRUPO_ICMS = PR.SEQUENCIAL_GRUPO_ICMS\n"
           "        AND IGI.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO\n"
           "        AND IGI.DESTINO = EST.CODIGO_REGIAO_UF\n"
           " WHERE IT.SEQUENCIAL_PEDIDO = :sequencial_pedido\n"
           " ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO";
}

}  // namespace

TF_DigitacaoPedidoParametroRelatorio::TF_DigitacaoPedidoParametroRelatorio(forms::Component* owner, std::string name)
    : TF_Print_Form5(owner, std::move(name)) {
    setCaption("Impressão de Pedidos");
    setBounds(0, 0, 430, 250);

    Label1 = new forms::Label(this, this, "Label1", "Empresa:");
    Label1->setBounds(12, 64, 60, 16);
    Label2 = new forms::Label(this, this, "Label2", "");
    Label2->setBounds(76, 64, 340, 16);
    RadioGroup1 = new forms::RadioGroup(this, this, "RadioGroup1", "Layout");
    RadioGroup1->setItems({"Venda", "Venda (Matricial)", "Distribuição"});
    RadioGroup1->setBounds(12, 88, 196, 96);
    RadioGroup1->setItemIndex(0);
    RadioGroup2 = new forms::RadioGroup(this, this, "RadioGroup2", "Formato Página");
    RadioGroup2->setItems({"Contínuo", "Um por Página", "Dois por Página"});
    RadioGroup2->setBounds(218, 88, 196, 96);
    RadioGroup2->setItemIndex(0);
    CheckBox2 = new forms::CheckBox(this, this, "CheckBox2", "Somente Pedidos não Impressos");
    CheckBox2->setBounds(12, 196, 300, 20);
    RadioGroup1->onClick = [this](forms::Component* s) { RadioGroup1Click(s); };
    RadioGroup2->onClick = [this](forms::Component* s) { RadioGroup2Click(s); };

    Q_Pedidos.setDatabaseName("Data_Base");
    Q_Pedidos.sql().setText(sqlPedidos());
    Q_ItemPedido.setDatabaseName("Data_Base");
    Q_ItemPedido.sql().setText(sqlItemPedido());

    // At 10 characters per inch, 80 columns take 8 inches of paper width.
    RDprint1.setTamanhoQteColunas(80);
    RDprint1.setTamanhoQteLPP(textprint::LinhasPorPolegada::Seis);
    RDprint1.setFonteTamanhoPadrao(textprint::TamanhoFonte::S10cpp);
    RDprint1.setPrinter(settings::setting("printing/printer"));
    RDprint1.setPrintFolder(settings::setting("printing/folder"));

    // The reports must exist before the loop below, which reads their pointers to attach
    // onPrinted.
    ConstroiRelatorios();
    // A report marks the orders once for each print that went out, from the
    // print button or from the preview window.
    for (report::Report* r : {Report1.get(), Report2.get(), RepModeloB.get()})
        r->onPrinted = [this](report::Report&) { MarcaPedidosImpressos(); };
    // One handler serves both buttons and tells them apart by the sender it is given.
    B_Visualiza->onClick = [this](forms::Component* s) { B_ImprimeClick(s); };
    B_Imprime->onClick = [this](forms::Component* s) { B_ImprimeClick(s); };
    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
}

TF_DigitacaoPedidoParametroRelatorio::~TF_DigitacaoPedidoParametroRelatorio() {
    // The global is cleared only if it points to this window, so destroying a second instance
    // leaves the pointer to the first one intact.
    if (F_DigitacaoPedidoParametroRelatorio == this) F_DigitacaoPedidoParametroRelatorio = nullptr;
}

void TF_DigitacaoPedidoParametroRelatorio::FormShow(forms::Component* sender) {
    TF_Print_Form5::FormShow(sender);
    // Model "B" fixes the choice to "Venda" with one order per page and locks both groups. The
    // index set here serves the display and the pagination; the report itself is picked by
    // ModeloImpressao in RelatorioEscolhido.
    if (ModeloImpressao == "B") {
        RadioGroup1->setItemIndex(0);
        RadioGroup2->setItemIndex(1);
        RadioGroup1->setEnabled(false);
        RadioGroup2->setEnabled(false);
    }
    Label2->setCaption(NomeEmpresa);
    // The option belongs to "Distribuição" alone, so it starts disabled and RadioGroup1Click
    // enables it when that layout is chosen.
    CheckBox2->setEnabled(false);
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup1Click(forms::Component*) {
    CheckBox2->setEnabled(RadioGroup1->itemIndex() == 2);
    // Moves the dot-matrix layout to "Dois por Página", since RadioGroup2Click refuses "Contínuo"
    // for it.
    if (RadioGroup1->itemIndex() == 1) RadioGroup2->setItemIndex(2);
}

void TF_DigitacaoPedidoParametroRelatorio::RadioGroup2Click(forms::Component*) {
    // Only "Contínuo" is refused for the dot-matrix layout; "Um por Página" stays possible. After
    // the message the choice goes back to two per page, so the refused pair does not remain
    // selected.
    if (RadioGroup2->itemIndex() == 0 && RadioGroup1->itemIndex() == 1) {
        forms::messageDlg("Opção não permitida para \"Venda (Matricial)\"", forms::MsgKind::information,
                          {forms::MsgButton::ok});
        RadioGroup2->setItemIndex(2);
    }
}

report::Report* TF_DigitacaoPedidoParametroRelatorio::RelatorioEscolhido() {
    // Tested before the radio group, because model "B" also shows layout 0, which would otherwise
    // give Report1.
    if (ModeloImpressao == "B") return RepModeloB.get();
    switch (RadioGroup1->itemIndex()) {
    case 0: return Report1.get();
    case 2: return Report2.get();
    default: return nullptr;
    }
}

void TF_DigitacaoPedidoParametroRelatorio::AbreItensPedido() {
    // The query is closed first so that the new parameter takes effect on opening. Q_Pedidos must
    // stand on an order, which is why B_ImprimeClick checks for an empty result before calling
    // this.
    Q_ItemPedido.close();
    Q_ItemPedido.paramByName("sequencial_pedido").setAsFloat(Q_Pedidos.fieldByName("SEQUENCIAL_PEDIDO").asFloat());
    Q_ItemPedido.open();
}

void TF_DigitacaoPedidoParametroRelatorio::B_ImprimeClick(forms::Component* sender) {
    // Any sender other than the print button counts as a preview.
    const bool visualizar = sender != B_Imprime;
    // Cancelling the printer dialog leaves here, before the queries are touched. A preview does
    // not ask for a printer.
    if (!visualizar && !PrintDialog1->execute()) return;
    Q_Pedidos.close();
    // Drops the filter left by an earlier run; otherwise a print limited to unprinted orders would
    // also limit the next one.
    Q_Pedidos.setFiltered(false);
    Q_Pedidos.setFilter("");
    Q_Pedidos.open();
    if (!Q_Pedidos.isEmpty()) AbreItensPedido();

    report::Report* relatorio = RelatorioEscolhido();
    if (!relatorio) {
        // A null report means the dot-matrix sheet, which works straight from the queries opened
        // above.
        ImprimeMatricial(visualizar);
        return;
    }
    // The layout is checked along with the box, because a tick survives when the box is disabled
    // by switching to another layout.
    if (relatorio == Report2.get() && CheckBox2->checked()) {
        // The filter narrows the rows already opened. The items loaded above may belong to an
        // order it hides; that does no harm, as each order header of the report loads its own
        // items again.
        Q_Pedidos.setFilter(Q_Pedidos.filter().empty() ? " IMPRESSO = 0 " : Q_Pedidos.filter() + " AND IMPRESSO = 0 ");
        Q_Pedidos.setFiltered(true);
    }
    if (visualizar) {
        Preview(sender, *relatorio);
        return;
    }
    // The orders are not marked here: the report's onPrinted does it, so that a print started from
    // the preview window follows the same path.
    relatorio->print(PrintDialog1->printer());
}

void TF_DigitacaoPedidoParametroRelatorio::MarcaPedidosImpressos() {
    db::Query q("Q_Pedido_Impresso");
    q.setDatabaseName("Data_Base");
    q.sql().setText(
        "UPDATE ORVEX_VEN.PEDIDO SET IMPRESSO = 1\n"
        " WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2)");
    // The commit comes only after the update has succeeded; if execSQL throws, it is not reached.
    // The orders come from the list under key 2, not from the rows of Q_Pedidos, so the window's
    // filter has no influence on which ones are marked.
    db::Transaction transacao(db::Database::byName("Data_Base"));
    q.execSQL();
    transacao.commit();
}
