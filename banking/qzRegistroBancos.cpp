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
        {QStringLiteral("TqzBanco001"), CriarTqzBanco001}, {QStringLiteral("TqzBanco004"), CriarTqzBanco004},
        {QStringLiteral("TqzBanco021"), CriarTqzBanco021}, {QStringLiteral("TqzBanco033"), CriarTqzBanco033},
        {QStringLiteral("TqzBanco104"), CriarTqzBanco104}, {QStringLiteral("TqzBanco212"), CriarTqzBanco212},
        {QStringLiteral("TqzBanco224"), CriarTqzBanco224}, {QStringLiteral("TqzBanco237"), CriarTqzBanco237},
        {QStringLiteral("TqzBanco246"), CriarTqzBanco246}, {QStringLiteral("TqzBanco275"), CriarTqzBanco275},
        {QStringLiteral("TqzBanco329"), CriarTqzBanco329}, {QStringLiteral("TqzBanco341"), CriarTqzBanco341},
        {QStringLiteral("TqzBanco347"), CriarTqzBanco347}, {QStringLiteral("TqzBanco356"), CriarTqzBanco356},
        {QStringLiteral("TqzBanco399"), CriarTqzBanco399}, {QStringLiteral("TqzBanco409"), CriarTqzBanco409},
        {QStringLiteral("TqzBanco422"), CriarTqzBanco422}, {QStringLiteral("TqzBanco453"), CriarTqzBanco453},
        {QStringLiteral("TqzBanco457"), CriarTqzBanco457}, {QStringLiteral("TqzBanco479"), CriarTqzBanco479},
        {QStringLiteral("TqzBanco604"), CriarTqzBanco604}, {QStringLiteral("TqzBanco643"), CriarTqzBanco643},
        {QStringLiteral("TqzBanco653"), CriarTqzBanco653}, {QStringLiteral("TqzBanco707"), CriarTqzBanco707},
        {QStringLiteral("TqzBanco745"), CriarTqzBanco745}, {QStringLiteral("TqzBanco748"), CriarTqzBanco748},
        {QStringLiteral("TqzBanco756"), CriarTqzBanco756},
    };
    return classes;
}

}  // namespace

const QStringList& CodigosBancos() {
    static const QStringList codigos = [] {
        QStringList lista;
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
    const QString codigo = Zeros(codigoBanco, 3);
    return codigo == QStringLiteral("229") ? QStringLiteral("237") : codigo;
}

}  // namespace banking
