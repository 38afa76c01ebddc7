#pragma once
// The load form: the modal editor of one load, the load list's current row.
// The list creates it with itself as owner and releases it with itself.
#include "framework/C_DetailGrid2.h"

class TF_Romaneio_Detalhe : public TF_DetailGrid2 {
public:
    explicit TF_Romaneio_Detalhe(forms::Component* owner, std::string name = "F_Romaneio_Detalhe");
    std::string className() const override { return "TF_Romaneio_Detalhe"; }
};

extern TF_Romaneio_Detalhe* F_Romaneio_Detalhe;
