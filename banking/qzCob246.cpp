// Bank 246: Banco ABC do Brasil (slip boxes as bank 212).
#include "banking/qzRegrasBanco.h"

namespace banking {

class TqzBanco246 final : public TqzBancoConvenio {
public:
    QString Codigo() const override { return QStringLiteral("246"); }
    QString GetNomeBanco() const override { return QStringLiteral("ABC do Brasil"); }
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        FormatarBoletoAgenciaCinco(TqzCamposTitulo(ATitulo), x);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco246() { return std::make_unique<TqzBanco246>(); }

}  // namespace banking
