#pragma once
// Lookup window over a given statement, without an ordering argument.
#include "platform/forms/Form.h"

class TF_PesquisaGlobal2 : public forms::Form {
public:
    explicit TF_PesquisaGlobal2(forms::Component* owner, std::string name = "F_PesquisaGlobal2");
    std::string className() const override { return "TF_PesquisaGlobal2"; }
};

// The shared instance, created at library start-up.
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
