#pragma once
// The load list window: the workbench of loads that the host opens.
#include "platform/forms/Form.h"

class TF_Romaneio : public forms::Form {
public:
    explicit TF_Romaneio(forms::Component* owner, std::string name = "F_Romaneio");
    std::string className() const override { return "TF_Romaneio"; }
};

// The load list window opened last by the host; the load windows reach it here.
extern TF_Romaneio* F_Romaneio;
