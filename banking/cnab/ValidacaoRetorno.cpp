#include "banking/cnab/ValidacaoRetorno.h"

#include "banking/qzBancoBase.h"
#include "banking/qzCobranca.h"
#include "banking/qzErros.h"

namespace banking::cnab {

void IniciarRetorno(TqzCobranca& ACobranca, const QStringList& Retorno)
{
    ACobranca.Titulos().Clear();
    if (Retorno.isEmpty())
        throw EqzCobranca(QStringLiteral("O retorno está vazio. Não há dados para processar"));
}

void ConferirBancoRetorno(const TqzBancoBase& ABanco, const QString& ACodigoLido)
{
    if (ACodigoLido != ABanco.Codigo())
        throw EqzCobranca(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                              .arg(ABanco.Codigo(), ABanco.GetNomeBanco()));
}

}  // namespace banking::cnab
