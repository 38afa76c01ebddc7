#include "banking/cnab/ValidacaoRetorno.h"

#include "banking/qzBancoBase.h"
#include "banking/qzErros.h"

namespace banking::cnab {

void ConferirBancoRetorno(const TqzBancoBase& ABanco, const QString& ACodigoLido)
{
    if (ACodigoLido != ABanco.Codigo())
        throw EqzCobranca(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                              .arg(ABanco.Codigo(), ABanco.GetNomeBanco()));
}

}  // namespace banking::cnab
