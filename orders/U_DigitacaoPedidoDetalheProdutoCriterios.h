#pragma once
// The order item's tab "Critério Expedição" without its reservations group:
// loading with the day's production, the sales order (with its validation
// switch), the market destination, and the FIFO/FEFO dispatch criteria with
// their quantity limit. The item form creates it on the tab and forwards its
// show and events to it.
#include "orders/ItemPedidoDetalhes.h"

#include <memory>

namespace db {
class UpdateSql;
}
namespace forms {
class DBCheckBox;
class GroupBox;
class Panel;
class RadioButton;
class SpeedButton;
}  // namespace forms
namespace grid {
class TableView;
}

namespace orders {

class AbaCriterioExpedicao {
public:
    // Builds the tab's controls inside `aba`, owned by the item form.
    AbaCriterioExpedicao(const ItemPedidoContexto& contexto, forms::Control* aba);
    ~AbaCriterioExpedicao();

    const ItemPedidoContexto& contexto() const { return contexto_; }

    void b_adicionaClick(forms::Component* sender);
    void b_alteraClick(forms::Component* sender);
    void B_ExcluiClick(forms::Component* sender);
    // Closes and reopens the item's criteria.
    void AtualizaCriteriosExpedicao();
    // Without criteria the kind stays free; with some it is the current one's.
    void AtualizaTipoCriterio();
    // Dates shown for a date criterion, the quantity for a batch criterion.
    void AjustaColunasCriterio();
    // The criteria limit of a unit item: its quantity, times the quantities
    // of its product's composition when it has one; 0 for kilogram items.
    double LimiteCriterios();

    void Q_CriterioExpedicaoAfterInsert();
    void Q_CriterioExpedicaoBeforePost();
    void DBCheckBox2Click(forms::Component* sender);
    void b_OrdemVendaClick(forms::Component* sender);
    void DBEdit9Exit(forms::Component* sender);
    void btnDestinoAbateClick(forms::Component* sender);
    void dbedtDestinoAbateExit(forms::Component* sender);

    // A date criterion ("Data de Produção" or "Data de Validade" checked).
    bool criterioData() const;

    forms::DBCheckBox* DBCheckBox1;  // "Permite Carregar Produção Dia"
    forms::Panel* pnlDesativarValidacaoOrdemVenda;
    forms::DBCheckBox* DBCheckBox2;  // "Desativar Validação da Ordem de Venda"
    forms::DBEdit* DBEdit9;  // sales order
    forms::SpeedButton* b_OrdemVenda;
    forms::DBText* DBTextOrdemVenda;
    forms::Label* lblDestinoAbate;
    forms::DBEdit* dbedtDestinoAbate;
    forms::SpeedButton* btnDestinoAbate;
    forms::DBText* DBTextDestinoAbate;
    forms::GroupBox* gbCriterio;  // " FIFO / FEFO "
    forms::RadioButton* rbDataProducao;
    forms::RadioButton* rbDataValidade;
    grid::TableView* cxGridCriterio;
    forms::SpeedButton* b_adiciona;
    forms::SpeedButton* b_altera;
    forms::SpeedButton* B_Exclui;

    std::unique_ptr<db::Query> Q_CriterioExpedicao;
    std::unique_ptr<db::DataSource> DS_CriterioExpedicao;
    std::unique_ptr<db::UpdateSql> Upd_CriterioExpedicao;
    std::unique_ptr<db::Query> Q_Peso;

    double quantidade_pedido = 0;
    int situacao_alteracao = 0;
    int peso_anterior = 0;

private:
    // Checks a kind button without the other's exclusivity (a batch
    // criterion leaves both unchecked).
    void marcaTipo(bool producao, bool validade);

    ItemPedidoContexto contexto_;
};

}  // namespace orders
