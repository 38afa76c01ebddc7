#pragma once
// "Consulta Saldo Estoque": for the order list's company and date, how much of
// each product was allotted to the list's sales region (or sales team), how
// much was sold and how much is left to sell; previewed as "Saldo Estoque".
#include "framework/C_Single_Form5.h"

#include <memory>
#include <string>

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace grid {
class TableView;
}
namespace report {
class Report;
class Image;
}  // namespace report

class TF_DigitacaoPedidoConsultaSaldo : public TF_Single_Form5 {
public:
    explicit TF_DigitacaoPedidoConsultaSaldo(forms::Component* owner,
                                             std::string name = "F_DigitacaoPedidoConsultaSaldo");
    ~TF_DigitacaoPedidoConsultaSaldo() override;
    std::string className() const override { return "TF_DigitacaoPedidoConsultaSaldo"; }

    // Loads the balance for the order list's company, date and region or team.
    // A region that is not a whole number is refused with a message naming
    // the field; the grid stays empty.
    void FormShow(forms::Component* sender);
    // "&Imprime": previews the region or team report.
    void SpeedButton1Click(forms::Component* sender);

    std::string vFiltro_digitacao_pedido;
    forms::SpeedButton* SpeedButton1;
    grid::TableView* cxGrid1DBTableView1;
    std::unique_ptr<db::Query> Q_ConsultaEstoqueR;
    std::unique_ptr<db::Query> Q_ConsultaEstoqueE;
    std::unique_ptr<db::DataSource> DS_ConsultaEstoque;
    std::unique_ptr<report::Report> RB_RelatorioR;
    std::unique_ptr<report::Report> RB_RelatorioE;

private:
    std::unique_ptr<report::Report> montaRelatorio(db::Query& query, const char* campo, const char* titulo);
    bool logotipoCarregado_ = false;
};

extern TF_DigitacaoPedidoConsultaSaldo* F_DigitacaoPedidoConsultaSaldo;
