#pragma once
// Lookup window over a given statement, with a search by field, operator and text.
#include "platform/forms/Form.h"

class TF_PesquisaGlobal5 : public forms::Form {
public:
    explicit TF_PesquisaGlobal5(forms::Component* owner, std::string name = "F_PesquisaGlobal5");
    std::string className() const override { return "TF_PesquisaGlobal5"; }
};

// The shared instance, created at library start-up.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
