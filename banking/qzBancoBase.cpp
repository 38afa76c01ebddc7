/*
 * Gives the bank classes two ways to handle files: the base class throws, naming the bank, while
 * TqzBancoComArquivos looks up the layouts by its own code at each call and hands the work over.
 */
#include "banking/qzBancoBase.h"

#include "banking/qzArquivosBanco.h"
#include "banking/qzErros.h"

namespace banking {

bool TqzBancoBase::GerarRemessa(TqzCobranca&, QStringList&) const {
    throw EqzCobranca(QStringLiteral("Geração de arquivo remessa não está disponível para o banco %1 - %2")
                          .arg(Codigo(), GetNomeBanco()));
}

bool TqzBancoBase::LerRetorno(TqzCobranca&, QStringList&) const {
    throw EqzCobranca(QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %1 - %2")
                          .arg(Codigo(), GetNomeBanco()));
}

bool TqzBancoComArquivos::GerarRemessa(TqzCobranca& ACobranca, QStringList& Remessa) const {
    const TqzArquivosBanco* arquivos = ArquivosBanco(Codigo());
    // Covers a bank with no entry and one with just the other direction installed; calling an
    // empty std::function would throw std::bad_function_call instead.
    if (!arquivos || !arquivos->GerarRemessa) throw EOperacaoIndisponivel(Codigo());
    // Passing the bank itself lets one layout function serve several banks, as it can ask for code
    // and name.
    return arquivos->GerarRemessa(*this, ACobranca, Remessa);
}

bool TqzBancoComArquivos::LerRetorno(TqzCobranca& ACobranca, QStringList& Retorno) const {
    const TqzArquivosBanco* arquivos = ArquivosBanco(Codigo());
    if (!arquivos || !arquivos->LerRetorno) throw EOperacaoIndisponivel(Codigo());
    return arquivos->LerRetorno(*this, ACobranca, Retorno);
}

}  // namespace banking
