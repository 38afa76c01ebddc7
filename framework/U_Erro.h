#pragma once
// The error window: every failure that reaches the application unhandled is
// shown here once the host has synchronised the library.
#include "platform/forms/Form.h"

#include <exception>

class TF_Erro : public forms::Form {
public:
    explicit TF_Erro(forms::Component* owner, std::string name = "F_Erro");
    std::string className() const override { return "TF_Erro"; }

    // The application's handler of unhandled failures.
    void Translate(forms::Component* sender, const std::exception& error);
};

// The shared instance, created at library start-up.
extern TF_Erro* F_Erro;
