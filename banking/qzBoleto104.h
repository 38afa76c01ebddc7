#pragma once
// The slip form of bank 104: the general form with the bank's own header and boxes.
#include "banking/qzBoleto5.h"

namespace banking {

class TBoleto104 : public TBoleto {
public:
    TBoleto104();
};

}  // namespace banking
