#include "loads/U_Romaneio.h"

TF_Romaneio* F_Romaneio = nullptr;

TF_Romaneio::TF_Romaneio(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Romaneios");
}
