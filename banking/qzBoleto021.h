#pragma once
// The slip form of bank 021: the general form with the bank's own header and boxes.
#include "banking/qzBoleto5.h"

namespace banking {

class TBoleto021 : public TBoleto {
public:
    TBoleto021();
};

}  // namespace banking
