#pragma once
// The general slip form: delivery receipt, payer's receipt, registration form
// and compensation form with the typing line and the barcode.
#include "banking/qzFormularioBoleto.h"

namespace banking {

class TBoleto : public TFormularioBoleto {
public:
    TBoleto() : TBoleto(true) {}

    // Repaints the barcode with the compensation form; the print flag stays.
    void bandDetalheBeforePrint(report::Band& band, bool& imprimir);

protected:
    // The general design; without the general form's bank logos for the forms
    // that carry their own.
    explicit TBoleto(bool logosDosBancos);
};

}  // namespace banking
