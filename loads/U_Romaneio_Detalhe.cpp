#include "loads/U_Romaneio_Detalhe.h"

TF_Romaneio_Detalhe* F_Romaneio_Detalhe = nullptr;

TF_Romaneio_Detalhe::TF_Romaneio_Detalhe(forms::Component* owner, std::string name)
    : TF_DetailGrid2(owner, std::move(name)) {
    setCaption("Detalhes Romaneio");
}
