#pragma once
// The load form: the modal editor of one load, the load list's current row.
// The list creates it with itself as owner and releases it with itself; its
// data-aware controls show the list's Q_Romaneio.
#include "framework/C_DetailGrid2.h"

#include <string>

namespace db {
class DataSource;
}
namespace forms {
class DBCheckBox;
class DBEdit;
class Label;
class Panel;
}  // namespace forms

class TF_Romaneio_Detalhe : public TF_DetailGrid2 {
public:
    explicit TF_Romaneio_Detalhe(forms::Component* owner, std::string name = "F_Romaneio_Detalhe");
    std::string className() const override { return "TF_Romaneio_Detalhe"; }

    // Captions and binds the release box by the company's branch of
    // activity: "FRIG" releases for dispatch (EXPEDIDO), others for invoicing
    // (LIBERADO).
    void ConfiguraLiberacao(const std::string& ramoAtividade);

    // The load's data source: the list's, when the list owns the form.
    db::DataSource* DS_Romaneio = nullptr;

    // Published components.
    forms::Panel* Panel1;
    forms::Label* lblTransportadora;
    forms::DBEdit* DBEdit2;  // carrier (SEQUENCIAL_TRANSPORTADORA)
    forms::Label* lblPedidoCTe;
    forms::DBEdit* edtPedidoCTe;  // freight-document order (ID_CTE_PEDIDO)
    forms::Label* lblLacre;
    forms::DBEdit* DBEdit9;  // seal (NUMERO_LACRE)
    forms::Panel* Panel2;
    forms::DBCheckBox* DBCheckBox2;  // the release box
};

extern TF_Romaneio_Detalhe* F_Romaneio_Detalhe;
