/*
 * Formats single values into fixed-width text and joins them into records whose positions are
 * checked as they grow. A layout calls the small formatting functions for its fields and chains
 * their results through RegistroRemessa, which counts positions from 1. Bad slip data is reported
 * as EqzCobranca with the slip's numbers, whereas a field of the wrong width is a mistake in the
 * layout code and raises std::logic_error.
 */
#include "banking/cnab/CamposRemessa.h"

#include "banking/qzCobranca.h"
#include "banking/qzErros.h"
#include "banking/qzPessoa.h"
#include "banking/qzRotinas.h"
#include "banking/qzTitulo.h"

#include <QLocale>
#include <QTime>

#include <stdexcept>

namespace banking::cnab {

namespace {

// Pads with zeros but never shortens: a value wider than ALargura makes the field longer, so
// callers check the range first.
QString Numero(long long AValor, int ALargura) { return QStringLiteral("%1").arg(AValor, ALargura, 10, QChar(u'0')); }

// Two digits give 99. The power of ten must fit in long long, which limits ADigitos to 18.
long long MaiorValor(int ADigitos) {
    long long maior = 1;
    for (int i = 0; i < ADigitos; ++i) maior *= 10;
    return maior - 1;
}

}  // namespace

QString X(const QString& AValor, int n) { return FormatarCampo(AValor, n, true, u' '); }
QString N(const QString& AValor, int n) { return banking::Zeros(AValor, n); }
// Cuts a number that is too long rather than refusing it; amounts and day counts go through Valor
// and Prazo, which throw instead.
QString N(long long AValor, int n) { return banking::Zeros(QString::number(AValor), n); }
QString C(const QString& AValor, int n) { return FormatarCampo(AValor, n, false, u' '); }
QString Zeros(int n) { return QString(n, u'0'); }
QString Brancos(int n) { return QString(n, u' '); }

QString D6(TDateTime AData) {
    const auto data = AData.Data();
    return Numero(static_cast<unsigned>(data.day()), 2) + Numero(static_cast<unsigned>(data.month()), 2) +
           Numero(static_cast<int>(data.year()) % 100, 2);
}

QString D8(TDateTime AData) {
    const auto data = AData.Data();
    return Numero(static_cast<unsigned>(data.day()), 2) + Numero(static_cast<unsigned>(data.month()), 2) +
           Numero(static_cast<int>(data.year()), 4);
}

// 3661 seconds become 1 hour, 1 minute and 1 second, written "010101".
QString T6(TDateTime AData) {
    const long long segundos = AData.SegundosDoDia();
    return Numero(segundos / 3600, 2) + Numero(segundos / 60 % 60, 2) + Numero(segundos % 60, 2);
}

QString D8OuZeros(TDateTime AData) { return AData.Definida() ? D8(AData) : Zeros(8); }

void ConferirDatasRemessa(TqzCobranca& ACobranca) {
    const TqzTituloList& titulos = ACobranca.Titulos();
    for (int i = 0; i < titulos.Count(); ++i) {
        const TqzTitulo& t = titulos[i];
        if (!t.DataVencimento.Definida())
            throw EqzCobranca(QStringLiteral("Data de vencimento não informada - ") + IdentificacaoRemessa(t));
        if (!t.DataDocumento.Definida())
            throw EqzCobranca(QStringLiteral("Data do documento não informada - ") + IdentificacaoRemessa(t));
    }
    if (!ACobranca.DataArquivo.Definida()) {
        const QTime agora = QTime::currentTime();
        // Dias counts days, with the time of day as the fraction: noon is 43,200,000 ms /
        // 86,400,000 = 0.5. The moment is stored in ACobranca, so all records that print the file
        // date and time agree.
        ACobranca.DataArquivo.Dias = TDateTime::Hoje().Dias + agora.msecsSinceStartOfDay() / 86'400'000.0;
    }
}

QString IdentificacaoRemessa(const TqzTitulo& ATitulo) {
    return QStringLiteral("Nosso número: %1 / Seu número: %2").arg(ATitulo.NossoNumero, ATitulo.SeuNumero);
}

void OcorrenciaInvalida(const TqzTitulo& ATitulo) {
    throw EqzCobranca(QStringLiteral("Ocorrência inválida em remessa - ") + IdentificacaoRemessa(ATitulo));
}

QString Valor(Currency AValor, int n, const TqzTitulo& ATitulo, const char* ACampo) {
    const long long centavos = AValor.Centavos();
    // The range is checked before formatting because Numero would widen the field. With n = 15, an
    // amount of 12.34 is 1234 cents and gives "000000000001234".
    if (centavos < 0 || centavos > MaiorValor(n))
        throw EqzCobranca(QStringLiteral("Valor inválido em remessa (%1 = %2 não cabe em %3 dígitos) - %4")
                              .arg(QString::fromUtf8(ACampo), QLocale::c().toString(AValor.ToDouble(), 'f', 2))
                              .arg(n)
                              .arg(IdentificacaoRemessa(ATitulo)));
    return Numero(centavos, n);
}

QString Prazo(long long ADias, int n, const TqzTitulo& ATitulo, const char* ACampo) {
    // Zero days is accepted; with n = 2 the highest count is 99.
    if (ADias < 0 || ADias > MaiorValor(n))
        throw EqzCobranca(QStringLiteral("Prazo inválido em remessa (%1 = %2 dias; o máximo é %3) - %4")
                              .arg(QString::fromUtf8(ACampo))
                              .arg(ADias)
                              .arg(MaiorValor(n))
                              .arg(IdentificacaoRemessa(ATitulo)));
    return Numero(ADias, n);
}

QString EnderecoSacado(const TqzPessoa& ASacado) {
    const TqzEndereco& e = ASacado.Endereco;
    return e.Rua + u' ' + e.Numero + u' ' + e.Complemento;
}

QString CepSacado(const TqzPessoa& ASacado) { return FormatarCampo(ASacado.Endereco.CEP, 8, true, u'0'); }

RegistroRemessa::RegistroRemessa(int ATamanho) : FTamanho(ATamanho) { FTexto.reserve(ATamanho); }

RegistroRemessa& RegistroRemessa::Campo(int APosicao, const QString& AValor) {
    // The text so far must end just before APosicao. After a three-character field at position 1
    // the next must be declared at 4. A field of the wrong width is therefore caught by the Campo
    // call that follows it, or by Texto when it is the last.
    if (FTexto.size() != APosicao - 1)
        throw std::logic_error(QStringLiteral("campo na posição %1 começaria na posição %2")
                                   .arg(APosicao)
                                   .arg(FTexto.size() + 1)
                                   .toStdString());
    FTexto += AValor;
    return *this;
}

QString RegistroRemessa::Texto() const {
    if (FTexto.size() != FTamanho)
        throw std::logic_error(
            QStringLiteral("registro de %1 posições em vez de %2").arg(FTexto.size()).arg(FTamanho).toStdString());
    return FTexto;
}

}  // namespace banking::cnab
