// Bank 021: Banestes, with the ASBACE key's double check digit.
#include "banking/qzRegrasBanco.h"

namespace banking {

class TqzBanco021 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("021"); }
    QString GetNomeBanco() const override { return QStringLiteral("BANESTES"); }

    // Two digits: d1 with weights 2 to 9, d2 over the nosso número and d1 with weights 2 to 10.
    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const QString nossoNumero = TqzCamposTitulo(ATitulo).NossoNumero(8);
        const QString d1 = Modulo11(nossoNumero, 9);
        return d1 + Modulo11(nossoNumero + d1, 10);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        const QString conta = (c.Conta().NumeroConta + c.Conta().DigitoConta).left(11);
        const QString chave = c.NossoNumero(8) + c.Digitos(conta, 11, "NumeroConta") + QStringLiteral("4021");
        return chave + DuploDigitoAsbace(chave);
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + c.CodigoCedente(11) + u'-' + c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = c.NossoNumero(8) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(2);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }

    // d1 by Modulo10; d2 by Modulo11 (weights 2 to 7) of the key and d1, where a remainder
    // of 1 raises d1 by one (9 becomes 0) and computes d2 again.
    static QString DuploDigitoAsbace(const QString& chave) {
        int d1 = Modulo10(chave).toInt();
        for (;;) {
            const int r = Modulo11(chave + QString::number(d1), 7, true).toInt();
            if (r != 1) return QString::number(d1) + QString::number(r == 0 ? 0 : 11 - r);
            d1 = (d1 + 1) % 10;
        }
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco021() { return std::make_unique<TqzBanco021>(); }

}  // namespace banking
