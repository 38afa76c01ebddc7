#pragma once
// The transshipment load header: edits one transshipment load of the load
// form (the current row of its Q_RomaneioTransbordo, this window's
// MainTable) -- carrier, vehicle, crew, plate and remarks -- and shows the
// load's orders with its totals. "&Montagem" opens the dialog that fills it.
// The load form creates it once, as its owner, and keeps it.
#include "framework/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/forms/Keys.h"

#include <string>

class TF_Romaneio_Detalhe;
class TF_Romaneio_Detalhe_Pedido_Transbordo;
namespace forms {
class DBEdit;
class DBMemo;
class Label;
class MenuItem;
class PageControl;
class Panel;
class SpeedButton;
class TabSheet;
}  // namespace forms
namespace grid {
class TableView;
}

class TF_Romaneio_Detalhe_Transbordo : public TF_DetailGrid2 {
public:
    explicit TF_Romaneio_Detalhe_Transbordo(forms::Component* owner,
                                            std::string name = "F_Romaneio_Detalhe_Transbordo");
    ~TF_Romaneio_Detalhe_Transbordo() override;
    std::string className() const override { return "TF_Romaneio_Detalhe_Transbordo"; }

    void FormCreate(forms::Component* sender);
    void FormDestroy(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void b_montagemClick(forms::Component* sender);
    void DBEditTransportadoraExit(forms::Component* sender);
    void DBEditVeiculoExit(forms::Component* sender);
    void DBEditMotoristaExit(forms::Component* sender);
    void DBEditEntregadorExit(forms::Component* sender);
    void DBE_Entregador2Exit(forms::Component* sender);
    void b_transportadoraClick(forms::Component* sender);
    void b_veiculoClick(forms::Component* sender);
    void b_motoristaClick(forms::Component* sender);
    void b_entregadorClick(forms::Component* sender);
    void b_entregador2Click(forms::Component* sender);
    // Reopens the orders of the transshipment load.
    void AtualizaPedidos();
    // Reopens the totals of the transshipment load.
    void AtualizaPeso();

    // The transshipment dialog, created with this window.
    TF_Romaneio_Detalhe_Pedido_Transbordo* dialogo() const { return dialogo_; }

    db::Query Q_Pedido{"Q_Pedido"};
    db::DataSource DS_Pedido{&Q_Pedido};
    db::Query Q_Peso{"Q_Peso"};
    db::DataSource DS_Peso{&Q_Peso};

    forms::PageControl* PageControl1;
    forms::TabSheet* TabSheet1;  // "G&eral"
    forms::TabSheet* TabSheet2;  // "&Carga"
    forms::DBEdit* DBEditNumero;
    forms::DBEdit* DBEditTransportadora;
    forms::SpeedButton* b_transportadora;
    forms::DBEdit* DBTextTransportadora;
    forms::DBEdit* DBEditVeiculo;
    forms::SpeedButton* b_veiculo;
    forms::DBEdit* DBTextVeiculo;
    forms::DBEdit* DBEditMotorista;
    forms::SpeedButton* b_motorista;
    forms::DBEdit* DBTextMotorista;
    forms::DBEdit* DBEditEntregador;
    forms::SpeedButton* b_entregador;
    forms::DBEdit* DBTextEntregador;
    forms::DBEdit* DBE_Entregador2;
    forms::SpeedButton* b_entregador2;
    forms::DBEdit* DBTextEntregador2;
    forms::DBEdit* DBEditPlaca;
    forms::DBEdit* DBEditUF;
    forms::DBMemo* DBMemo1;  // OBSERVACOES
    forms::DBMemo* DBMemo2;  // OBSERVACAO_NOTA_GERAL
    forms::Panel* pnlTotais;
    grid::TableView* DBGrid1;
    forms::Panel* pnlBotoes;
    forms::SpeedButton* b_montagem;
    forms::MenuItem* Detalhes1;

private:
    TF_Romaneio_Detalhe* detalhe() const;
    db::Query& transbordo() const;
    void f3(forms::Key key, forms::SpeedButton* botao);
    void criaGeral(db::DataSource* ds);
    void criaCarga();

    TF_Romaneio_Detalhe_Pedido_Transbordo* dialogo_ = nullptr;
};

extern TF_Romaneio_Detalhe_Transbordo* F_Romaneio_Detalhe_Transbordo;
