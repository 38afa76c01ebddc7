#pragma once
// The older lookup window: the caller prepares its query.
#include "platform/forms/Form.h"

class TF_PesquisaGlobal : public forms::Form {
public:
    explicit TF_PesquisaGlobal(forms::Component* owner, std::string name = "F_PesquisaGlobal");
    std::string className() const override { return "TF_PesquisaGlobal"; }
};

// The shared instance, created at library start-up.
extern TF_PesquisaGlobal* F_PesquisaGlobal;
