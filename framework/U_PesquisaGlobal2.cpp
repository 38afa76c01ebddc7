#include "framework/U_PesquisaGlobal2.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(forms::Component* owner, std::string name)
    : forms::Form(owner, std::move(name)) {
    setCaption("Pesquisa ");
}
