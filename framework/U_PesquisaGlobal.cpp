#include "framework/U_PesquisaGlobal.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Pesquisa ");
}
