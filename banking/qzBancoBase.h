#pragma once
// The family of bank classes: each bank's rules for slips and files.
#include <QString>
#include <QStringList>

namespace banking {

class TqzTitulo;
class TqzCobranca;

// The five slip boxes that a bank may rewrite in its own presentation.
struct TqzTextosBoleto {
    QString AAgenciaCodigoCedente;
    QString ANossoNumero;
    QString ACarteira;
    QString AEspecieDocumento;
    QString AUsoBanco;
};

// One bank's rules. Bank objects are stateless and live for one call; they are made by
// the bank registry (qzRegistroBancos.h) from a three-digit code.
class TqzBancoBase {
public:
    virtual ~TqzBancoBase() = default;

    // The bank's own three-digit code.
    virtual QString Codigo() const = 0;
    virtual QString GetNomeBanco() const = 0;
    // The check digit of the slip's nosso número.
    virtual QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const = 0;
    // The 25-digit free field, positions 20-44 of the barcode.
    virtual QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const = 0;
    // Rewrites, in place, the boxes the bank presents its own way.
    virtual void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& ATextos) const = 0;

    // Fills Remessa with the remittance file of the collection's slips; false when the bank
    // declines without an error. The default refuses with the bank's code and name.
    virtual bool GerarRemessa(TqzCobranca& ACobranca, QStringList& Remessa) const;
    // Reads the return file's lines into the collection's slips. The default refuses.
    virtual bool LerRetorno(TqzCobranca& ACobranca, QStringList& Retorno) const;
};

// Banks that decline remittance and return files quietly: both answer false at once,
// touching nothing.
template <class Base = TqzBancoBase>
class TqzBancoSemArquivos : public Base {
public:
    bool GerarRemessa(TqzCobranca&, QStringList&) const override { return false; }
    bool LerRetorno(TqzCobranca&, QStringList&) const override { return false; }
};

// Banks whose remittance and return files are written and read by the layouts installed
// with RegistrarArquivosBanco (qzArquivosBanco.h). Without an installed layout the
// operations are unavailable (EOperacaoIndisponivel).
class TqzBancoComArquivos : public TqzBancoBase {
public:
    bool GerarRemessa(TqzCobranca& ACobranca, QStringList& Remessa) const override;
    bool LerRetorno(TqzCobranca& ACobranca, QStringList& Retorno) const override;
};

}  // namespace banking
