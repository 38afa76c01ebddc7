#include "framework/U_PesquisaGlobal5Report.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(forms::Component* owner, std::string name)
    : forms::Form(owner, std::move(name)) {
    setCaption("Pesquisa ");
}
