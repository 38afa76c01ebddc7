/*
 * Builds a read-only grid over the card transaction records of one order and fills it each time
 * the window is shown. The constructor prepares the query, the columns and the handlers without
 * opening anything. FormShow then binds VSequencialPedido and opens the query, whose afterOpen
 * handler formats the amount. The order number must therefore be set before the window is shown.
 */
#include "commercial/U_HistoricoTransacaoPagamento.h"

#include "platform/db/Field.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QHeaderView>
#include <QTableView>

TF_HistoricoTransacaoPagamento::TF_HistoricoTransacaoPagamento(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Histórico Transação Pagamento");
    widget()->resize(980, 360);

    Q_HistoricoTransacaoPagamento.setDatabaseName("Data_Base");
    // DECODE turns the stored letter into the text shown, so 'V' reads as Captura de Valor. A
    // letter outside the list gives Null, an empty cell.
    Q_HistoricoTransacaoPagamento.sql().add(
        "SELECT DECODE(H.OPERACAO, 'A', 'Pré-Autorização Crédito', 'C', 'Cancelamento', 'P', 'Consulta "
        "Pré-Autorização', 'F', 'Consulta Faturamento', 'V', 'Captura de Valor') OPERACAO,");
    Q_HistoricoTransacaoPagamento.sql().add("       H.DATA, H.DATA_EVENTO, H.VIGENCIA_AUTORIZACAO, H.VALOR,");
    // The last DECODE argument is the default: 7 gives Autorizado, while 8 or Null gives
    // Chargeback.
    Q_HistoricoTransacaoPagamento.sql().add(
        "       DECODE(H.STATUS, 1, 'Pendente', 2, 'Pago', 3, 'Negado', 4, 'Expirado', 5, 'Cancelado', 6, 'Não "
        "Finalizado', 7, 'Autorizado', 'Chargeback') STATUS,");
    Q_HistoricoTransacaoPagamento.sql().add("       M.SIGNIFICADO MOTIVO");
    Q_HistoricoTransacaoPagamento.sql().add("  FROM ORVEX_VEN.HISTORICO_TRANSACAO_CARTAO H");
    // The left join keeps transactions whose reason is Null or has no entry in the reason table;
    // their MOTIVO stays empty.
    Q_HistoricoTransacaoPagamento.sql().add(
        "  LEFT JOIN ORVEX_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO M ON M.CODIGO_RESPOSTA = H.MOTIVO");
    Q_HistoricoTransacaoPagamento.sql().add(" WHERE H.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    Q_HistoricoTransacaoPagamento.sql().add(" ORDER BY H.DATA, H.DATA_EVENTO");
    Q_HistoricoTransacaoPagamento.afterOpen = [this](db::Dataset&) { Q_HistoricoTransacaoPagamentoAfterOpen(); };

    cxGridHistoricoDBTableView1 = new grid::TableView(this, this, "cxGridHistoricoDBTableView1");
    cxGridHistoricoDBTableView1->setAlign(forms::Align::client);
    cxGridHistoricoDBTableView1->setReadOnly(true);
    cxGridHistoricoDBTableView1->setDataSource(&DS_HistoricoTransacaoPagamento);
    // The field name is appended to the view's name, so VALOR becomes
    // cxGridHistoricoDBTableView1VALOR.
    const auto column = [this](const char* field, const char* caption, int width) {
        grid::GridColumn& c =
            cxGridHistoricoDBTableView1->createColumn(std::string("cxGridHistoricoDBTableView1") + field, field);
        c.setCaption(caption);
        c.setWidth(width);
        return &c;
    };
    cxGridHistoricoDBTableView1OPERACAO = column("OPERACAO", "Operação", 165);
    cxGridHistoricoDBTableView1DATA = column("DATA", "Data", 140);
    cxGridHistoricoDBTableView1DATA_EVENTO = column("DATA_EVENTO", "Data Evento", 140);
    cxGridHistoricoDBTableView1VIGENCIA_AUTORIZACAO = column("VIGENCIA_AUTORIZACAO", "Vigência", 140);
    cxGridHistoricoDBTableView1VALOR = column("VALOR", "Valor", 85);
    cxGridHistoricoDBTableView1STATUS = column("STATUS", "Status", 105);
    cxGridHistoricoDBTableView1MOTIVO = column("MOTIVO", "Motivo", 150);
    // Centred titles; the reason takes what the other columns leave of the width.
    QHeaderView* header = cxGridHistoricoDBTableView1->tableWidget()->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setStretchLastSection(true);

    onShow = [this](forms::Component* sender) { FormShow(sender); };
}

void TF_HistoricoTransacaoPagamento::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    // Closing first makes a second showing read the history again, with the order number set by
    // then.
    Q_HistoricoTransacaoPagamento.close();
    Q_HistoricoTransacaoPagamento.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(VSequencialPedido);
    Q_HistoricoTransacaoPagamento.open();
}

void TF_HistoricoTransacaoPagamento::Q_HistoricoTransacaoPagamentoAfterOpen() {
    Q_HistoricoTransacaoPagamento.fieldByName("VALOR").setDisplayFormat(",0.00");
}
