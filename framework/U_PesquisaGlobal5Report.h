#pragma once
// Lookup window with multiple selection and an active/inactive filter.
#include "platform/forms/Form.h"

class TF_PesquisaGlobal5Report : public forms::Form {
public:
    explicit TF_PesquisaGlobal5Report(forms::Component* owner, std::string name = "F_PesquisaGlobal5Report");
    std::string className() const override { return "TF_PesquisaGlobal5Report"; }
};

// The shared instance, created at library start-up.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
