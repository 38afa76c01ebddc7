// Bank 237: Bradesco, with the variants of its correspondent banks (229, 320, 422, 707).
#include "banking/qzRegrasBanco.h"

namespace banking {

// Builds the nosso número check digit, the barcode free field and the slip texts for bank 237,
// varying them by the account's BancoCorrespondente. Each of the three routines tests the
// correspondent for itself: 320 has its own case in the digit, 229 and 707 in the free field, and
// 422 in all three. FormatarBoleto takes its digit from CalcularDigitoNossoNumero, so a change
// there also changes the slip, while the free field does not carry that digit.
class TqzBanco237 final : public TqzBancoSemArquivos<> {
public:
    QString Codigo() const override { return QStringLiteral("237"); }
    QString GetNomeBanco() const override { return QStringLiteral("BRADESCO S.A."); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        const QString& correspondente = c.Conta().BancoCorrespondente;
        // Correspondent 320 puts its agency between the portfolio and a 9-place nosso número, so
        // the checked string keeps 13 places: 2 + 2 + 9 here, 2 + 11 in the general case.
        if (correspondente == QStringLiteral("320"))
            return DigitoOuP(c.Carteira(2) +
                             c.Digitos(c.Conta().CodigoAgenciaCorrespondente, 2, "CodigoAgenciaCorrespondente") +
                             c.NossoNumero(9));
        if (correspondente == QStringLiteral("422")) return DigitoOuP(c.Carteira(2) + NossoNumeroSafra(c));
        return DigitoOuP(c.Carteira(2) + c.NossoNumero(11));
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        const QString& correspondente = c.Conta().BancoCorrespondente;
        const QString nossoNumero = correspondente == QStringLiteral("422") ? NossoNumeroSafra(c) : c.NossoNumero(11);
        // For 229 and 707 the assignor code takes the place of the account number. Both are read
        // at 7 places to keep the free field at its standard length: 4 + 2 + 11 + 7 + 1 = 25.
        const bool cedenteNoLugarDaConta =
            correspondente == QStringLiteral("229") || correspondente == QStringLiteral("707");
        const QString conta = cedenteNoLugarDaConta ? c.CodigoCedente(7) : c.NumeroConta(7);
        return c.Agencia(4) + c.Carteira(2) + nossoNumero + conta + u'0';
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        const TqzContaBancaria& conta = c.Conta();
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'-' + conta.DigitoAgencia + u'/' +
                                  c.CodigoCedente(LarguraCodigoCedente(c.Cedente().CodigoCedente)) + u'-' +
                                  c.Cedente().DigitoCodigoCedente;
        x.AEspecieDocumento = QStringLiteral("DM");
        const QString digito = u'-' + CalcularDigitoNossoNumero(ATitulo);
        // This layout needs an account without a correspondent; with one set, the rule number is
        // not looked at. The digit still comes from the portfolio and the 11-place nosso número,
        // not from the split parts shown here.
        if (conta.BancoCorrespondente.isEmpty() && conta.NossoNumeroRegraPadrao == 1) {
            x.ANossoNumero = c.Carteira(3) + u'/' + c.Digitos(ATitulo.NossoNumero.left(4), 4, "NossoNumero") + u'/' +
                             c.NossoNumero(7) + digito;
            x.ACarteira = c.Carteira(3);
            // The text already in the box goes in as an argument, so what the caller left there
            // can affect the result. The other two branches overwrite it unread.
            x.AUsoBanco = UsoBancoInformado(c, 7, x.AUsoBanco);
        } else if (conta.BancoCorrespondente == QStringLiteral("422")) {
            x.ANossoNumero = c.Carteira(2) + u'/' + AnoCorrente() + c.NossoNumero(8) +
                             Modulo11Variante(c.Numero(ATitulo.NossoNumero, "NossoNumero"), 9) + digito;
            x.ACarteira = c.Carteira(2);
            const QString uso = UsoBancoAparado(c);
            x.AUsoBanco = uso.isEmpty() ? QStringLiteral("CIP130") : uso;
        } else {
            x.ANossoNumero = c.Carteira(2) + u'/' + c.NossoNumero(11) + digito;
            x.ACarteira = c.Carteira(2);
            x.AUsoBanco = conta.UsoBanco;
        }
    }

private:
    // With correspondent 422: the current year, NossoNumero[8] and its Modulo11Variante digit.
    static QString NossoNumeroSafra(const TqzCamposTitulo& c) {
        const QString nossoNumero = c.NossoNumero(8);
        // The digit is taken over the eight places alone, so the year in front does not influence
        // it.
        return AnoCorrente() + nossoNumero + Modulo11Variante(nossoNumero, 9);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco237() { return std::make_unique<TqzBanco237>(); }

}  // namespace banking
