// Bank 356: Banco Real ABN AMRO. Its slip shows the check digit in the agency box.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Derives three digits for bank 356. DigitoReal answers CalcularDigitoNossoNumero, while the free
// field and the agency box each compute their own Modulo10 over the nosso número, agency and
// account.
class TqzBanco356 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("356"); }
    QString GetNomeBanco() const override { return QStringLiteral("Banco Real ABN AMRO"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return DigitoReal(TqzCamposTitulo(ATitulo));
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        const QString nossoNumero = c.NossoNumero(13);
        const QString agenciaConta = c.Agencia(4) + c.NumeroConta(7);
        // The nosso número goes first into the checksum but last into the field, which adds up to
        // 11 + 1 + 13 = 25 places.
        return agenciaConta + Modulo10(nossoNumero + agenciaConta) + nossoNumero;
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        const QString agenciaConta = c.Agencia(4) + c.NumeroConta(7);
        // This digit uses the nosso número at 7 places, the width shown in its own box, where the
        // free field uses 13.
        x.AAgenciaCodigoCedente =
            c.Agencia(4) + u'/' + c.NumeroConta(7) + u'-' + Modulo10(c.NossoNumero(7) + agenciaConta);
        x.ANossoNumero = c.NossoNumero(7);
        x.ACarteira = c.Carteira(2);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco356() { return std::make_unique<TqzBanco356>(); }

}  // namespace banking
