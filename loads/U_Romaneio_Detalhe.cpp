#include "loads/U_Romaneio_Detalhe.h"

#include "loads/U_Romaneio.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"

TF_Romaneio_Detalhe* F_Romaneio_Detalhe = nullptr;

TF_Romaneio_Detalhe::TF_Romaneio_Detalhe(forms::Component* owner, std::string name)
    : TF_DetailGrid2(owner, std::move(name)) {
    setCaption("Detalhes Romaneio");
    setBounds(0, 0, 760, 160);
    if (auto* lista = dynamic_cast<TF_Romaneio*>(owner)) DS_Romaneio = &lista->DS_Romaneio;

    Panel1 = new forms::Panel(this, this, "Panel1");
    Panel1->setAlign(forms::Align::client);

    Panel2 = new forms::Panel(this, Panel1, "Panel2");
    Panel2->setBounds(8, 8, 260, 28);
    DBCheckBox2 = new forms::DBCheckBox(this, Panel2, "DBCheckBox2");
    DBCheckBox2->setBounds(6, 4, 248, 20);
    DBCheckBox2->setDataSource(DS_Romaneio);
    ConfiguraLiberacao("");

    lblTransportadora = new forms::Label(this, Panel1, "lblTransportadora", "Transportadora");
    lblTransportadora->setBounds(8, 48, 120, 16);
    DBEdit2 = new forms::DBEdit(this, Panel1, "DBEdit2");
    DBEdit2->setBounds(8, 66, 90, 24);
    DBEdit2->setDataSource(DS_Romaneio);
    DBEdit2->setDataField("SEQUENCIAL_TRANSPORTADORA");

    lblPedidoCTe = new forms::Label(this, Panel1, "lblPedidoCTe", "Pedido CT-e");
    lblPedidoCTe->setBounds(120, 48, 100, 16);
    edtPedidoCTe = new forms::DBEdit(this, Panel1, "edtPedidoCTe");
    edtPedidoCTe->setBounds(120, 66, 90, 24);
    edtPedidoCTe->setDataSource(DS_Romaneio);
    edtPedidoCTe->setDataField("ID_CTE_PEDIDO");

    lblLacre = new forms::Label(this, Panel1, "lblLacre", "Lacre");
    lblLacre->setBounds(232, 48, 100, 16);
    DBEdit9 = new forms::DBEdit(this, Panel1, "DBEdit9");
    DBEdit9->setBounds(232, 66, 180, 24);
    DBEdit9->setDataSource(DS_Romaneio);
    DBEdit9->setDataField("NUMERO_LACRE");
}

void TF_Romaneio_Detalhe::ConfiguraLiberacao(const std::string& ramoAtividade) {
    const bool frigorifico = ramoAtividade == "FRIG";
    DBCheckBox2->setCaption(frigorifico ? "Liberar para a Expedição" : "Liberar para o Faturamento");
    DBCheckBox2->setDataField(frigorifico ? "EXPEDIDO" : "LIBERADO");
}
