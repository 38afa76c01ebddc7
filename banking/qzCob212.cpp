// Bank 212: Banco Original.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Sets only the code, the name and the slip text; the remaining bank rules are inherited. The slip
// text is left entirely to FormatarBoletoAgenciaCinco, which receives x to fill.
class TqzBanco212 final : public TqzBancoConvenio {
public:
    QString Codigo() const override { return QStringLiteral("212"); }
    QString GetNomeBanco() const override { return QStringLiteral(" Banco Original S/A"); }
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        FormatarBoletoAgenciaCinco(TqzCamposTitulo(ATitulo), x);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco212() { return std::make_unique<TqzBanco212>(); }

}  // namespace banking
