#include "framework/U_PesquisaGlobal5.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(forms::Component* owner, std::string name)
    : forms::Form(owner, std::move(name)) {
    setCaption("Pesquisa ");
}
