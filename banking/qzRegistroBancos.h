#pragma once
// The bank registry: the 27 bank classes by class name ("TqzBanco" + code).
#include "banking/qzBancoBase.h"
#include "banking/qzErros.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace banking {

// The codes of the banks served, in ascending order.
const QStringList& CodigosBancos();
// A new object of the class registered under this name, or nullptr.
std::unique_ptr<TqzBancoBase> CriarClasseBanco(const QString& nomeClasse);

// Creates the bank of a three-digit code ("TqzBanco" + codigo) for one call and runs
// `operacao` on it. A code without class fails with mensagemClasse, an operation the bank
// does not offer with mensagemOperacao; each has %1 for the code.
template <class Operacao>
auto ChamarBanco(const QString& codigo, const QString& mensagemClasse, const QString& mensagemOperacao,
                 Operacao&& operacao) {
    std::unique_ptr<TqzBancoBase> banco = CriarClasseBanco(QStringLiteral("TqzBanco") + codigo);
    if (!banco) throw EqzCobranca(mensagemClasse.arg(codigo));
    try {
        return operacao(*banco);
    } catch (const EOperacaoIndisponivel&) {
        throw EqzCobranca(mensagemOperacao.arg(codigo));
    }
}

// The code under which a slip's bank rules are found: its bank code fitted to 3 digits,
// with 229 read as 237.
QString CodigoBancoBoleto(const QString& codigoBanco);

}  // namespace banking
