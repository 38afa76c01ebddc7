// The collection's file operations: writing the remittance file and reading a
// return file through the bank of the slips.
#include "banking/cnab/ArquivoLinhas.h"
#include "banking/cnab/ValidacaoRetorno.h"
#include "banking/qzCobranca.h"
#include "banking/qzErros.h"
#include "banking/qzRegistroBancos.h"
#include "banking/qzRotinas.h"

#include <QFileInfo>

namespace banking {

namespace {

const QString kArquivosIndisponiveis =
    QStringLiteral("Processamento de arquivos remessa / retorno para o banco %1 não está disponível");

// The layout of a return file told by its first record, and the bank code it names.
QString ReconhecerRetorno(TqzCobranca& ACobranca, const QString& APrimeira) {
    // The record length alone decides the layout. It is stored before the header check, so it
    // stays set if that check throws.
    if (APrimeira.size() == 240) {
        ACobranca.LayoutArquivo = laCNAB240;
        cnab::ConferirCabecalhoRetorno240(ACobranca, APrimeira);
        return APrimeira.left(3);
    }
    if (APrimeira.size() == 400) {
        ACobranca.LayoutArquivo = laCNAB400;
        cnab::ConferirCabecalhoRetorno400(ACobranca, APrimeira);
        // This layout names the bank at positions 77 to 79, while the 240-character one opens with
        // it.
        return APrimeira.mid(76, 3);
    }
    ACobranca.LayoutArquivo = laOutro;
    throw EqzCobranca(ACobranca.NomeArquivo +
                      QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"));
}

}  // namespace

bool TqzCobranca::GerarRemessa() {
    if (titulos_.Empty())
        throw EqzCobranca(QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    // A test remittance keeps its type; other movements, such as one left by an earlier read,
    // become tmRemessa.
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste) TipoMovimento = tmRemessa;
    // The first slip's bank is used for the whole collection.
    const QString codigo = Zeros(titulos_[0].Cedente.ContaBancaria.Banco.Codigo(), 3);
    QStringList remessa;
    const bool gerou = ChamarBanco(codigo, kArquivosIndisponiveis,
                                   QStringLiteral("A geração de arquivo remessa para o banco %1 não está disponível"),
                                   [&](const TqzBancoBase& banco) { return banco.GerarRemessa(*this, remessa); });
    // The lines are gathered in memory and saved only on success, so a refusal or an exception
    // does not touch the file at NomeArquivo.
    if (gerou) cnab::SalvarLinhas(NomeArquivo, remessa);
    return gerou;
}

bool TqzCobranca::LerRetorno() {
    // Cleared before the checks, so a failed read leaves no slips from an earlier file.
    titulos_.Clear();
    if (!QFileInfo(NomeArquivo).isFile())
        throw EqzCobranca(QStringLiteral("O arquivo %1 não foi localizado").arg(NomeArquivo));
    QStringList retorno = cnab::CarregarLinhas(NomeArquivo);
    // Too few lines gives false rather than an exception, and it also guarantees that retorno[0]
    // exists.
    if (retorno.size() < 3) return false;
    const QString codigo = ReconhecerRetorno(*this, retorno[0]);
    TipoMovimento = tmRetorno;
    return ChamarBanco(codigo, kArquivosIndisponiveis,
                       QStringLiteral("O processamento de arquivo retorno do banco %1 não está disponível"),
                       [&](const TqzBancoBase& banco) { return banco.LerRetorno(*this, retorno); });
}

}  // namespace banking
