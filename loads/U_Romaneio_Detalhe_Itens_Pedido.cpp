/*
 * Builds a read-only grid window that sets what was ordered against what will be invoiced for a
 * single order. The constructor fixes the SQL, columns and callbacks but reads no data. Abre
 * supplies the order key and opens the query, whose rows reach the grid through the data source.
 * The cut columns are worked out in SQL, while the row colour compares the two quantities again as
 * cells are drawn.
 */
#include "loads/U_Romaneio_Detalhe_Itens_Pedido.h"

#include "framework/C_EntryGrid2.h"
#include "loads/U_Romaneio_Detalhe_Pedido_RomaneioSql.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/grid/DataGrid.h"

TF_Romaneio_Detalhe_Itens_Pedido* F_Romaneio_Detalhe_Itens_Pedido = nullptr;

namespace {

// The outer select derives the cut by subtraction, so 10 ordered and 8 to invoice give 2. The
// second UNION branch yields a single row, only for an order without items under the METODO_D
// setting: it shows the first 50 characters of the order's note, with 1 in both quantities, so its
// cut is 0.
std::string itensSql() {
    return "SELECT /*PRG #4712*/ X.*, X.QUANTIDADE - X.QUANTIDADE_FATURAR QUANTIDADE_CORTE,\n"
           "       X.VALOR_TOTAL - X.VALOR_TOTAL_FATURAR VALOR_TOTAL_CORTE\n"
           "  FROM (SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO_FATURAMENTO DESCRICAO,\n"
           "               NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,\n"
           "               I.QUANTIDADE, " +
           montagem::valorItemSql() +
           " VALOR_TOTAL,\n"
           "               I.QUANTIDADE_FATURAR,\n"
           "               ROUND(I.QUANTIDADE_FATURAR * (I.VALOR_UNITARIO - I.VALOR_UNITARIO * NVL(I.DESCONTO, 0) / "
           "100), 2) VALOR_TOTAL_FATURAR\n"
           "          FROM ORVEX_VEN.ITEM_PEDIDO I\n"
           "          LEFT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
           "         WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
           "        UNION ALL\n"
           "        SELECT NULL, SUBSTR(P.OBSERVACAO, 1, 50), NULL, 1, 0, 1, 0\n"
           "          FROM ORVEX_VEN.PEDIDO P\n"
           "         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
           "           AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO I2 WHERE I2.SEQUENCIAL_PEDIDO = "
           "P.SEQUENCIAL_PEDIDO)\n"
           "           AND (SELECT MAX(CALCULO_FATURAMENTO) FROM ORVEX.CONFIG_ORVEX) = 'METODO_D') X\n"
           " ORDER BY X.CODIGO_PRODUTO";
}

}  // namespace

TF_Romaneio_Detalhe_Itens_Pedido::TF_Romaneio_Detalhe_Itens_Pedido(forms::Component* owner, std::string name)
    : TF_Single_Form(owner, std::move(name)) {
    setCaption("Itens Pedido");
    setBounds(0, 0, 900, 380);
    Q_Itens_Pedido.setDatabaseName("Data_Base");
    Q_Itens_Pedido.sql().setText(itensSql());
    DS_Itens_Pedido.setAutoEdit(false);
    DBGrid1 = new grid::DataGrid(this, this, "DBGrid1");
    DBGrid1->setAlign(forms::Align::client);
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataSource(&DS_Itens_Pedido);
    struct Coluna {
        const char* titulo;
        const char* campo;
        int largura;
    };
    const Coluna colunas[] = {{"Código", "CODIGO_PRODUTO", 70},
                              {"Produto", "DESCRICAO", 220},
                              {"UN", "CODIGO_UNIDADE_MEDIDA", 40},
                              {"Quantidade", "QUANTIDADE", 80},
                              {"Qtde. Faturar", "QUANTIDADE_FATURAR", 95},
                              {"Qtde. Corte", "QUANTIDADE_CORTE", 80},
                              {"Valor", "VALOR_TOTAL", 85},
                              {"Valor Faturar", "VALOR_TOTAL_FATURAR", 85},
                              {"Valor Corte", "VALOR_TOTAL_CORTE", 85}};
    for (const Coluna& c : colunas) {
        grid::GridColumn& coluna = DBGrid1->createColumn(std::string("DBGrid1") + c.campo, c.campo);
        coluna.setCaption(c.titulo);
        coluna.setWidth(c.largura);
    }
    // The formats are set on the query's fields, so they are applied after each open. A field that
    // is not found is skipped.
    Q_Itens_Pedido.afterOpen = [](db::Dataset& d) {
        for (const char* c : {"QUANTIDADE", "QUANTIDADE_FATURAR", "QUANTIDADE_CORTE"})
            if (db::Field* f = d.findField(c)) f->setDisplayFormat(",0.000");
        for (const char* c : {"VALOR_TOTAL", "VALOR_TOTAL_FATURAR", "VALOR_TOTAL_CORTE"})
            if (db::Field* f = d.findField(c)) f->setDisplayFormat(",0.00");
    };
    DBGrid1->onCellStyle = [this](const grid::CellContext& c, grid::CellStyle& s) { DBGrid1DrawColumnCell(c, s); };
    DBGrid1->onTitleClick = [](grid::TableView& g, grid::GridColumn& c) { OrdenaColunaGrid(g, c); };
}

TF_Romaneio_Detalhe_Itens_Pedido::~TF_Romaneio_Detalhe_Itens_Pedido() {
    // The query and data source are members and die before the base class does, so the grid must
    // let go of them first.
    DBGrid1->setDataSource(nullptr);
    if (F_Romaneio_Detalhe_Itens_Pedido == this) F_Romaneio_Detalhe_Itens_Pedido = nullptr;
}

void TF_Romaneio_Detalhe_Itens_Pedido::Abre(const db::Value& sequencialPedido) {
    // The query is closed first so that a second call for another order reads fresh rows instead
    // of keeping the open result.
    Q_Itens_Pedido.close();
    Q_Itens_Pedido.paramByName("SEQUENCIAL_PEDIDO").setValue(sequencialPedido);
    Q_Itens_Pedido.open();
}

// The test reads the row's quantities whatever column is drawn, so a cut row is coloured across
// its whole width. Exactly one null counts as cut, two nulls do not, and any difference counts,
// even when more is invoiced than ordered.
void TF_Romaneio_Detalhe_Itens_Pedido::DBGrid1DrawColumnCell(const grid::CellContext& cell, grid::CellStyle& style) {
    if (cell.selected && cell.view.focused()) {
        style.textColor = Qt::white;
        return;
    }
    const db::Value quantidade = cell.value("QUANTIDADE");
    const db::Value faturar = cell.value("QUANTIDADE_FATURAR");
    const bool cortado = db::isNull(quantidade) != db::isNull(faturar) ||
                         (!db::isNull(quantidade) && db::toFloat(quantidade, "") != db::toFloat(faturar, ""));
    style.textColor = cortado ? QColor(255, 0, 0) : QColor(0, 0, 0);
}
