/*
 * Builds one map from class name to factory out of Bancos.def and derives both the code list and
 * object creation from it, so the two cannot disagree.
 */
#include "banking/qzRegistroBancos.h"

#include "banking/qzBancos.h"
#include "banking/qzRotinas.h"

#include <map>

namespace banking {

namespace {

using Fabrica = std::unique_ptr<TqzBancoBase> (*)();

// Class name -> factory, filled once on first use and read-only afterwards.
const std::map<QString, Fabrica>& Classes() {
    static const std::map<QString, Fabrica> classes = {
#define QZ_BANCO(codigo) {QStringLiteral("TqzBanco" #codigo), CriarTqzBanco##codigo},
#include "banking/Bancos.def"
#undef QZ_BANCO
    };
    return classes;
}

}  // namespace

const QStringList& CodigosBancos() {
    static const QStringList codigos = [] {
        QStringList lista;
        // Dropping the eight characters of "TqzBanco" leaves the code, and the map's key order
        // makes the list ascending.
        for (const auto& [nome, fabrica] : Classes()) lista.append(nome.mid(8));
        return lista;
    }();
    return codigos;
}

std::unique_ptr<TqzBancoBase> CriarClasseBanco(const QString& nomeClasse) {
    const auto it = Classes().find(nomeClasse);
    return it == Classes().end() ? nullptr : it->second();
}

QString CodigoBancoBoleto(const QString& codigoBanco) {
    // Fitting comes first so that "0229" is also cut to "229" and becomes "237".
    const QString codigo = Zeros(codigoBanco, 3);
    return codigo == QStringLiteral("229") ? QStringLiteral("237") : codigo;
}

}  // namespace banking
