/*
 * Composes the check digits, free fields and slip box texts that several banks share. Most values
 * come through TqzCamposTitulo, whose accessors validate with Numero before fitting the width, so
 * a non-digit throws EConvertError out of the rule that asked for it. The agreement free field and
 * nosso-número box both take their digit from DigitoConvenio.
 */
#include "banking/qzRegrasBanco.h"

#include <algorithm>

namespace banking {

QString TqzCamposTitulo::Numero(const QString& valor, const char* campo) const {
    const QString aparado = Aparar(valor);
    // Blank text passes this test, and fitting then turns it into zeros: an empty agency gives
    // "0000" for width 4.
    if (!SoDigitos(aparado))
        throw EConvertError(QStringLiteral("Título (%1): o campo %2 deve conter somente dígitos (\"%3\")")
                                .arg(t_.Identificacao(), QString::fromLatin1(campo), valor));
    return aparado;
}

QString DigitoOuP(const QString& digitos) {
    const int r = Modulo11(digitos, 7, true).toInt();
    // Here 11 - r would be 10, two characters in a one-character place; remainder 4 gives "7".
    if (r == 1) return QStringLiteral("P");
    return QString::number(r == 0 ? 0 : 11 - r);
}

int LarguraCodigoCedente(const QString& codigoCedente) { return std::max(7, static_cast<int>(codigoCedente.size())); }

QString AnoCorrente() {
    return QStringLiteral("%1").arg(static_cast<int>(TDateTime::Hoje().Data().year()) % 100, 2, 10, QChar(u'0'));
}

QString UsoBancoInformado(const TqzCamposTitulo& c, int n, const QString& atual) {
    const QString& uso = c.Conta().UsoBanco;
    // Not checked for digits, unlike the accessors' fields, so letters are kept.
    return Aparar(uso).isEmpty() ? atual : Zeros(uso, n);
}

QString DigitoConvenio(const TqzCamposTitulo& c) { return Modulo10(c.Agencia(4) + c.Carteira(3) + c.NossoNumero(10)); }

QString CampoLivreConvenio(const TqzCamposTitulo& c) {
    return c.Agencia(4) + c.Carteira(3) + c.Convenio(7) + c.NossoNumero(10) + DigitoConvenio(c);
}

QString NossoNumeroConvenio(const TqzCamposTitulo& c, const QString& prefixo, const QString& separador) {
    return prefixo + u'/' + c.Carteira(3) + u'/' + c.NossoNumero(10) + separador + DigitoConvenio(c);
}

void FormatarBoletoAgenciaCinco(const TqzCamposTitulo& c, TqzTextosBoleto& x) {
    x.AAgenciaCodigoCedente = c.Agencia(5) + u'/' + c.CodigoCedente(8) + c.Cedente().DigitoCodigoCedente;
    x.ANossoNumero = NossoNumeroConvenio(c, c.Agencia(4) + c.DigitoAgencia(1), QStringLiteral("-"));
    x.ACarteira = c.Carteira(3);
    x.AEspecieDocumento = QStringLiteral("DM");
    x.AUsoBanco = UsoBancoAparado(c);
}

QString DigitoReal(const TqzCamposTitulo& c) { return Modulo10(c.NossoNumero(15) + c.Agencia(4) + c.NumeroConta(7)); }

QString DigitoCarteiraNossoNumero(const TqzCamposTitulo& c) { return DigitoOuP(c.Carteira(2) + c.NossoNumero(11)); }

QString CampoLivreCarteiraNossoNumero(const TqzCamposTitulo& c) {
    // The widths 4 + 2 + 11 + 7 and the closing zero make 25 positions; changing one shifts those
    // after it.
    return c.Agencia(4) + c.Carteira(2) + c.NossoNumero(11) + c.NumeroConta(7) + u'0';
}

}  // namespace banking
