#pragma once
// One bank slip: the receivable, its assignor, payer and guarantor, dates and amounts.
#include "banking/qzCobCodBar.h"
#include "banking/qzPessoa.h"
#include "banking/qzTipos.h"
#include "banking/qzValores.h"

#include <QString>
#include <QStringList>

namespace banking {

// The properties of a slip, copied together by TqzTitulo::Assign.
struct TqzDadosTitulo {
    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString OcorrenciaOriginal;
    QString MotivoRejeicaoComando;
    QString LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    TqzCedente Cedente;
    TqzPessoa Sacado;
    TqzPessoa SacadoAvalista;
    QString SeuNumero;
    QString NossoNumero;
    QString NumeroDocumento;
    QString Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TDateTime DataProcessamento;
    TDateTime DataDocumento;
    TDateTime DataVencimento;
    TDateTime DataOcorrencia;
    TDateTime DataCredito;
    TDateTime DataAbatimento;
    TDateTime DataDesconto;
    TDateTime DataMoraJuros;
    TDateTime DataProtesto;
    TDateTime DataBaixa;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    QStringList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    Currency DescontoAbatimento;
    Currency ValorCobrado;
    QString Parcela;
    int TipoIdentificadorBoleto = 4;
    // 1 = registered collection (banks 399 and 748).
    int CobrancaRegistrada = 1;
    // Julian date of bank 399's unregistered free field, supplied by the caller.
    QString DataJuliana;
    // Free field of a bank 021 slip, set by every barcode computation.
    QString ChaveASBACE;
    // 1 = add the standard remark lines to the printed slip.
    int GeraObsevacaoPadraoVariaveis = 0;
};

class TqzTitulo : public TqzDadosTitulo {
public:
    TqzTitulo() = default;
    TqzTitulo(const TqzTitulo&) = delete;
    TqzTitulo& operator=(const TqzTitulo&) = delete;
    virtual ~TqzTitulo() = default;

    // Copies every property, so that the copy gives the same check digit, barcode and
    // slip texts as the original.
    void Assign(const TqzTitulo& ATitulo) { TqzDadosTitulo::operator=(ATitulo); }

    // The nosso-número check digit that the slip's bank computes.
    QString CalcularDigitoNossoNumero() const;
    QString DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }
    // A new barcode of the slip; sets ChaveASBACE.
    TqzCobCodBar CodigoBarra();

    // The sum of three decimal numbers written with the current locale, as the shortest
    // decimal text.
    QString ModuloHsbc(const QString& Valor1, const QString& Valor2, const QString& Valor3) const;

    // How messages name this slip: its nosso número and document number.
    QString Identificacao() const;
};

}  // namespace banking
