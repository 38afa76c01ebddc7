#pragma once
// Remittance writers and return readers installed per bank code by the file-layout module.
#include <QString>
#include <QStringList>

#include <functional>

namespace banking {

class TqzBancoBase;
class TqzCobranca;

struct TqzArquivosBanco {
    // Fills the lines of the remittance file; false declines without an error.
    std::function<bool(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa)> GerarRemessa;
    // Reads the lines of a return file into the collection.
    std::function<bool(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno)> LerRetorno;
};

// Installs (or replaces) the file layouts of the bank with this three-digit code. Meant for
// start-up, before slips are processed; banks 104, 341 and 653 use them.
void RegistrarArquivosBanco(const QString& codigo, TqzArquivosBanco arquivos);
// The layouts installed for the code, or nullptr.
const TqzArquivosBanco* ArquivosBanco(const QString& codigo);

}  // namespace banking
