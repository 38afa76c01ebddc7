// Bank 341: Itaú. Its remittance and return files come from the layouts installed for it
// (qzArquivosBanco.h).
#include "banking/qzRegrasBanco.h"

namespace banking {

// Computes one Modulo10 digit over agency, account, portfolio and nosso número and uses it in both
// the free field and the slip. File handling is left to the base class TqzBancoComArquivos.
class TqzBanco341 final : public TqzBancoComArquivos {
public:
    QString Codigo() const override { return QStringLiteral("341"); }
    QString GetNomeBanco() const override { return QStringLiteral("Banco Itaú S.A."); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // Modulo10 weights digits by position, so the order and widths (4 + 5 + 3 + 8 = 20) are
        // part of the rule.
        return Modulo10(c.Agencia(4) + c.NumeroConta(5) + c.Carteira(3) + c.NossoNumero(8));
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        const QString agenciaConta = c.Agencia(4) + c.NumeroConta(5);
        // A second Modulo10 covers agency and account alone and follows them directly. The closing
        // zeros bring the field to 3 + 8 + 1 + 9 + 1 + 3 = 25 places.
        return c.Carteira(3) + c.NossoNumero(8) + CalcularDigitoNossoNumero(ATitulo) + agenciaConta +
               Modulo10(agenciaConta) + QStringLiteral("000");
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + c.CodigoCedente(5) + u'-' + c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = c.Carteira(3) + u'/' + c.NossoNumero(8) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco341() { return std::make_unique<TqzBanco341>(); }

}  // namespace banking
