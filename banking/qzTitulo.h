#pragma once
// One bank slip: the receivable, its assignor, payer and guarantor, dates and amounts.
#include "banking/qzCobCodBar.h"
#include "banking/qzPessoa.h"
#include "banking/qzTipos.h"
#include "banking/qzValores.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace banking {

class TBoleto;
class TBoleto021;
class TBoleto104;
class TBoletoSemRegistro;
class TFormularioBoleto;
namespace teste {
struct AcessoPreenchimento;
}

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

    // The slip on its bank's form: in the preview window (returns when it is
    // closed), or on the form's printer.
    void Visualizar();
    void Imprimir();
    // Writes the slip as a PDF file into the user's own folder inside the
    // temporary folder and returns its full name; MensagemInstrucao receives
    // the slip's instruction lines. Operacao starting with "I" then prints the
    // form, with "V" previews it. Unless OrigemGeracao is "A" the form's
    // printer becomes the first one with "PDF" in its name. The caller deletes
    // the file. Errors pass on (and no name is returned).
    QString GerarPDF(const QString& Operacao, const QString& OrigemGeracao, QStringList& MensagemInstrucao);
    // Page 1 of the general form, black and white (794 x 1123).
    QImage ImagemBoleto();
    // The compensation form cut from the general form's page, widened to the page's width.
    QImage ImagemFichaCompensacao();

private:
    friend struct teste::AcessoPreenchimento;

    // The form of this slip's bank, new and filled.
    std::unique_ptr<TFormularioBoleto> CriarFormulario();
    void PreencherBoleto(TBoleto& ABoleto);
    void PreencherBoleto021(TBoleto021& ABoleto);
    void PreencherBoleto104(TBoleto104& ABoleto);
    void PreencherBoletoSemRegistro(TBoletoSemRegistro& ABoleto);
    // The pdf file's name without folder.
    QString NomeArquivoPDF() const;
};

}  // namespace banking
