// Bank 653: Banco Indusval (Voiter). Its remittance and return files come from the layouts
// installed for it (qzArquivosBanco.h).
#include "banking/qzRegrasBanco.h"

namespace banking {

class TqzBanco653 final : public TqzBancoComArquivos {
public:
    QString Codigo() const override { return QStringLiteral("653"); }
    QString GetNomeBanco() const override { return QStringLiteral("Banco Indusval S. A. - Voiter"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return Modulo10(TqzCamposTitulo(ATitulo).NossoNumero(8));
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        return QStringLiteral("30000") + c.NossoNumero(8) +
               c.Digitos(c.Cedente().CodigoEmpresaBanco, 8, "CodigoEmpresaBanco") + QStringLiteral("0000");
    }

    // The nosso número is shown without its check digit.
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + c.CodigoCedente(9) + u'-' + c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = c.NossoNumero(8);
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco653() { return std::make_unique<TqzBanco653>(); }

}  // namespace banking
