#pragma once
// The list of accounting inconsistencies that the online accounting posting
// recorded for this session, shown by the error window.
#include "framework/C_Single_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <memory>

namespace report {
class Label;
class Memo;
class Report;
}  // namespace report
namespace grid {
class GridColumn;
class TableView;
}  // namespace grid

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(forms::Component* owner,
                                                      std::string name = "F_ProcessarContabilizacaoInconsistencia");
    ~TF_ProcessarContabilizacaoInconsistencia() override;
    std::string className() const override { return "TF_ProcessarContabilizacaoInconsistencia"; }

    // The company's name and the period (the server's date) of the report.
    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    // Sends Relatorio to the default printer.
    void B_ImprimeClick(forms::Component* sender);
    // Copies the company and the period into the report's labels.
    void RelatorioBeforePrint(report::Report& sender);

    const std::string& EmpresaContabil() const { return sEmpresaContabil; }
    const std::string& PeriodoContabil() const { return sPeriodoContabil; }

    db::Query Q_Inconsistencia{"Q_Inconsistencia"};
    db::DataSource DS_Inconsistencia{&Q_Inconsistencia};
    forms::SpeedButton* B_Imprime;
    grid::TableView* cxGrid1DBTableView1;
    grid::GridColumn* cxGrid1DBTableView1CODIGO_EMPRESA;
    grid::GridColumn* cxGrid1DBTableView1DATA;
    grid::GridColumn* cxGrid1DBTableView1CHAVE;
    grid::GridColumn* cxGrid1DBTableView1ESPECIE;
    grid::GridColumn* cxGrid1DBTableView1DOCUMENTO;
    grid::GridColumn* cxGrid1DBTableView1DESCRICAO;

    // The list on A4 (margins 6.35 mm, 19.05 mm at the bottom), one line per
    // inconsistency with its whole description growing the line.
    std::unique_ptr<report::Report> Relatorio;
    report::Label* QRLEmpresa;
    report::Label* QRLPeriodo;
    report::Memo* QRDBDescricao;

private:
    void criaRelatorio();
    std::string sEmpresaContabil;
    std::string sPeriodoContabil;
};
