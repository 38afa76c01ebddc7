#pragma once
// The slip form of unregistered collection through bank 399: assignor and
// payer worded "Cedente" and "Sacado", the instalment beside the due date and
// the payer's receipt of its own layout.
#include "banking/qzBoleto5.h"

namespace banking {

class TBoletoSemRegistro : public TBoleto {
public:
    TBoletoSemRegistro();
};

}  // namespace banking
