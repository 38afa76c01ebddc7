#pragma once
// The transshipment dialog: fills the transshipment load being edited in the
// transshipment header. While the master load has no authorised invoice it
// works in order mode, the load assembly dialog run on the transshipment
// load with its differences; once the master has authorised invoices it
// works in invoice mode: the user ticks authorised invoices of the master
// load and moves them, each with its order, to the transshipment load or
// back. The header creates it, as its owner, and keeps it.
#include "framework/C_Single_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <string>

namespace forms {
class Button;
class GroupBox;
class PageControl;
class Panel;
class TabSheet;
}  // namespace forms
namespace grid {
class TableView;
}

class TF_Romaneio_Detalhe_Pedido_Romaneio;

class TF_Romaneio_Detalhe_Pedido_Transbordo : public TF_Single_Form {
public:
    explicit TF_Romaneio_Detalhe_Pedido_Transbordo(forms::Component* owner,
                                                   std::string name = "F_Romaneio_Detalhe_Pedido_Transbordo");
    ~TF_Romaneio_Detalhe_Pedido_Transbordo() override;
    std::string className() const override { return "TF_Romaneio_Detalhe_Pedido_Transbordo"; }

    void FormCreate(forms::Component* sender);
    void FormShow(forms::Component* sender);
    // Runs the dialog in the mode the master load's ALTERA_TRANSBORDO chooses.
    void Executa();
    // The order mode's assembly dialog.
    TF_Romaneio_Detalhe_Pedido_Romaneio* montagem() const { return montagem_; }

    // Invoice mode.
    void B_AdicionaNovoRomaneioClick(forms::Component* sender);
    void B_RemoveNovoRomaneioClick(forms::Component* sender);
    // Sets SELECIONA of every row of the list to `marca` (1 or 0).
    void MarcaNotas(db::Query& lista, int marca);
    void InverteMarcaNotas(db::Query& lista);
    int ContaNotasMarcadas(db::Query& lista);
    // Opens both invoice lists and sets their group captions.
    void AbreNotas();

    // Whether the showing works on invoices (the master load's ALTERA_TRANSBORDO above 0).
    bool modoNotas() const { return modoNotas_; }

    db::Query Q_NotasFiscaisAutorizadas{"Q_NotasFiscaisAutorizadas"};
    db::DataSource DS_NotasFiscaisAutorizadas{&Q_NotasFiscaisAutorizadas};
    db::Query Q_NovoRomaneio{"Q_NovoRomaneio"};
    db::DataSource DS_NovoRomaneio{&Q_NovoRomaneio};

    forms::PageControl* PageControl1;
    forms::TabSheet* tabNotasFiscais;  // "Notas Fiscais Autorizadas"
    forms::GroupBox* GroupNotasDisponiveis;
    grid::TableView* view_NotasFiscaisAutorizadas;
    forms::Panel* PanelSelecaoDisponiveis;
    forms::Panel* PanelMovimento;
    forms::Button* B_AdicionaNovoRomaneio;
    forms::Button* B_RemoveNovoRomaneio;
    forms::GroupBox* GroupNovoRomaneio;
    grid::TableView* view_NovoRomaneio;
    forms::Panel* PanelSelecaoNovo;

private:
    // Moves the ticked rows of `origem` (order and invoice) to load `destino`.
    void moveNotas(db::Query& origem, const db::Value& destino);
    // moveNotas, then both lists reopened.
    void transfereNotas(db::Query& origem, const db::Value& destino);
    db::Value romaneioMestre() const;
    db::Value empresaMestre() const;
    db::Value romaneioTransbordo() const;
    grid::TableView* criaLista(forms::GroupBox* grupo, const char* nome, db::DataSource* ds);
    forms::Panel* criaSelecao(forms::GroupBox* grupo, const char* nome, db::Query& lista);

    bool modoNotas_ = false;
    TF_Romaneio_Detalhe_Pedido_Romaneio* montagem_ = nullptr;
};
