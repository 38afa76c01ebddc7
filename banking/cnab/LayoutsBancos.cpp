/*
 * Ties each bank code to a pair of functions that write and read its files. Bank 104's pair picks
 * between two layouts, going by LayoutArquivo when writing and by the first record when reading.
 * Banks 341 and 653 register the same pair and differ only in the bank object passed to it.
 */
#include "banking/cnab/LayoutsBancos.h"

#include "banking/cnab/LayoutsCnab.h"
#include "banking/cnab/ValidacaoRetorno.h"
#include "banking/qzArquivosBanco.h"
#include "banking/qzCobranca.h"
#include "banking/qzErros.h"

namespace banking::cnab {

namespace {

// Bank 104 writes CNAB 240 or CNAB 400 as the collection asks, and declines any other layout.
bool GerarRemessa104(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa) {
    switch (ACobranca.LayoutArquivo) {
    case laCNAB240: return GerarRemessaCNAB240(ABanco, ACobranca, Remessa);
    case laCNAB400: return GerarRemessaCNAB400(ABanco, ACobranca, Remessa);
    default: return false;
    }
}

// Bank 104 reads CNAB 240 or CNAB 400 by the length of the first record.
bool LerRetorno104(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno) {
    // Must stay ahead of the first use of Retorno[0], whose length chooses the reader.
    IniciarRetorno(ACobranca, Retorno);
    const qsizetype tamanho = Retorno[0].size();
    if (tamanho == 240) {
        ACobranca.LayoutArquivo = laCNAB240;
        return LerRetornoCNAB240(ABanco, ACobranca, Retorno);
    }
    if (tamanho == 400) {
        ACobranca.LayoutArquivo = laCNAB400;
        return LerRetornoCNAB400(ABanco, ACobranca, Retorno);
    }
    // Records the unknown layout before throwing, replacing whatever an earlier operation left
    // there.
    ACobranca.LayoutArquivo = laOutro;
    throw EqzCobranca(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho));
}

}  // namespace

void RegistrarLayoutsCnab() {
    RegistrarArquivosBanco(QStringLiteral("104"), {GerarRemessa104, LerRetorno104});
    RegistrarArquivosBanco(QStringLiteral("341"), {GerarRemessa341, LerRetorno341});
    RegistrarArquivosBanco(QStringLiteral("653"), {GerarRemessa341, LerRetorno341});
}

}  // namespace banking::cnab
