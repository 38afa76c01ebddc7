/*
 * Normalises a bank code on entry and derives the check digit and name from it on request, storing
 * neither.
 */
#include "banking/qzBanco.h"

#include "banking/qzModulos.h"
#include "banking/qzRegistroBancos.h"
#include "banking/qzRotinas.h"

namespace banking {

void TqzBanco::SetCodigo(const QString& codigo) {
    const QString ajustado = Zeros(codigo, 3);
    // An empty string is the one stored form of "no bank", which Digito relies on.
    codigo_ = ajustado == QStringLiteral("000") ? QString() : ajustado;
}

QString TqzBanco::Digito() const { return codigo_.isEmpty() ? QString() : Modulo11(codigo_, 9); }

QString TqzBanco::Nome() const {
    // The first message is for the bank, the second for its name.
    return ChamarBanco(Zeros(codigo_, 3), QStringLiteral("O banco %1 não está disponível"),
                       QStringLiteral("O nome do banco %1 não está disponível"),
                       [](const TqzBancoBase& banco) { return banco.GetNomeBanco(); });
}

}  // namespace banking
