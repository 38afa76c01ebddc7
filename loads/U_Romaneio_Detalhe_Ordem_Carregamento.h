#pragma once
// The loading-order editor: the user types the loading position of each
// active order of one load. Positions are stored row by row; a position
// another order holds can shift that order and the following ones; a
// meat-packing company may not leave two orders on one position. It prints
// or previews the load's conference list in loading order.
#include "framework/C_Single_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <memory>
#include <string>

namespace forms {
class SpeedButton;
}
namespace grid {
struct CellContext;
struct CellStyle;
class GridColumn;
class TableView;
}  // namespace grid
namespace report {
class Report;
}

class TF_Romaneio_Detalhe_Ordem_Carregamento : public TF_Single_Form {
public:
    explicit TF_Romaneio_Detalhe_Ordem_Carregamento(forms::Component* owner,
                                                    std::string name = "F_Romaneio_Detalhe_Ordem_Carregamento");
    ~TF_Romaneio_Detalhe_Ordem_Carregamento() override;
    std::string className() const override { return "TF_Romaneio_Detalhe_Ordem_Carregamento"; }

    // What the load form and the assembly dialog give it before it shows.
    db::Value numero_romaneio;
    int v_ordem_carregamento_romaneio = 0;
    int v_obriga_inf_horario_recebimento = 0;
    db::Value empresa;  // the company chosen in the load list
    // The assembly dialog's routing-state query (POSSUI_ROTEIRIZACAO).
    db::Query* Q_VerificaRoteirizacao = nullptr;

    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender);
    bool FormCloseQuery(forms::Component* sender);
    void B_PrintClick(forms::Component* sender);
    void Q_Pedido_RomaneioBeforePost(db::Dataset& dataSet);
    void Q_Pedido_RomaneioAfterPost(db::Dataset& dataSet);
    // Does nothing (kept for the windows that call it).
    void OnCliqueTitulo(grid::GridColumn& column);

    db::Query Q_Pedido_Romaneio{"Q_Pedido_Romaneio"};
    db::DataSource DS_Pedido_Romaneio{&Q_Pedido_Romaneio};
    db::UpdateSql Upd_Pedido_Romaneio;
    db::Query Q_Relatorio{"Q_Relatorio"};
    db::Query Q_ReorganizaOrdem{"Q_ReorganizaOrdem"};

    forms::SpeedButton* B_Visualiza;
    forms::SpeedButton* B_Imprime;
    grid::TableView* cxGrid1DBTableView1;
    grid::TableView* Grid = nullptr;  // public, not used
    std::unique_ptr<report::Report> Relatorio;

    // The block of the report's ordering a clicked column's field switches on (empty: none).
    static std::string blocoDaColuna(const std::string& campo);

private:
    void montaRelatorio();
    bool roteirizado() const;
    bool InicializandoForm = false;
    std::string vNomeCampoOrdenacao;
    bool logotipoCarregado_ = false;
};

extern TF_Romaneio_Detalhe_Ordem_Carregamento* F_Romaneio_Detalhe_Ordem_Carregamento;
