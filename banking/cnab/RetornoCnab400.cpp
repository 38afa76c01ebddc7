#include "banking/cnab/RetornoCnab400.h"

#include "banking/qzCobranca.h"
#include "banking/qzRotinas.h"

namespace banking::cnab {

namespace {

constexpr int kTamanho = 400;

void ConferirEstrutura(const QStringList& Retorno)
{
    for (int i = 0; i < Retorno.size(); ++i)
        if (Retorno[i].size() != kTamanho)
            LinhaRetorno(Retorno[i], i + 1)
                .Falhar(QStringLiteral("registro de %1 posições; o layout CNAB400 tem %2").arg(Retorno[i].size()).arg(kTamanho));
    const int ultima = static_cast<int>(Retorno.size()) - 1;
    if (!Retorno[ultima].startsWith(u'9'))
        LinhaRetorno(Retorno[ultima], ultima + 1)
            .Falhar(QStringLiteral("a última linha não é o registro trailer (tipo 9); o arquivo está incompleto"));
    for (int i = 1; i < ultima; ++i) {
        const QChar tipo = Retorno[i].at(0);
        if (tipo < u'1' || tipo > u'8')
            LinhaRetorno(Retorno[i], i + 1).Falhar(QStringLiteral("tipo de registro '%1' desconhecido").arg(tipo));
    }
}

}  // namespace

TTipoInscricao TipoInscricao400(const QString& ACodigo)
{
    if (ACodigo == u"01")
        return tiPessoaFisica;
    if (ACodigo == u"02")
        return tiPessoaJuridica;
    return tiOutro;
}

void LerRetorno400(TqzCobranca& ACobranca, const QStringList& Retorno, int ANumeroArquivo,
                   const PreencherTitulo400& APreencher)
{
    ConferirEstrutura(Retorno);
    const LinhaRetorno cabecalho(Retorno[0], 1);
    const CabecalhoRetorno400 dados{cabecalho.Campo(77, 79), Aparar(cabecalho.Campo(47, 76))};
    const TDateTime data = cabecalho.Data6(95);
    const int numero = cabecalho.Inteiro(ANumeroArquivo, ANumeroArquivo + 4);

    TqzTituloList lidos;
    for (int i = 1; i < Retorno.size() - 1; ++i) {
        if (!Retorno[i].startsWith(u'1'))
            continue;
        auto titulo = std::make_unique<TqzTitulo>();
        APreencher(LinhaRetorno(Retorno[i], i + 1), dados, *titulo);
        lidos.Insert(lidos.Count(), std::move(titulo));
    }
    ACobranca.DataArquivo = data;
    ACobranca.NumeroArquivo = numero;
    ACobranca.Titulos() = std::move(lidos);
}

}  // namespace banking::cnab
