/*
 * Builds a form with two stacked read-only grids of holiday rows, each showing date, city and
 * holiday name. One local builder in the constructor makes both halves, so they differ only in
 * name, title and alignment. The form opens no query: the grids stay unbound until Mostra attaches
 * the caller's data sources, and the destructor detaches them again.
 */
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"

#include "platform/forms/Containers.h"
#include "platform/forms/Label.h"
#include "platform/grid/DataGrid.h"

TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado* F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = nullptr;

TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado::TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado(forms::Component* owner,
                                                                                         std::string name)
    : TF_Single_Form(owner, std::move(name)) {
    setCaption("Feriados");
    setBounds(0, 0, 484, 401);
    // The suffix keeps component names distinct within the form: "1" gives Panel1, PanelTitulo1,
    // DBGrid1 and columns such as DBGrid1DATA.
    auto lista = [this](const std::string& sufixo, const std::string& titulo, forms::Align lado) {
        auto* painel = new forms::Panel(this, this, "Panel" + sufixo);
        painel->setBounds(0, 0, 484, 170);
        painel->setAlign(lado);
        auto* topo = new forms::Panel(this, painel, "PanelTitulo" + sufixo);
        topo->setBounds(0, 0, 484, 20);
        topo->setAlign(forms::Align::top);
        auto* rotulo = new forms::Label(this, topo, "Label" + sufixo, titulo);
        rotulo->setBounds(4, 2, 300, 16);
        auto* grade = new grid::DataGrid(this, painel, "DBGrid" + sufixo);
        grade->setAlign(forms::Align::client);
        grade->setReadOnly(true);
        const std::pair<const char*, const char*> colunas[] = {
            {"Data", "DATA"}, {"Cidade", "CIDADE"}, {"Feriado", "FERIADO"}};
        for (const auto& [cabecalho, campo] : colunas) {
            grid::GridColumn& c = grade->createColumn("DBGrid" + sufixo + campo, campo);
            c.setCaption(cabecalho);
            c.setWidth(std::string(campo) == "FERIADO" ? 200 : 110);
        }
        return grade;
    };
    DBGrid1 = lista("1", "Pedidos Disponíveis", forms::Align::top);
    // Client alignment gives this half whatever height the top-aligned one, set to 170, leaves.
    DBGrid2 = lista("2", "Carga", forms::Align::client);
}

TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado::~TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado() {
    DBGrid1->setDataSource(nullptr);
    DBGrid2->setDataSource(nullptr);
    // Cleared only when it points at this instance, so destroying another instance leaves the
    // global pointer alone.
    if (F_Romaneio_Detalhe_Pedido_Romaneio_Feriado == this) F_Romaneio_Detalhe_Pedido_Romaneio_Feriado = nullptr;
}

void TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado::Mostra(db::DataSource* feriado, db::DataSource* feriadoCarga) {
    DBGrid1->setDataSource(feriado);
    DBGrid2->setDataSource(feriadoCarga);
}
