#pragma once
// The shared core of the two add-orders windows ("Adiciona Pedido ao
// Romaneio" and its twin for loads built with loading orders): from the order
// list's orders the user makes a new load or picks one of theirs, moves
// orders in and out of it, fixes the loading order and sends the load to
// dispatch. The twin differs only where `carregamento` says so.
#include "framework/C_Single_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <string>
#include <vector>

namespace forms {
class Button;
class CheckBox;
class DateEdit;
class Edit;
class GroupBox;
class Label;
class Panel;
class RadioGroup;
class SpeedButton;
}  // namespace forms
namespace grid {
class TableView;
}
class TF_DigitacaoPedido;

class TF_AdicionaPedidoRomaneioBase : public TF_Single_Form5 {
public:
    TF_AdicionaPedidoRomaneioBase(forms::Component* owner, std::string name, bool carregamento);
    ~TF_AdicionaPedidoRomaneioBase() override;

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    void FormClose(forms::Component* sender, forms::CloseAction& action);
    void b_AdicionaClick(forms::Component* sender);
    void b_Adiciona_TodosClick(forms::Component* sender);
    void b_RemoveClick(forms::Component* sender);
    void b_Remove_TodosClick(forms::Component* sender);
    void b_SobeClick(forms::Component* sender);
    void b_DesceClick(forms::Component* sender);
    void b_RomaneioClick(forms::Component* sender);
    // Opens one of the user's unsent loads (the load chosen by "Romaneio").
    void AbreRomaneio(const std::string& romaneio);
    void b_EnviarClick(forms::Component* sender);
    void chkMeusPedidosClick(forms::Component* sender);
    void CHK_FiltroDataClick(forms::Component* sender);
    void B_FiltrarClick(forms::Component* sender);
    void rdgNomeSocialRazaoSocialPropertiesChange(forms::Component* sender);
    // Sorts a grid's dataset by the field of a clicked column title.
    void CliqueTitulo(db::Query& dataset, const std::string& campo);

    // The order list that opened the window.
    TF_DigitacaoPedido& lista() const;
    bool carregamento() const { return carregamento_; }

    // ---- State (see the windows' description)
    std::string clausula_in;
    std::string sequencial_romaneio;
    int ordem = 0;
    int ordem_carregamento = 0;
    int count = 0;
    bool existe_romaneio = false;
    std::string vFiltro_digitacao_pedido;
    // The orders to attach, in order; as long as the selection needs.
    std::vector<double> sequencialPedidosIncluir;

    // ---- Datasets
    db::Query Q_Pedidos{"Q_Pedidos"};
    db::DataSource DS_Pedidos{&Q_Pedidos};
    db::Query Q_PedidosRegiao{"Q_PedidosRegiao"};
    db::Query Q_PedidosEquipe{"Q_PedidosEquipe"};
    db::Query Q_PedidoRegiaoFiltroData{"Q_PedidoRegiaoFiltroData"};
    db::Query Q_PedidoEquipeFiltroData{"Q_PedidoEquipeFiltroData"};
    db::Query Q_Pedido_Romaneio{"Q_Pedido_Romaneio"};
    db::DataSource DS_Pedido_Romaneio{&Q_Pedido_Romaneio};
    db::Query Q_OrdemCarregamento{"Q_OrdemCarregamento"};
    db::Query Q_Marchant{"Q_Marchant"};
    db::Query Q_VerificaRoteirizacao{"Q_VerificaRoteirizacao"};
    db::Query Q_Inverte_Ordem{"Q_Inverte_Ordem"};

    // ---- Controls
    forms::GroupBox* GroupBox1;
    forms::GroupBox* GroupBox2;
    grid::TableView* DBGrid1;
    grid::TableView* DBGrid2;
    forms::Panel* PanelMeio;
    forms::Panel* PanelDireita;
    forms::Panel* PanelInferior;
    forms::Button* b_Adiciona_Todos;
    forms::Button* b_Adiciona;
    forms::Button* b_Remove_Todos;
    forms::Button* b_Remove;
    forms::Button* b_Sobe;
    forms::Button* b_Desce;
    forms::Label* Label3;
    forms::Label* Label4;
    forms::Label* Label6;
    forms::Label* Label5;
    forms::Label* Label1;
    forms::Edit* Edit1;
    forms::CheckBox* chkMeusPedidos;
    forms::CheckBox* CHK_FiltroData;
    forms::DateEdit* EDT_DataInicial;
    forms::DateEdit* EDT_DataFinal;
    forms::Button* B_Filtrar;
    forms::RadioGroup* rdgNomeSocialRazaoSocial;
    forms::SpeedButton* b_enviar;
    forms::SpeedButton* b_Romaneio;

    // ---- Private operations, public for the tests of the windows
    void AtualizaBotaoRomaneio();
    bool VerificaRoteirizacaoRomaneio(const std::string& romaneio);
    void HabilitaBotoesRomaneio(const std::string& romaneio);
    std::string ObjetoCustoPedido(double pedido);
    void AtualizaOrdemCarregamento(double pedido, int posicao);
    void AtribuiParametrosPedidos();
    void AjustaLayout();

protected:
    // Opens the orders of the load shown, the caption and the counters.
    void AbrePedidosRomaneio();
    void AtualizaPeso();
    void EstadoSemRomaneio();
    // Gets or creates the load for the focused available order; false when the add stops.
    bool ObtemRomaneio();
    // Attaches the orders of sequencialPedidosIncluir up to count; each one
    // passes the overdue-customer check first. `posicoes` (twin) are written
    // with the attach. Returns the ids attached.
    std::vector<double> VinculaPedidosRomaneio(const std::vector<int>& posicoes = {});
    bool VerificaObjetoCustoRomaneio();
    void Renumera();
    // Removes the orders under key 0 (plain) or in the list (twin); false when refused.
    bool RemovePedidos(bool todos);
    void ExcluiRomaneioVazio();
    bool Enviar();
    std::vector<double> Selecionados(grid::TableView& grade, db::Query& q);
    bool Marchant(db::Query& q) const;
    int MaiorOrdem();
    double numeroRomaneio() const;

private:
    // The add of ">" (the selection) or of ">>" (every order): the twin
    // refuses a Marchant order among others only in the first.
    void adiciona(bool todos);
    bool carregamento_;
    bool FIsRegiao = false;
    bool FIsEquipe = false;
    std::string FSQLRomaneio;
    bool criouRomaneio_ = false;  // the load shown was created by this window's add
    double filtrarData_ = 1;
};
